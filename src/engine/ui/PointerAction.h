#pragma once
// What a pointer does: goes down, moves while down, comes up. The window's mouse, scripts and tests
// all speak of the pointer this way.

namespace engine {

enum class PointerAction { Press, Drag, Release };

}  // namespace engine
