#pragma once
// Sets the device's wall clock for a test, in local time, and puts the system clock back after.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "rewards/CloudValueWriter.h"

namespace rewards_test {

class WallClock {
  public:
    explicit WallClock(engine::DateTime localNow = engine::DateTime(2024, 5, 14, 12, 0, 0,
                                                                    engine::DateTimeKind::Local))
        : now_(localNow) {
        engine::DateTime::SetUtcNowSource([this] { return now_.ToUniversalTime(); });
    }
    ~WallClock() { engine::DateTime::ResetUtcNowSource(); }
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;

    // Local wall time.
    void Set(int year, int month, int day, int hour, int minute, int second = 0) {
        now_ = engine::DateTime(year, month, day, hour, minute, second, engine::DateTimeKind::Local);
    }
    void Set(engine::DateTime localNow) { now_ = localNow; }
    void Advance(engine::TimeSpan span) { now_ = now_ + span; }
    void AdvanceSeconds(double seconds) { now_ = now_.AddSeconds(seconds); }
    engine::DateTime Now() const { return engine::DateTime::Now(); }

  private:
    engine::DateTime now_;
};

// The cloud values a reward record writes, in order.
struct CloudWrites {
    struct Write {
        std::string key;
        int64_t value;  // booleans as 0 / 1
        bool isBool;
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> writes;

    CloudValueWriter Writer() {
        return CloudValueWriter(
            [this](const std::string& k, int64_t v) {
                writes.push_back({k, v, false});
            },
            [this](const std::string& k, bool v) {
                writes.push_back({k, v ? 1 : 0, true});
            });
    }
};

}  // namespace rewards_test
