# The web build (the web preset, cmake/WebToolchain.cmake): the game as WebAssembly for a page, on
# the static libraries scripts/build-web-deps.sh builds into TORELLO_WEB_DEPS. Part one, before the
# layers: the libraries under the names the layers link to. Part two (torello_web_targets, after
# them): the seam files, the page and the test programs that run under node.

if(NOT TORELLO_WEB_DEPS OR NOT EXISTS "${TORELLO_WEB_DEPS}/.complete")
  message(FATAL_ERROR "TORELLO_WEB_DEPS must name a folder made by scripts/build-web-deps.sh "
                      "(make web passes it), not '${TORELLO_WEB_DEPS}'")
endif()
set(web_deps "${TORELLO_WEB_DEPS}")

# The C++20 pieces libc++ 13 lacks (<coroutine>, floating-point <charconv>), before its own headers.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
# Exceptions in WebAssembly itself (smaller and faster than emulating them). No tail calls: clang
# 14 makes any call in tail position one, and frees the caller's frame while the callee still reads
# an argument passed in it (every world quad drew at the screen's centre); the routines resume
# directly instead (engine/core/Platform.h).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

function(torello_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  set(includes)
  foreach(dir IN LISTS L_INCLUDES)
    list(APPEND includes "${web_deps}/include/${dir}")
  endforeach()
  set(libs)
  foreach(lib IN LISTS L_LIBS)
    list(APPEND libs "${web_deps}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# Linked by path: a -lSDL2 would make emcc reach for its own port, which cannot be downloaded here.
torello_web_library(PkgConfig::SDL2 INCLUDES "." SDL2 LIBS SDL2_ttf SDL2_image SDL2 freetype png16 z)
torello_web_library(nlohmann_json::nlohmann_json INCLUDES ".")
torello_web_library(fmt::fmt INCLUDES "." LIBS fmt)
torello_web_library(SQLite::SQLite3 INCLUDES "." LIBS sqlite3)
torello_web_library(OpenSSL::Crypto INCLUDES "." LIBS crypto)
torello_web_library(GIF::GIF INCLUDES "." LIBS gif)
torello_web_library(PkgConfig::UNIBREAK INCLUDES "." LIBS unibreak)
# No threads and no libcurl in the page (HTTP goes through the browser's fetch).
torello_web_library(Threads::Threads)
torello_web_library(CURL::libcurl)
torello_web_library(GTest::gtest INCLUDES "." LIBS gtest)
torello_web_library(GTest::gmock INCLUDES "." LIBS gmock)
torello_web_library(GTest::gtest_main INCLUDES "." LIBS gtest_main)


# The revision of the art the web build paints and keeps in the browser's storage: it changes
# with the code that paints it (a change of those files configures again).
file(GLOB_RECURSE web_art_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/shell/art/*"
     "${CMAKE_SOURCE_DIR}/src/engine/render/*")
list(SORT web_art_sources)
set(web_art_text "")
foreach(f IN LISTS web_art_sources)
  file(SHA1 "${f}" h)
  string(APPEND web_art_text "${h}")
endforeach()
string(SHA1 web_art_hash "${web_art_text}")
string(SUBSTRING "${web_art_hash}" 0 16 TORELLO_WEB_ART_REVISION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web_art_sources})

function(torello_web_targets)
  # After the project's warnings: clang warns where GCC does not (a type declared both struct and
  # class: Sprite; a lambda capturing `this` it does not need; a variable only counted up in a
  # test), and the page's JavaScript in the seam files names its arguments $0 (EM_ASM).
  target_compile_options(torello_warnings INTERFACE -Wno-mismatched-tags -Wno-unused-lambda-capture
                         -Wno-unused-but-set-variable -Wno-dollar-in-identifier-extension)
  # em++ defines the old GNU macro `unix` (as 1) even in strict C++ modes: a name like any other in
  # the game's code, as it is for the desktop's compiler.
  target_compile_options(torello_warnings INTERFACE -Uunix)
  target_compile_definitions(torello_shell PRIVATE TORELLO_ART_REVISION="web-${TORELLO_WEB_ART_REVISION}")

  # The page: build/web holds index.html, torello.js, torello.wasm and torello.data (the tables, the
  # Latin fonts and the language names' CJK glyphs); the CJK font beside them (fonts/) is fetched
  # only for Korean, Japanese and Chinese.
  set(web_out "${TORELLO_WEB_OUTPUT_DIR}")
  set_target_properties(torello PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${web_out}" SUFFIX ".js")
  target_compile_definitions(torello PRIVATE TORELLO_INSTALLED_ASSETS_DIR="/assets")
  set(fonts_dir "${CMAKE_BINARY_DIR}/web-fonts")
  file(GLOB_RECURSE web_text_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  add_custom_command(
    OUTPUT "${fonts_dir}/latin/DejaVuSans.ttf" "${fonts_dir}/latin/DejaVuSans-Bold.ttf"
           "${fonts_dir}/latin/NotoSansCJK-Regular.ttc" "${fonts_dir}/latin/NotoSansCJK-Bold.ttc"
           "${web_out}/fonts/NotoSansCJK-Regular.ttc" "${web_out}/fonts/NotoSansCJK-Bold.ttc"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/subset-fonts.py" "${CMAKE_SOURCE_DIR}/assets"
            "${fonts_dir}/latin" "${web_out}/fonts"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/subset-fonts.py" ${web_text_files}
    COMMENT "Subsetting the fonts to the game's texts")
  add_custom_target(torello_web_fonts DEPENDS "${fonts_dir}/latin/DejaVuSans.ttf"
                                              "${web_out}/fonts/NotoSansCJK-Regular.ttc")
  add_dependencies(torello torello_web_fonts)
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${web_out}/index.html" COPYONLY)
  configure_file("${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${web_out}/manifest.webmanifest" COPYONLY)

  # The app's icons, favicon and touch icon, painted by the game's own art code (tools/icons) run
  # under node at build time, as the desktop's icons are.
  add_executable(torello_web_icons "${CMAKE_SOURCE_DIR}/tools/icons/MakeIcons.cpp")
  target_link_libraries(torello_web_icons PRIVATE torello_game torello_warnings)
  target_link_options(torello_web_icons PRIVATE -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  set(web_icons "${web_out}/icon-192.png" "${web_out}/icon-512.png" "${web_out}/icon-maskable-512.png"
                "${web_out}/apple-touch-icon.png" "${web_out}/favicon.ico")
  add_custom_command(
    OUTPUT ${web_icons}
    COMMAND node --no-experimental-fetch $<TARGET_FILE:torello_web_icons> --web "${web_out}"
    DEPENDS torello_web_icons
    COMMENT "Painting the web app's icons"
    VERBATIM)
  add_custom_target(torello_web_icons_painted DEPENDS ${web_icons})
  add_dependencies(torello torello_web_icons_painted)
  # Once linked: the service worker with the build's version and files, and the compressed copies
  # a host sends (web/package-web.py).
  add_custom_command(TARGET torello POST_BUILD
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/package-web.py" "${web_out}" "${CMAKE_SOURCE_DIR}/web/sw.js"
    VERBATIM)
  set(link
    -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','addRunDependency','removeRunDependency','ccall']
    -sEXPORTED_FUNCTIONS=['_main','_engine_web_pause','_torello_web_fonts_arrived','_torello_web_state','_torello_web_screenshot']
    # SDL's audio needs these two; from a file, as a '$' would not reach emcc through make.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    # (SHELL: keeps the repeated option names: CMake would fold them into one.)
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts_dir}/latin@/fonts")
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(torello PRIVATE ${link})
  # The data file is packed when the game links: it follows the tables and the fonts.
  set_property(TARGET torello APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.js"
                                                          "${CMAKE_SOURCE_DIR}/web/sw.js"
                                                          "${CMAKE_SOURCE_DIR}/web/package-web.py"
                                                          "${CMAKE_SOURCE_DIR}/web/index.html"
                                                          "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
                                                          ${web_text_files} "${fonts_dir}/latin/DejaVuSans.ttf")

  # The engine's, the stage's and the stage screen's tests under node (tests/CMakeLists.txt is the
  # desktop's).
  if(TORELLO_WEB_TESTS)
    foreach(folder engine stage)
      file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
      add_executable(test_${folder} ${srcs} "${CMAKE_SOURCE_DIR}/web/node/NoMount.cpp")
      target_link_libraries(test_${folder} PRIVATE torello_${folder} GTest::gmock GTest::gtest_main GTest::gtest
                                                   torello_warnings)
      target_include_directories(test_${folder} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
      target_compile_definitions(test_${folder} PRIVATE
        TORELLO_EXE="" TORELLO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/${folder}" TORELLO_BIN_DIR="${CMAKE_BINARY_DIR}"
        TORELLO_DEFAULT_ASSETS_DIR="${TORELLO_ASSETS_DIR}")
      # node reaches the real folders: the assets and the test data are read where they are.
      target_link_options(test_${folder} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1)
    endforeach()
    # The stage screen's tests: they draw the board and look at the picture.
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/stagescreen/*.cpp")
    add_executable(test_stagescreen ${srcs} "${CMAKE_SOURCE_DIR}/tests/support/SharedArtCache.cpp"
                                    "${CMAKE_SOURCE_DIR}/web/node/NoMount.cpp")
    target_link_libraries(test_stagescreen PRIVATE torello_game GTest::gmock GTest::gtest_main GTest::gtest
                                                   torello_warnings)
    target_include_directories(test_stagescreen PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_compile_definitions(test_stagescreen PRIVATE
      TORELLO_EXE="" TORELLO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/stagescreen" TORELLO_BIN_DIR="${CMAKE_BINARY_DIR}"
      TORELLO_DEFAULT_ASSETS_DIR="${TORELLO_ASSETS_DIR}")
    target_link_options(test_stagescreen PRIVATE -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  endif()
endfunction()
