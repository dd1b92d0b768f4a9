#pragma once
// The clocks every piece of game logic reads. All of them come from one injected clock source:
// the running game uses the real one, tests and --fixed-dt runs step a manual one by hand, so no
// game code ever reads a system timer directly.

#include <cstdint>
#include <memory>

namespace engine {

// Where real time comes from.
class ClockSource {
  public:
    virtual ~ClockSource() = default;
    // Seconds on a monotonic clock; only differences matter.
    virtual double NowSeconds() = 0;
};

// The monotonic system clock.
class RealClock final : public ClockSource {
  public:
    double NowSeconds() override { return Seconds(); }
    // The same seconds without a clock object (the drawing's own timing, outside the game's clocks).
    static double Seconds();
};

// A clock that only moves when told to.
class ManualClock final : public ClockSource {
  public:
    double NowSeconds() override { return now_sec_; }
    void Advance(double dt_sec) { now_sec_ += dt_sec; }

  private:
    double now_sec_ = 0.0;
};

// The state of the clocks for the current frame; owned by the Runtime, read through `Time`.
struct TimeState {
    double gameTime_sec = 0.0;   // scaled, sum of the frames' game deltas
    double realTime_sec = 0.0;   // unscaled, since the runtime started
    float deltaTime_sec = 0.0f;  // this frame's game delta
    float unscaledDelta_sec = 0.0f;
    float timeScale = 1.0f;
    float maximumDelta_sec = 0.3333333f;  // a long stall does not throw the game forward
    int64_t frameCount = 0;
    int64_t tickBase_ms = 0;  // the system tick counter at start-up
};

// Static view of the current runtime's clocks (the game's `Time`).
class Time {
  public:
    static double GameTime();  // seconds of game time
    static double RealTime();  // seconds of real time since start, unaffected by the scale
    static float DeltaTime();  // game seconds of this frame
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    // The system tick counter in milliseconds (like a phone's uptime counter), on the same clock.
    static int64_t TickCountMs();
};

}  // namespace engine
