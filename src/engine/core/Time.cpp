/*
 * Answers clock queries from the current runtime's TimeState, looked up anew at each call, so
 * nothing is cached here.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Runtime.h"

namespace engine {

double RealClock::Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
const TimeState& State() {
    // Without a runtime, reads see the defaults: zero times and a scale of 1.
    static const TimeState none{};
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetTime() : none;
}
}  // namespace

double Time::GameTime() {
    return State().gameTime_sec;
}
double Time::RealTime() {
    return State().realTime_sec;
}
float Time::DeltaTime() {
    return State().deltaTime_sec;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDelta_sec;
}
float Time::TimeScale() {
    return State().timeScale;
}
int64_t Time::FrameCount() {
    return State().frameCount;
}
int64_t Time::TickCountMs() {
    const TimeState& s = State();
    // A base of 10000 ms and 1.5 s of real time give 11500; fractions of a millisecond are cut
    // off.
    return s.tickBase_ms + static_cast<int64_t>(s.realTime_sec * 1000.0);
}

void Time::SetTimeScale(float scale) {
    if (Runtime* rt = Runtime::Current()) rt->GetTime().timeScale = scale < 0.0f ? 0.0f : scale;
}

}  // namespace engine
