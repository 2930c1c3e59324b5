# Targets of the engine. Sources are collected per folder so that a new file
# needs no edit here; each folder keeps to its one layer.

# ---- the engine's layers ----
# One library per folder, linking only the layers below it that it uses:
#
#   common < platform < res < {gfx, audio, save} < {input, script} < scene < modes < app
#
# A layer sees only the headers of the layers it links. Its include root in
# the build tree holds one link, to its own folder, and reaches its users
# through the link; so a layer that includes a higher layer's header fails to
# build with "No such file or directory". Third-party libraries are linked
# privately by the layer that uses them.
#
# shiori_layer(NAME LEVEL [EXCLUDE regex] [PUBLIC layer...] [PRIVATE layer...])
# makes shiori_NAME from every .cpp below the folder NAME. Each linked layer
# must stand on a lower level; PUBLIC when NAME's own headers include it.
# The values every layer shares (common/) are linked PUBLIC wherever used.
# Links between two layers of one level that are allowed for a while: none.
set(shiori_arrows_within_a_level)
set(SHIORI_LAYER_LIBRARIES)
function(shiori_layer name level)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "PUBLIC;PRIVATE")
  foreach(below IN LISTS arg_PUBLIC arg_PRIVATE)
    get_property(below_level GLOBAL PROPERTY shiori_layer_level_${below})
    if(below_level STREQUAL "")
      message(FATAL_ERROR "layer ${name} links ${below}, which is not a layer declared before it")
    endif()
    if(NOT below_level LESS level AND NOT "${name}->${below}" IN_LIST shiori_arrows_within_a_level)
      message(FATAL_ERROR "layer ${name} may not link ${below}: arrows between layers point down only")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY shiori_layer_level_${name} ${level})

  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${root}/${name} SYMBOLIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  list(TRANSFORM arg_PUBLIC PREPEND shiori_)
  list(TRANSFORM arg_PRIVATE PREPEND shiori_)
  set(target shiori_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    shiori_warnings(${target})
  else()
    # Headers only (so far).
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${arg_PUBLIC} ${arg_PRIVATE})
  endif()
  set(SHIORI_LAYER_LIBRARIES ${SHIORI_LAYER_LIBRARIES} ${target} PARENT_SCOPE)
endfunction()

shiori_layer(common 0)
# The real window backend is a library of its own (below).
shiori_layer(platform 1 EXCLUDE "/platform/sdl/")
shiori_layer(res 2 PUBLIC common platform)
shiori_layer(gfx 3 PUBLIC platform res)
shiori_layer(audio 3 PUBLIC common platform res)
shiori_layer(save 3 PUBLIC common PRIVATE platform res)
shiori_layer(script 4 PUBLIC common platform res)
# (The text field draws itself and writes in the screens' face.)
shiori_layer(input 4 PUBLIC common platform PRIVATE gfx res save)
shiori_layer(scene 5 PUBLIC common gfx platform script)
shiori_layer(modes 6 PUBLIC common gfx input platform save PRIVATE res)
# (main.cpp is the program, below.)
shiori_layer(app 7 EXCLUDE "/app/main\\.cpp$" PUBLIC audio common gfx modes platform res save scene script PRIVATE input)

# platform: the face-name rules of the glyph source, compiled in from their
# .conf file; FreeType, fontconfig and libpng.
file(READ ${PROJECT_SOURCE_DIR}/platform/fonts/windows-faces.conf SHIORI_WINDOWS_FACES_CONF)
configure_file(${PROJECT_SOURCE_DIR}/platform/fonts/windows_faces_conf.cpp.in
               ${PROJECT_BINARY_DIR}/generated/windows_faces_conf.cpp @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/platform/fonts/windows-faces.conf)
target_sources(shiori_platform PRIVATE ${PROJECT_BINARY_DIR}/generated/windows_faces_conf.cpp)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(shiori_platform PUBLIC Threads::Threads
                      PRIVATE PkgConfig::PNG PkgConfig::FREETYPE PkgConfig::FONTCONFIG)

