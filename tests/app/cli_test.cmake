# Runs the shiori program as a player or a script would and checks its exits.
file(MAKE_DIRECTORY ${WORK}/game)

function(expect_exit code)
  execute_process(COMMAND ${SHIORI} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "shiori ${ARGN}: exit ${rc}, expected ${code}\n${out}\n${err}")
  endif()
  set(LAST_ERR "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE ${WORK}/out.png)
expect_exit(0 --headless --game ${WORK}/game --frames 100 --screenshot ${WORK}/out.png --trace)
if(NOT EXISTS ${WORK}/out.png)
  message(FATAL_ERROR "no screenshot written")
endif()
if(NOT LAST_ERR MATCHES "trace: frames=100 ")
  message(FATAL_ERROR "the frame body did not run 100 times: ${LAST_ERR}")
endif()

expect_exit(2 --bogus)
if(NOT LAST_ERR MATCHES "^shiori: unknown option '--bogus'")
  message(FATAL_ERROR "unclear error: ${LAST_ERR}")
endif()
expect_exit(2 --headless --game ${WORK}/no-such-game)
expect_exit(2 --headless --frames zero --game ${WORK}/game)
expect_exit(0 --version)
expect_exit(0 --help)

# A failing start-up step shows its box on stderr and still exits 0.
expect_exit(0 --headless --game ${WORK}/game --fail startup.vom)
if(NOT LAST_ERR MATCHES "\\[VOM\\] VOM")
  message(FATAL_ERROR "the start-up failure was not shown: ${LAST_ERR}")
endif()

# Scripted input: the close button, answered by the default button (OK).
file(WRITE ${WORK}/close.txt "# close after a while\n50 close\n")
expect_exit(0 --headless --game ${WORK}/game --input ${WORK}/close.txt --trace)
if(NOT LAST_ERR MATCHES "確認")
  message(FATAL_ERROR "closing did not ask: ${LAST_ERR}")
endif()
file(WRITE ${WORK}/bad.txt "10 explode\n")
expect_exit(2 --headless --game ${WORK}/game --input ${WORK}/bad.txt)
