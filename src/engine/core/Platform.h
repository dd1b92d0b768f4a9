#pragma once
// What the platform the game is built for offers, for the few places that must differ. This is
// the one header that tells the browser's build (WebAssembly in a page) from the desktop's; the
// rest of the browser's differences are the seam's NAME.web.cpp files (cmake/Sources.cmake).

namespace engine::platform {

#if defined(__EMSCRIPTEN__)
// In a page: no threads (the page needs no special headers), and the page's WebGL is the device's
// graphics card.
inline constexpr bool kBrowser = true;
inline constexpr bool kThreads = false;
#else
inline constexpr bool kBrowser = false;
inline constexpr bool kThreads = true;
#endif

}  // namespace engine::platform
