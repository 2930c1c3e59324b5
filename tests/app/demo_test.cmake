# Builds the demo game with scripts/build-demo and plays it headless through a
# whole round of its story: it must exit 0 without a single message box.
set(ENV{SHIORI_TOOL} ${SHIORI_TOOL})
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${BUILD_DEMO} ${WORK}/game RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build-demo: exit ${rc}\n${out}\n${err}")
endif()
foreach(f GRP.AOS SCR.AOS setup.ini)
  if(NOT EXISTS ${WORK}/game/${f})
    message(FATAL_ERROR "build-demo wrote no ${f}")
  endif()
endforeach()

# 60000 frames are about a minute of the game's clock: the story runs once
# and starts again.
execute_process(COMMAND ${SHIORI} --headless --game ${WORK}/game --save-dir ${WORK}/save
                        --frames 60000 --trace ${WORK}/trace.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the demo game: exit ${rc}, messages:\n${err}")
endif()
file(READ ${WORK}/trace.txt TRACE)
if(NOT TRACE MATCHES "\\^jp\\(story\\)")
  message(FATAL_ERROR "the demo did not reach the end of its story")
endif()
