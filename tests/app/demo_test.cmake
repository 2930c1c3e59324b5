# Builds the demo game with scripts/build-demo and plays its story headless
# twice, as a player would, from the plans in tests/app/demo:
#   story_a: clicks through the text, the first line of the choice, the
#            backlog opened and closed, a quick save and a quick load, the
#            hilltop, to the end of the story;
#   story_b: with the first play's read marks, Ctrl held over the read text
#            up to the choice, the second line, the brook, to the end.
# Each play must exit 0 without a message box (but the quick load's own
# question), take the ways it was told to, sound where the music plays and
# be silent while Aki remembers; chosen moments must look exactly like the
# reviewed pictures in tests/app/golden (demo_story_a_FRAME.png, ...).
set(ENV{SHIORI_TOOL} ${SHIORI_TOOL})
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${BUILD_DEMO} ${WORK}/game RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build-demo: exit ${rc}\n${out}\n${err}")
endif()
foreach(f GRP.AOS SCR.AOS BGM.AOS SE.AOS CV.AOS setup.ini save/system.dat)
  if(NOT EXISTS ${WORK}/game/${f})
    message(FATAL_ERROR "build-demo wrote no ${f}")
  endif()
endforeach()

# Its scripts lint clean.
execute_process(COMMAND ${SHIORI_TOOL} script lint ${WORK}/game RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "shiori-tool script lint on the demo: exit ${rc}\n${out}${err}")
endif()

function(must_match file pattern what)
  file(READ ${file} text)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what} (no '${pattern}' in ${file})")
  endif()
endfunction()

# play(NAME FRAMES SHOTS...): plays plan NAME in save folder save_NAME, with
# a screenshot after each of the given frames.
set(failed "")
function(play name frames)
  execute_process(COMMAND python3 ${DEMO_TESTS}/make_input.py ${DEMO_TESTS}/${name}.plan
                          ${WORK}/${name}.input RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the plan ${name} cannot be read")
  endif()
  set(shots "")
  foreach(frame ${ARGN})
    list(APPEND shots --screenshot-at ${frame} ${WORK}/demo_${name}_${frame}.png)
  endforeach()
  execute_process(COMMAND ${SHIORI} --headless --game ${WORK}/game --save-dir ${WORK}/save_${name}
                          --input ${WORK}/${name}.input --frames ${frames} ${shots}
                          --trace ${WORK}/${name}.trace --dump-vars ${WORK}/${name}.vars
                          --audio-out ${WORK}/${name}.wav
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  string(REPLACE "[確認] ロードします。よろしいですか？\n" "" err "${err}")
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "the demo's play ${name}: exit ${rc}, messages:\n${err}")
  endif()
  set(bad "${failed}")
  foreach(frame ${ARGN})
    set(shot ${WORK}/demo_${name}_${frame}.png)
    execute_process(COMMAND ${SHIORI_TOOL} image compare ${GOLDEN}/demo_${name}_${frame}.png ${shot}
                            --diff ${WORK}/demo_${name}_${frame}.diff.png
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      string(APPEND bad "${name} frame ${frame}: ${out}${err}  (see ${shot})\n")
    endif()
  endforeach()
  set(failed "${bad}" PARENT_SCOPE)
endfunction()

function(sound_levels name)
  execute_process(COMMAND python3 ${DEMO_TESTS}/audio_levels.py ${WORK}/${name}.wav ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the sound of the play ${name} (${WORK}/${name}.wav):\n${out}${err}")
  endif()
endfunction()

# The first play. Moments: Aki's voiced first line (her mouth open, her name
# on the plate, petals falling); the backlog a page back; the choice; the
# window back with Haru's line as soon as the quick load's fade ends, and a
# moment later; the memory in sepia.
# The game's own settings come with it (its text speed).
file(COPY ${WORK}/game/save/ DESTINATION ${WORK}/save_story_a)
play(story_a 156000 6300 17800 40800 53000 53300 99000)
set(t ${WORK}/story_a.trace)
must_match(${t} "START\t122\t\\^go\\(START.chase\\)" "play a did not take the first line")
must_match(${t} "backlog: open\ntrace: frame: wheel [0-9]+\ntrace: input: cancel\ntrace: backlog: close"
           "play a did not open the backlog, turn a page and close it")
must_match(${t} "save: wrote file101.dat" "play a made no quick save")
must_match(${t} "save: loaded file101.dat" "play a did not load its quick save")
must_match(${t} "\\^go\\(START.again\\)" "play a did not reach the end of the story")
must_match(${WORK}/story_a.vars "\\$place=\"丘のてっぺん\"" "play a did not choose the hilltop")
file(READ ${WORK}/story_a.vars vars)
if(vars MATCHES "neverRun")
  message(FATAL_ERROR "the line after ::START ran")
endif()
# The music (and the voices) from the start; silence from the memory's fade
# until the dusk; the music again at dusk (it swells in over a second).
sound_levels(story_a 2:92:loud 96:111:silent 116:145:loud)

# The second play goes on from the first one's read marks and settings.
file(COPY ${WORK}/save_story_a/ DESTINATION ${WORK}/save_story_b)
# Moments: the choice right after the Ctrl hold (only its own page in the
# window); the place menu's three buttons with their captions; the night,
# snow among the stars, Aki's read line in the read-text colour.
play(story_b 86000 2900 18800 71500)
set(t ${WORK}/story_b.trace)
must_match(${t} "skip: hold" "play b did not skip with Ctrl")
# The read text up to the choice passes in well under the 40 s it took to read.
must_match(${t} "\n(1[0-9][0-9][0-9]|2[0-4][0-9][0-9])\tSTART\t119\t/" "play b did not skip the read text")
must_match(${t} "START\t124\t\\^go\\(START.picnic\\)" "play b did not take the second line")
must_match(${t} "\\^go\\(START.again\\)" "play b did not reach the end of the story")
must_match(${WORK}/story_b.vars "\\$place=\"小川のそば\"" "play b did not choose the brook")
sound_levels(story_b 1:25:loud 30:45:silent 47:78:loud)

if(NOT failed STREQUAL "")
  message(FATAL_ERROR "the demo does not look as it should:\n${failed}"
          "After a deliberate change, look at the new pictures and copy them over the "
          "references in tests/app/golden.")
endif()
