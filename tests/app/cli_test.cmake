# Runs the shiori program as a player or a script would and checks its exits.
# Every run starts from nothing: saves of an earlier run would change the results.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/game)
file(WRITE ${WORK}/game/setup.ini "[Reg]\r\nSubKey=ShioriTest\r\n")
file(WRITE ${WORK}/game/txt/START.TXT "::START\r\n::END\r\n")

function(expect_exit code)
  execute_process(COMMAND ${SHIORI} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "shiori ${ARGN}: exit ${rc}, expected ${code}\n${out}\n${err}")
  endif()
  set(LAST_ERR "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE ${WORK}/out.png ${WORK}/trace.txt)
expect_exit(0 --headless --game ${WORK}/game --frames 100 --screenshot ${WORK}/out.png
            --trace ${WORK}/trace.txt)
if(NOT EXISTS ${WORK}/out.png)
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${WORK}/trace.txt TRACE)
if(NOT TRACE MATCHES "trace: frames=100 ")
  message(FATAL_ERROR "the frame body did not run 100 times: ${TRACE}")
endif()

# --frames counts every pass of the pump: a key held down to the end (the
# engine waits in a loop of its own for its release) still ends the run, and
# --screenshot-at takes its pictures at the frames of the input file.
file(WRITE ${WORK}/held.txt "at 5 key-down Space\n")
file(REMOVE ${WORK}/at50.png)
execute_process(COMMAND ${SHIORI} --headless --game ${WORK}/game --frames 100 --input ${WORK}/held.txt
                        --screenshot-at 50 ${WORK}/at50.png
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/at50.png)
  message(FATAL_ERROR "a run with a key held to the end: exit ${rc}\n${err}")
endif()

# A game with txt/START.TXT runs it: the trace has each executed line, the
# variable dump the final values. The line right after ::START is not run at
# start; the same line after a jump target is.
file(MAKE_DIRECTORY ${WORK}/scripted/txt)
file(WRITE ${WORK}/scripted/setup.ini "[Reg]\r\nSubKey=ShioriTest\r\n")
file(WRITE ${WORK}/scripted/txt/START.TXT
     "::START\r\nvar%first\r\nvar%n\r\n%n=6*7\r\n^wh(%n>40)\r\n%n-=1\r\n^endw\r\n"
     "^go(.NEXT)\r\n::NEXT\r\nvar%first\r\n::END\r\n")
expect_exit(0 --headless --game ${WORK}/scripted --frames 10 --trace ${WORK}/scripted.trace
            --dump-vars ${WORK}/scripted.vars)
file(READ ${WORK}/scripted.vars VARS)
if(NOT VARS STREQUAL "$reg=\"\"\n%dbg=0\n$bgm=\"\"\n%n=40\n%first=0\n---\n")
  message(FATAL_ERROR "unexpected variables:\n${VARS}")
endif()
file(READ ${WORK}/scripted.trace TRACE)
if(NOT TRACE MATCHES "\tSTART\t4\t%n=6\\*7\n" OR TRACE MATCHES "\tSTART\t2\t"
   OR NOT TRACE MATCHES "\tSTART\t10\tvar%first\n" OR NOT TRACE MATCHES "trace: frames=10 ")
  message(FATAL_ERROR "unexpected trace:\n${TRACE}")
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
file(WRITE ${WORK}/close.txt "# close after a while\nat 50 close\n")
expect_exit(0 --headless --game ${WORK}/game --input ${WORK}/close.txt)
if(NOT LAST_ERR MATCHES "確認")
  message(FATAL_ERROR "closing did not ask: ${LAST_ERR}")
endif()
file(WRITE ${WORK}/bad.txt "at 5 key Return\n\nat 10 explode\n")
expect_exit(2 --headless --game ${WORK}/game --input ${WORK}/bad.txt)
if(NOT LAST_ERR STREQUAL "input ${WORK}/bad.txt:3: unknown event 'explode'\n")
  message(FATAL_ERROR "a malformed line must stop the run before the first frame: ${LAST_ERR}")
endif()

# `wait` holds the script for its time on the virtual clock (one pump, one
# millisecond, while the window is active).
file(MAKE_DIRECTORY ${WORK}/waiting/txt)
file(WRITE ${WORK}/waiting/setup.ini "[Reg]\r\nSubKey=ShioriTest\r\n")
file(WRITE ${WORK}/waiting/txt/START.TXT "::START\r\nvar%skipped\r\nvar%a\r\nwait(300)\r\n%a=1\r\n::END\r\n")
foreach(frames_and_value "200;0" "400;1")
  list(GET frames_and_value 0 frames)
  list(GET frames_and_value 1 value)
  expect_exit(0 --headless --game ${WORK}/waiting --frames ${frames} --dump-vars ${WORK}/waiting.vars)
  file(READ ${WORK}/waiting.vars VARS)
  if(NOT VARS MATCHES "%a=${value}\n")
    message(FATAL_ERROR "after ${frames} frames a should be ${value}:\n${VARS}")
  endif()
