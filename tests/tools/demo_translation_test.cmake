# The demo game translated with shiori-tool text extract and text insert,
# then played headless next to the original: the translation is typed at the
# very script lines the original text was, every script keeps its numbering,
# and a quick save the original made loads into the translated game and goes
# on there.
set(game ${DEMO_GAME})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(tool)
  execute_process(COMMAND ${SHIORI_TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(tool_rc ${rc} PARENT_SCOPE)
  set(tool_out "${out}" PARENT_SCOPE)
  set(tool_err "${err}" PARENT_SCOPE)
endfunction()
function(must_contain text pattern what)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: no '${pattern}' in\n${text}")
  endif()
endfunction()

# The template: Aki's first words, with their place and speaker.
tool(text extract ${game} -o ${WORK}/demo.pot)
if(NOT tool_rc EQUAL 0)
  message(FATAL_ERROR "text extract: exit ${tool_rc}\n${tool_out}${tool_err}")
endif()
file(READ ${WORK}/demo.pot pot)
must_contain("${pot}" "#: SCR.AOS/START.SCR:66\nmsgctxt \"アキ\"\nmsgid \"\\\\cmwd001「んーっ！"
             "the template")

# A translation of a few texts (one over two script lines), inserted into a
# copy of the game.
file(WRITE ${WORK}/demo.en.po
  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
  "msgctxt \"アキ\"\nmsgid \"\\\\cmwd001「んーっ！　やっぱり朝の丘は気持ちいいなあ。」\"\n"
  "msgstr \"\\\\cmwd001\\\"Mmm! The hill in the morning is the best.\\\"\"\n\n"
  "msgctxt \"アキ\"\nmsgid \"\\\\cmwd002「ハル、まだかな。\\\\p……寝坊してたら、おしおきだからね。」\"\n"
  "msgstr \"\\\\cmwd002\\\"Where is Haru?\\\\p... If she overslept, she'll pay for it.\\\"\"\n")
file(COPY ${game}/ DESTINATION ${WORK}/en)
tool(text insert ${game} --po ${WORK}/demo.en.po --out ${WORK}/en --wrap-words)
if(NOT tool_rc EQUAL 0 OR tool_out MATCHES "error")
  message(FATAL_ERROR "text insert: exit ${tool_rc}\n${tool_out}${tool_err}")
endif()
must_contain("${tool_out}" "2 of " "text insert")

# Every script keeps its numbering: the same messages, the same lines.
foreach(stem START MEMORY NIGHT)
  foreach(which game en)
    set(dir ${game})
    if(which STREQUAL "en")
      set(dir ${WORK}/en)
    endif()
    tool(script lines ${dir} ${stem})
    string(REGEX REPLACE "\n([0-9]+)\t[^\n]*" "\n\\1" numbers "\n${tool_out}")
    set(lines_${which} "${numbers}")
    tool(script check ${dir} ${stem})
    set(check_${which} "${tool_out}")
  endforeach()
  if(NOT lines_game STREQUAL lines_en OR NOT check_game STREQUAL check_en)
    message(FATAL_ERROR "${stem} is numbered otherwise after the insertion")
  endif()
endforeach()

# play(NAME DIR INPUT): the game in DIR, typed at once, to frame 16000.
function(play name dir input)
  file(MAKE_DIRECTORY ${WORK}/save_${name})
  if(NOT EXISTS ${WORK}/save_${name}/system.dat)
    tool(dat settings ${WORK}/save_${name}/system.dat textSpeed=3)
  endif()
  file(WRITE ${WORK}/${name}.input "${input}")
  execute_process(COMMAND ${SHIORI} --headless --game ${dir} --save-dir ${WORK}/save_${name}
                          --input ${WORK}/${name}.input --frames 16000
                          --trace ${WORK}/${name}.trace
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 300)
  string(REPLACE "[確認] ロードします。よろしいですか？\n" "" err "${err}")
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "play ${name}: exit ${rc}, messages:\n${err}")
  endif()
  # The lines of START run, each as "LINE TEXT" (no frame), in a list
  # whose elements hold no ';'.
  file(READ ${WORK}/${name}.trace text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(trace "")
  foreach(line IN LISTS text)
    if(line MATCHES "^[0-9]+\tSTART\t([0-9]+)\t(.*)$")
      list(APPEND trace "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(trace_${name} "${trace}" PARENT_SCOPE)
endfunction()

set(clicks "")
foreach(frame 1000 2000 3000 4000 5000 6000 7000 8000 9000 10000 11000 12000)
  string(APPEND clicks "at ${frame} key Return\n")
endforeach()
# The original: Q.SAVE while Aki waits for Haru (a move keeps the advance
# key off the button).
play(original ${game} "${clicks}at 5600 click 994 687\nat 5700 move 200 300\n")
# The translation, with the original's save folder: the same clicks, then
# Q.LOAD (yes to its question) and on.
file(COPY ${WORK}/save_original/ DESTINATION ${WORK}/save_translated)
set(load "at 12500 answer ok\nat 12500 click 1084 687\nat 12600 move 200 300\n")
foreach(frame 13500 14000 14500 15000)
  string(APPEND load "at ${frame} key Return\n")
endforeach()
play(translated ${WORK}/en "${clicks}${load}")

list(LENGTH trace_original count)
list(LENGTH trace_translated all)
if(count LESS 60 OR NOT all GREATER count)
  message(FATAL_ERROR "the plays ran ${count} and ${all} lines of START")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET trace_original ${i} a)
  list(GET trace_translated ${i} b)
  if(a MATCHES "^(66|68) ")
    if(NOT b MATCHES "^${CMAKE_MATCH_1} \\[アキ\\]/cmwd00[12]”[ＭＷ]")
      message(FATAL_ERROR "line ${CMAKE_MATCH_1} of the translation: ${b}")
    endif()
  elseif(NOT a STREQUAL b)
    message(FATAL_ERROR "the translated game ran otherwise: ${a} / ${b}")
  endif()
endforeach()
# After the quick load, the story goes on from Aki's second line, in the
# translation.
list(SUBLIST trace_translated ${count} -1 after_load)
if(NOT "${after_load}" MATCHES "(^|;)71 ")
  message(FATAL_ERROR "the quick save of the original did not go on in the translation:\n${after_load}")
endif()
