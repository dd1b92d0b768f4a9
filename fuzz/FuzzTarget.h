#pragma once
// Each fuzz target defines LLVMFuzzerTestOneInput: libFuzzer drives it in `make fuzz` (clang), and
// the standalone driver (StandaloneDriver.cpp) replays the seeds and mutates them for a few seconds
// inside `make test` (any compiler). An input must never crash, hang or leak; refusing it is fine.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The log lines of refused inputs would only slow the run down.
inline const bool kFuzzQuietLog = (engine::Log::SetConsoleEnabled(false), true);
