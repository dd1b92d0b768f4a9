#pragma once
// A page's first start of a build: the pictures and sounds the game's roots would otherwise make in
// one go (over half a second in which the page answers nothing) are made into the art cache a few
// at a time, each step in an animation frame of its own (engine::RunBeforeFrames), behind the
// page's progress bar. The roots then read them all back. A later start finds them there and is
// through in a step.
//
//   auto ahead = std::make_shared<ArtAhead>(cacheRoot, revision);
//   engine::RunBeforeFrames([ahead] { return ahead->Step(); }, [&] { return RunTheGame(); });

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class ArtAhead {
  public:
    ArtAhead(std::string cacheRoot, std::string revision,
             std::chrono::milliseconds budget = std::chrono::milliseconds(30));

    // One frame's share of the work (at least one picture or sound, then as many as fit in the
    // budget); how far it has come, 0 to 1.
    float Step();

  private:
    std::string root_, revision_;
    std::chrono::milliseconds budget_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool opened_ = false;
};
