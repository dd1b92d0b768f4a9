#pragma once
// One pointer sample of a swipe: the world position and the system tick when it was taken.

#include <cstdint>

#include "engine/core/Math.h"

class InputData {
  public:
    engine::Vector3 pos_{};
    int64_t tick_ = 0;  // milliseconds of the system tick counter (64 bits: no wrap after weeks of uptime)
};
