#pragma once
// Work done a slice at a time between frames, where there are no threads to do it beside them (the
// browser): making a minute of music, say, without holding up a frame for half a second.
//
//   engine::IdleWork::Add([maker] { return maker->Step(); });   // true once it is all done
//
// The application runs the slices after each frame for a few milliseconds (at least one slice a
// frame, so work always moves), in the order they were added. A slice should take well under 16 ms.

#include <chrono>
#include <functional>

namespace engine::IdleWork {

// `step` does one slice and returns true when nothing is left to do.
void Add(std::function<bool()> step);
// Runs slices until `budget` is spent (at least one, when any is waiting); false once none waits.
bool Run(std::chrono::microseconds budget);
// True while some work waits.
bool Pending();
// Drops every waiting slice (a test's clean start).
void Clear();

}  // namespace engine::IdleWork
