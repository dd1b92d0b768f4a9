# The project's libraries. Each is made of every source file below its folders, so a new file
# needs no change here.

function(torello_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# engine: our stand-in for a game engine; no game words in here.
torello_glob(ENGINE_SOURCES src/engine)
add_library(torello_engine STATIC ${ENGINE_SOURCES})
target_include_directories(torello_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The source tree's assets folder, for programs that name none (tests, benchmarks).
target_compile_definitions(torello_engine PRIVATE ENGINE_BUILD_ASSETS_DIR="${TORELLO_ASSETS_DIR}")
target_link_libraries(torello_engine
  PUBLIC PkgConfig::SDL2 nlohmann_json::nlohmann_json fmt::fmt SQLite::SQLite3 Threads::Threads
  PRIVATE torello_warnings)

# kestrel: the in-house SDK. The Android family lives in its own library (it needs a JVM).
torello_glob(KESTREL_SOURCES src/kestrel)
list(FILTER KESTREL_SOURCES EXCLUDE REGEX "/src/kestrel/android/")
add_library(torello_kestrel STATIC ${KESTREL_SOURCES})
target_link_libraries(torello_kestrel
  PUBLIC torello_engine OpenSSL::Crypto CURL::libcurl GIF::GIF
  PRIVATE torello_warnings)

# game: stage, data, progress, shell, rewards and the platform stand-ins.
torello_glob(GAME_SOURCES src/data src/progress src/stage src/shell src/rewards src/platform)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/platform/java/")
add_library(torello_game STATIC ${GAME_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(torello_game PUBLIC torello_kestrel PRIVATE torello_warnings)
target_compile_definitions(torello_game PUBLIC
  TORELLO_PREFS_KEY="${TORELLO_PREFS_KEY}" TORELLO_PREFS_IV="${TORELLO_PREFS_IV}"
  TORELLO_DEFAULT_ASSETS_DIR="${TORELLO_ASSETS_DIR}")

# The Java bridge and the Android family (optional for the desktop game).
if(EXISTS "${CMAKE_SOURCE_DIR}/cmake/Java.cmake")
  include(cmake/Java.cmake)
endif()