endforeach()

# A text line waits for the player: the variable after it is set only once a
# click came (scripted input), never without one.
file(MAKE_DIRECTORY ${WORK}/texting/txt)
file(WRITE ${WORK}/texting/setup.ini "[Reg]\r\nSubKey=ShioriTest\r\n")
# "mode(1)", a window, a text line (two heart symbols), then the variable.
file(WRITE ${WORK}/texting/txt/START.TXT
     "::START\r\nvar%skipped\r\nmode(1)\r\nwnd(1,NUM)\r\nwnd(0,TXT,20,20,30,24,4,20)\r\n"
     "@1@0\r\nvar%after\r\n%after=1\r\n::END\r\n")
file(WRITE ${WORK}/texting-click.txt "at 300 click 640 360\n")
foreach(name none click)
  set(input "")
  if(name STREQUAL "click")
    set(input --input ${WORK}/texting-click.txt)
  endif()
  file(REMOVE_RECURSE ${WORK}/texting/save)
  expect_exit(0 --headless --game ${WORK}/texting --frames 600 ${input}
              --dump-vars ${WORK}/texting-${name}.vars)
  file(READ ${WORK}/texting-${name}.vars VARS)
  if(name STREQUAL "none" AND VARS MATCHES "%after")
    message(FATAL_ERROR "the script went past the text without a click:\n${VARS}")
  elseif(name STREQUAL "click" AND NOT VARS MATCHES "%after=1\n")
    message(FATAL_ERROR "the click did not end the text's wait:\n${VARS}")
  endif()
endforeach()

# The demo game starts without a single message box.
expect_exit(0 --headless --game ${DEMO} --save-dir ${WORK}/demo-save --frames 200)
if(NOT LAST_ERR STREQUAL "")
  message(FATAL_ERROR "the demo showed messages:\n${LAST_ERR}")
endif()

# --audio-out records the mix as WAV, the same file on every run.
file(REMOVE ${WORK}/mix1.wav ${WORK}/mix2.wav)
expect_exit(0 --headless --game ${WORK}/game --frames 200 --audio-out ${WORK}/mix1.wav)
expect_exit(0 --headless --game ${WORK}/game --frames 200 --audio-out ${WORK}/mix2.wav)
file(READ ${WORK}/mix1.wav HEAD LIMIT 16 HEX)
if(NOT HEAD MATCHES "^52494646........57415645666d7420$")
  message(FATAL_ERROR "--audio-out did not write a WAV file: ${HEAD}")
endif()
file(SIZE ${WORK}/mix1.wav MIX_SIZE)
if(MIX_SIZE LESS_EQUAL 44)
  message(FATAL_ERROR "--audio-out recorded nothing")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/mix1.wav ${WORK}/mix2.wav
                RESULT_VARIABLE SAME)
if(NOT SAME EQUAL 0)
  message(FATAL_ERROR "two identical runs recorded different sound")
endif()
expect_exit(2 --game ${WORK}/game --audio-out ${WORK}/mix3.wav)

# A script with a macro calls a section of another file: ^ret loads it again,
# and each line after the call runs once, with the numbers it had before.
file(MAKE_DIRECTORY ${WORK}/macro/txt)
file(WRITE ${WORK}/macro/setup.ini "[Reg]\r\nSubKey=ShioriTest\r\n")
file(WRITE ${WORK}/macro/txt/START.TXT
     "::START\r\nvar%skipped\r\n^macro(\"twice\")\r\n%n+=2\r\n^endm\r\nvar%n\r\n"
     "^gsb(OTHER.SUB)\r\n%n+=1\r\ntwice\r\nvar%after\r\n::END\r\n")
file(WRITE ${WORK}/macro/txt/OTHER.TXT "::START\r\n::SUB\r\n%n+=10\r\n^ret\r\n::END\r\n")
expect_exit(0 --headless --game ${WORK}/macro --frames 40 --trace ${WORK}/macro.trace
            --dump-vars ${WORK}/macro.vars)
if(NOT LAST_ERR STREQUAL "")
  message(FATAL_ERROR "a message box on the way back from ^gsb:\n${LAST_ERR}")
endif()
file(READ ${WORK}/macro.vars VARS)
if(NOT VARS MATCHES "%n=13\n%after=0\n")
  message(FATAL_ERROR "the lines after ^gsb did not run once each:\n${VARS}")
endif()
file(STRINGS ${WORK}/macro.trace lines REGEX "\tSTART\t")
list(FILTER lines INCLUDE REGEX "\t(%n\\+=1|\\^gsb|twice)")
list(TRANSFORM lines REPLACE "^[0-9]+\t" "")
if(NOT lines STREQUAL "START\t4\t^gsb(OTHER.SUB);START\t5\t%n+=1;START\t6\ttwice")
  message(FATAL_ERROR "the lines around the call, by number:\n${lines}")
endif()

