# Targets of the engine. Sources are collected per folder so that a new file
# needs no edit here; each folder keeps to its one layer.

file(GLOB SHIORI_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/headless/*.cpp)
# The face-name rules of the glyph source, compiled in from their .conf file.
file(READ ${PROJECT_SOURCE_DIR}/platform/fonts/windows-faces.conf SHIORI_WINDOWS_FACES_CONF)
configure_file(${PROJECT_SOURCE_DIR}/platform/fonts/windows_faces_conf.cpp.in
               ${PROJECT_BINARY_DIR}/generated/windows_faces_conf.cpp @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/platform/fonts/windows-faces.conf)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
add_library(shiori_platform STATIC ${SHIORI_PLATFORM_SOURCES}
            ${PROJECT_BINARY_DIR}/generated/windows_faces_conf.cpp)
target_include_directories(shiori_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(shiori_platform PUBLIC Threads::Threads
                      PRIVATE PkgConfig::PNG PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
shiori_warnings(shiori_platform)

if(SHIORI_SDL)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  file(GLOB SHIORI_SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sdl/*.cpp)
  add_library(shiori_platform_sdl STATIC ${SHIORI_SDL_SOURCES})
  target_link_libraries(shiori_platform_sdl PUBLIC shiori_platform PRIVATE PkgConfig::SDL2)
  target_compile_definitions(shiori_platform_sdl PUBLIC SHIORI_HAVE_SDL=1)
  shiori_warnings(shiori_platform_sdl)
endif()

set(SHIORI_ENGINE_DIRS app res gfx script scene audio save modes input)
set(SHIORI_ENGINE_SOURCES)
foreach(dir ${SHIORI_ENGINE_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND SHIORI_ENGINE_SOURCES ${dir_sources})
endforeach()
list(FILTER SHIORI_ENGINE_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
# The weather's particle pictures: drawn and encoded at build time by a small
# program of our own, compiled in as byte arrays.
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
add_library(shiori_engine STATIC ${SHIORI_ENGINE_SOURCES} ${SHIORI_PARTICLE_PICTURES})
# The about box names the engine's version.
target_compile_definitions(shiori_engine PRIVATE SHIORI_VERSION="${PROJECT_VERSION}")
target_include_directories(shiori_engine PUBLIC ${PROJECT_SOURCE_DIR})
# Sound: Ogg Vorbis decoding, and format conversion of sources that do not
# match their channel.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(SWRESAMPLE REQUIRED IMPORTED_TARGET libswresample libavutil)
target_link_libraries(shiori_engine PUBLIC shiori_platform PkgConfig::VORBISFILE
                      PkgConfig::SWRESAMPLE)
shiori_warnings(shiori_engine)

add_executable(shiori ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(shiori PRIVATE shiori_engine)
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
