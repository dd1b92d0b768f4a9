# The web build's toolchain: Debian's emscripten (apt-get install emscripten). The libraries come
# from scripts/build-web-deps.sh, whose prefix folder is passed as TORELLO_WEB_DEPS (make web).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The test programs run under node.
set(CMAKE_CROSSCOMPILING_EMULATOR node)
