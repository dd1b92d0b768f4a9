#pragma once
// Shared pieces of the download tests: a cache folder of their own, and stepping frames until the
// worker's answers have come back.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "kestrel/util/HttpClient.h"
#include "kestrel/util/WebFileCache.h"
#include "support/TempDir.h"

namespace torello::test {

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Steps frames of 20 ms (and lets the worker run) until `done` holds or 10 s of wall time pass.
inline bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, double limit_sec = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_sec);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        rt.Step(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Sets the shared client's time-outs while it lives.
class TimeoutsScope {
  public:
    explicit TimeoutsScope(Quillon::Kestrel::Util::HttpClient::Timeouts timeouts)
        : saved_(Quillon::Kestrel::Util::HttpClient::Shared().GetTimeouts()) {
        Quillon::Kestrel::Util::HttpClient::Shared().SetTimeouts(timeouts);
    }
    ~TimeoutsScope() { Quillon::Kestrel::Util::HttpClient::Shared().SetTimeouts(saved_); }
    TimeoutsScope(const TimeoutsScope&) = delete;
    TimeoutsScope& operator=(const TimeoutsScope&) = delete;

  private:
    Quillon::Kestrel::Util::HttpClient::Timeouts saved_;
};

// Each test gets an empty data folder (and so temporary-cache folder) of its own.
class CacheFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = dir_.Path();
        engine::Paths::SetDataDir(folder_.string());
    }
    void TearDown() override { engine::Paths::SetDataDir(""); }

    testsupport::TempDir dir_;
    std::filesystem::path folder_;
};

}  // namespace torello::test
