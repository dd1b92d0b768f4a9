# The project's libraries, one per layer, bottom up. Each is made of every source file below its
# folders, so a new file needs no change here. A layer sees only the headers of the layers it links
# to: its include folder holds a link to its own sources and nothing else, so an include that climbs
# a layer fails to compile (scripts/check-layers.py checks the same table without compiling).

# The platform seam: a file named NAME.web.cpp is the browser's and only the web build compiles it;
# the desktop's files it stands in for are TORELLO_DESKTOP_ONLY_SOURCES (relative to src/).
set(TORELLO_DESKTOP_ONLY_SOURCES
  engine/app/Platform.cpp engine/io/Storage.cpp kestrel/util/CurlOnDemand.cpp kestrel/util/HttpClientCurl.cpp
  kestrel/util/LanguageFonts.cpp ads/RewardedAdWorker.cpp shell/art/ArtPixels.cpp
  kestrel/desktop/ShareOut.cpp)
function(torello_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  if(EMSCRIPTEN)
    foreach(desktop IN LISTS TORELLO_DESKTOP_ONLY_SOURCES)
      list(REMOVE_ITEM files "${CMAKE_SOURCE_DIR}/src/${desktop}")
    endforeach()
  else()
    list(FILTER files EXCLUDE REGEX "\\.web\\.cpp$")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Gives `target` an include folder of its own in which only the source folders `rooms` (relative
# to src/) can be found, under their usual names ("stage/Bucket.h").
function(torello_layer_includes target)
  set(folder "${CMAKE_BINARY_DIR}/layers/${target}")
  foreach(room IN LISTS ARGN)
    get_filename_component(parent "${folder}/${room}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${folder}/${room}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${room}" "${folder}/${room}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC "${folder}")
endfunction()

# engine: our stand-in for a game engine; no game words in here.
torello_glob(ENGINE_SOURCES src/engine)
add_library(torello_engine STATIC ${ENGINE_SOURCES})
torello_layer_includes(torello_engine engine)
# The source tree's assets folder, for programs that name none (tests, benchmarks).
target_compile_definitions(torello_engine PRIVATE ENGINE_BUILD_ASSETS_DIR="${TORELLO_ASSETS_DIR}")
target_link_libraries(torello_engine
  PUBLIC PkgConfig::SDL2 nlohmann_json::nlohmann_json fmt::fmt SQLite::SQLite3 Threads::Threads
  PRIVATE PkgConfig::UNIBREAK torello_warnings)

# kestrel: the in-house SDK with its Dummy and desktop families. The Android family lives in its own
# library (it needs a JVM).
torello_glob(KESTREL_SOURCES src/kestrel)
list(FILTER KESTREL_SOURCES EXCLUDE REGEX "/src/kestrel/android/")
list(FILTER KESTREL_SOURCES EXCLUDE REGEX "/src/kestrel/desktop/start/")
add_library(torello_kestrel STATIC ${KESTREL_SOURCES})
# Every folder of the SDK but the Android family's, which only the layer above the bridge sees.
file(GLOB kestrel_rooms LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/kestrel/*")
list(FILTER kestrel_rooms EXCLUDE REGEX "^kestrel/android$")
torello_layer_includes(torello_kestrel ${kestrel_rooms})
# libcurl's headers only: the library itself is opened on the first download (util/CurlOnDemand.cpp).
target_include_directories(torello_kestrel PUBLIC ${CURL_INCLUDE_DIRS})
target_link_libraries(torello_kestrel
  PUBLIC torello_engine OpenSSL::Crypto GIF::GIF ${CMAKE_DL_LIBS}
  PRIVATE torello_warnings)

# Objects, not an archive, so that the desktop family's installer is always linked into the game.
add_library(torello_kestrel_desktop_start OBJECT "${CMAKE_SOURCE_DIR}/src/kestrel/desktop/start/InstallAtStart.cpp")
target_link_libraries(torello_kestrel_desktop_start PUBLIC torello_kestrel PRIVATE torello_warnings)

# ads: the stand-in of the advertising SDK (the Java bridge is in cmake/Java.cmake).
torello_glob(ADS_SOURCES src/ads)
add_library(torello_ads STATIC ${ADS_SOURCES})
torello_layer_includes(torello_ads ads)
target_link_libraries(torello_ads PUBLIC torello_kestrel PRIVATE torello_warnings)

# data: records, the table reader and loaders, the text table.
torello_glob(DATA_SOURCES src/data)
add_library(torello_data STATIC ${DATA_SOURCES})
torello_layer_includes(torello_data data)
target_link_libraries(torello_data PUBLIC torello_kestrel PRIVATE torello_warnings)

# stage: the puzzle, with an interface of its own for what it asks of its screen.
torello_glob(STAGE_SOURCES src/stage)
add_library(torello_stage STATIC ${STAGE_SOURCES})
torello_layer_includes(torello_stage stage)
target_link_libraries(torello_stage PUBLIC torello_data PRIVATE torello_warnings)

# rewards: rewarded video, daily reward, rating prompt, remote configuration.
torello_glob(REWARDS_SOURCES src/rewards)
add_library(torello_rewards STATIC ${REWARDS_SOURCES})
torello_layer_includes(torello_rewards rewards)
target_link_libraries(torello_rewards PUBLIC torello_ads torello_data PRIVATE torello_warnings)

# progress: the player, quests, saving and loading, settings, encrypted preferences.
torello_glob(PROGRESS_SOURCES src/progress)
add_library(torello_progress STATIC ${PROGRESS_SOURCES})
torello_layer_includes(torello_progress progress)
target_link_libraries(torello_progress PUBLIC torello_rewards torello_stage PRIVATE torello_warnings)
target_compile_definitions(torello_progress PRIVATE
  TORELLO_PREFS_KEY="${TORELLO_PREFS_KEY}" TORELLO_PREFS_IV="${TORELLO_PREFS_IV}")

# shell: the game manager, the scenes and every screen.
torello_glob(SHELL_SOURCES src/shell)
add_library(torello_shell STATIC ${SHELL_SOURCES})
torello_layer_includes(torello_shell shell)
target_link_libraries(torello_shell PUBLIC torello_progress PRIVATE torello_warnings)
# The version a replay names as the build that recorded it.
target_compile_definitions(torello_shell PRIVATE TORELLO_GAME_VERSION="${PROJECT_VERSION}")

# The whole game, as main and the tests link it.
add_library(torello_game INTERFACE)
target_link_libraries(torello_game INTERFACE torello_shell)
target_compile_definitions(torello_game INTERFACE TORELLO_DEFAULT_ASSETS_DIR="${TORELLO_ASSETS_DIR}")

# The Java bridge and the Android family (optional for the desktop game; never in the browser).
if(EXISTS "${CMAKE_SOURCE_DIR}/cmake/Java.cmake" AND NOT EMSCRIPTEN)
  include(cmake/Java.cmake)
endif()
