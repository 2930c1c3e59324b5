# Builds the demo game with scripts/build-demo and plays it headless through a
# whole round of its story: it must exit 0 without a single message box. Then
# three moments of the story, each played from a fresh start, must look
# exactly like their reference pictures in tests/app/golden.
set(ENV{SHIORI_TOOL} ${SHIORI_TOOL})
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${BUILD_DEMO} ${WORK}/game RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build-demo: exit ${rc}\n${out}\n${err}")
endif()
foreach(f GRP.AOS SCR.AOS BGM.AOS SE.AOS setup.ini)
  if(NOT EXISTS ${WORK}/game/${f})
    message(FATAL_ERROR "build-demo wrote no ${f}")
  endif()
endforeach()

# 75000 frames are 75 seconds of the game's clock: the story runs once and
# starts again.
execute_process(COMMAND ${SHIORI} --headless --game ${WORK}/game --save-dir ${WORK}/save
                        --frames 75000 --trace ${WORK}/trace.txt --dump-vars ${WORK}/vars.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the demo game: exit ${rc}, messages:\n${err}")
endif()
file(READ ${WORK}/trace.txt TRACE)
if(NOT TRACE MATCHES "\\^jp\\(story\\)")
  message(FATAL_ERROR "the demo did not reach the end of its story")
endif()
# The script's first line after ::START is there to be skipped.
file(READ ${WORK}/vars.txt VARS)
if(VARS MATCHES "neverRun" OR NOT VARS MATCHES "%x=")
  message(FATAL_ERROR "the line after ::START ran, or the next did not:\n${VARS}")
endif()

# The moments: the day with its two gauge bars; Tama blinking while the
# butterfly flies past; the night sky's falling star behind two silhouettes.
# After a deliberate change to the art, the script or the drawing, look at the
# new pictures and copy them over the references.
set(failed "")
foreach(frame 16000 24500 48000)
  set(shot ${WORK}/demo_${frame}.png)
  file(REMOVE_RECURSE ${WORK}/save_${frame})
  execute_process(COMMAND ${SHIORI} --headless --game ${WORK}/game --save-dir ${WORK}/save_${frame}
                          --frames ${frame} --screenshot ${shot}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "the demo to frame ${frame}: exit ${rc}, messages:\n${err}")
  endif()
  execute_process(COMMAND ${SHIORI_TOOL} image compare ${GOLDEN}/demo_${frame}.png ${shot}
                          --diff ${WORK}/demo_${frame}.diff.png
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failed "frame ${frame}: ${out}${err}  (see ${shot} and ${WORK}/demo_${frame}.diff.png)\n")
  endif()
endforeach()
if(NOT failed STREQUAL "")
  message(FATAL_ERROR "the demo does not look as it should:\n${failed}")
endif()
