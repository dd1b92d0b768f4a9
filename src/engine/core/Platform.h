#pragma once
// What the platform the game is built for offers, for the few places that must differ. This is
// the one header that tells the browser's build (WebAssembly in a page) from the desktop's; the
// rest of the browser's differences are the seam's NAME.web.cpp files (cmake/Sources.cmake).

// A routine hands over to the routine it awaits, and back to its parent at its end, as a tail call
// (symmetric transfer) on the desktop. The browser's build resumes the child and the parent
// directly instead, one level of stack for each routine nested in another: clang 14's WebAssembly
// tail calls free the caller's frame while a callee still reads arguments passed in it.
#if defined(__EMSCRIPTEN__)
#define ENGINE_ROUTINE_TAIL_CALLS 0
#else
#define ENGINE_ROUTINE_TAIL_CALLS 1
#endif

#if !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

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

// Hands the heap's free pages back to the system (after a screen change). The page's memory only
// grows, so there is nothing to hand back there.
inline void ReturnFreeMemory() {
#if !defined(__EMSCRIPTEN__)
    malloc_trim(0);
#endif
}

}  // namespace engine::platform
