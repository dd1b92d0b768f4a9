// One frame of the engine with many live objects, each updating and holding a waiting routine.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// Times one engine step over a thousand objects, each adding the frame time to its angle while its
// routine waits.
class Spinner : public engine::Component {
  public:
    float angle = 0.0f;
    engine::Routine Idle() {
        // The wait spans about 60,000 steps of 1/60 s, then the loop starts another, so the
        // routine never finishes.
        for (;;) co_await engine::WaitSeconds{1000.0f};
    }

  protected:
    void Update() override { angle += engine::Time::DeltaTime(); }
};

void BM_FrameOf1000ObjectsWithWaitingRoutines(benchmark::State& state) {
    engine::Runtime rt;
    for (int i = 0; i < 1000; ++i) {
        auto* s = engine::GameObject::Create("spinner")->AddComponent<Spinner>();
        s->StartRoutine(s->Idle());
    }
    // Stepped once untimed, to keep the new objects' first frame out of the measurement.
    rt.Step(1.0 / 60.0);
    for (auto _ : state) rt.Step(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(rt.RoutineCount());
}
BENCHMARK(BM_FrameOf1000ObjectsWithWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