if(SHIORI_SDL)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  file(GLOB SHIORI_SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sdl/*.cpp)
  add_library(shiori_platform_sdl STATIC ${SHIORI_SDL_SOURCES})
  target_link_libraries(shiori_platform_sdl PUBLIC shiori_platform PRIVATE PkgConfig::SDL2)
  target_compile_definitions(shiori_platform_sdl PUBLIC SHIORI_HAVE_SDL=1)
  shiori_warnings(shiori_platform_sdl)
endif()

# audio: Ogg Vorbis decoding, and format conversion of sources that do not
# match their channel.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(SWRESAMPLE REQUIRED IMPORTED_TARGET libswresample libavutil)
target_link_libraries(shiori_audio PRIVATE PkgConfig::VORBISFILE PkgConfig::SWRESAMPLE)

# scene: the weather's particle pictures, drawn and encoded at build time by a
# small program of our own, compiled in as byte arrays.
add_executable(shiori-particle-gen ${PROJECT_SOURCE_DIR}/tools/particle_gen/particle_gen_main.cpp
               ${PROJECT_SOURCE_DIR}/tools/particle_gen/particle_art.cpp
               ${PROJECT_SOURCE_DIR}/tools/image_encode.cpp)
target_include_directories(shiori-particle-gen PRIVATE ${PROJECT_SOURCE_DIR})
shiori_warnings(shiori-particle-gen)
set(SHIORI_PARTICLE_PICTURES ${PROJECT_BINARY_DIR}/generated/particle_pictures.cpp)
add_custom_command(OUTPUT ${SHIORI_PARTICLE_PICTURES}
                   COMMAND shiori-particle-gen ${SHIORI_PARTICLE_PICTURES}
                   DEPENDS shiori-particle-gen
                   COMMENT "Drawing the particle pictures")
target_sources(shiori_scene PRIVATE ${SHIORI_PARTICLE_PICTURES})

# app: the about box names the engine's version.
target_compile_definitions(shiori_app PRIVATE SHIORI_VERSION="${PROJECT_VERSION}")

# The whole engine, for the tests, the tools and the benchmarks, which may
# see every folder.
add_library(shiori_engine INTERFACE)
target_link_libraries(shiori_engine INTERFACE ${SHIORI_LAYER_LIBRARIES})
target_include_directories(shiori_engine INTERFACE ${PROJECT_SOURCE_DIR})

add_executable(shiori ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(shiori PRIVATE shiori_app)
if(SHIORI_SDL)
  target_link_libraries(shiori PRIVATE shiori_platform_sdl)
endif()
target_compile_definitions(shiori PRIVATE SHIORI_VERSION="${PROJECT_VERSION}")
shiori_warnings(shiori)

# ---- shiori-tool (archives and packed files for authors and translators) ----
# The commands live in a library so that the unit tests run them in process.
file(GLOB SHIORI_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*.cpp)
list(FILTER SHIORI_TOOL_SOURCES EXCLUDE REGEX "/tools/shiori_tool_main\\.cpp$")
add_library(shiori_tool_commands STATIC ${SHIORI_TOOL_SOURCES})
target_link_libraries(shiori_tool_commands PUBLIC shiori_engine)
# Translations: PO files through GNU gettext's libgettextpo (no pkg-config file).
find_path(GETTEXTPO_INCLUDE_DIR gettext-po.h REQUIRED)
find_library(GETTEXTPO_LIBRARY gettextpo REQUIRED)
target_include_directories(shiori_tool_commands SYSTEM PRIVATE ${GETTEXTPO_INCLUDE_DIR})
target_link_libraries(shiori_tool_commands PRIVATE ${GETTEXTPO_LIBRARY})
shiori_warnings(shiori_tool_commands)
add_executable(shiori-tool ${PROJECT_SOURCE_DIR}/tools/shiori_tool_main.cpp)
target_link_libraries(shiori-tool PRIVATE shiori_tool_commands)
shiori_warnings(shiori-tool)
# The test program is defined later (tests/); link the commands into it once
# the whole project has been read.
function(shiori_link_tool_tests)
  if(TARGET shiori_tests)
    target_link_libraries(shiori_tests PRIVATE shiori_tool_commands)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL shiori_link_tool_tests)
# ---- end of shiori-tool ----

# The demo game's music, ambience, effects and voices: synthesised by a small
# program of our own. The synthesis is a library the unit tests link too.
pkg_check_modules(SOUND_GEN_VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
file(GLOB SHIORI_SOUND_GEN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/sound_gen/*.cpp)
list(FILTER SHIORI_SOUND_GEN_SOURCES EXCLUDE REGEX "/sound_gen_main\\.cpp$")
add_library(shiori_sound_gen STATIC ${SHIORI_SOUND_GEN_SOURCES})
target_include_directories(shiori_sound_gen PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(shiori_sound_gen PUBLIC PkgConfig::SOUND_GEN_VORBIS)
shiori_warnings(shiori_sound_gen)
add_executable(shiori-sound-gen ${PROJECT_SOURCE_DIR}/tools/sound_gen/sound_gen_main.cpp)
target_link_libraries(shiori-sound-gen PRIVATE shiori_sound_gen)
shiori_warnings(shiori-sound-gen)
# The tones the tests and the benchmarks make for themselves, encoded by the
# generator's own Ogg writer.
add_library(shiori_test_sounds STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_sounds.cpp)
target_include_directories(shiori_test_sounds PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(shiori_test_sounds PUBLIC shiori_sound_gen)
shiori_warnings(shiori_test_sounds)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(shiori_test_sounds PRIVATE -Wno-restrict -Wno-stringop-overflow)
endif()
function(shiori_link_sound_gen_tests)
  if(TARGET shiori_tests)
    target_link_libraries(shiori_tests PRIVATE shiori_sound_gen)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL shiori_link_sound_gen_tests)

# ---- install: the two programs and a desktop entry ----
include(GNUInstallDirs)
install(TARGETS shiori shiori-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# "Open with Shiori" on a game folder in a file manager.
install(FILES ${PROJECT_SOURCE_DIR}/app/shiori.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
