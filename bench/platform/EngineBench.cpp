/*
 * Times whole engine frames under two loads: many objects with a tiny Update, and many endless
 * coroutines on one component. Each benchmark iteration is one Step, so the per-item figures also
 * carry the frame's fixed cost.
 */
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Wait.h"

namespace {

struct Spinner : paso::Component {
    float angle = 0.0f;
    void Update() override { angle += time().deltaTime(); }
};

// Cost of one frame with N objects carrying one updating component each.
void BM_FrameDispatch(benchmark::State& state) {
    paso::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateObject("o").AddComponent<Spinner>();
    // One untimed frame first, so that first-frame work stays out of the measurement.
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * count);
    // Rate plus invert gives elapsed seconds per object: 10,000 objects at 50 us a frame yield
    // 5e-9, printed as 5n.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Waiter : paso::Component {
    paso::Routine Loop() {
        // Never finishes, so the number of waiting routines stays the same in every timed frame.
        for (;;) co_await paso::NextFrame{};
    }
};

// Cost of resuming N routines that each wait one frame.
void BM_RoutineResume(benchmark::State& state) {
    paso::Engine engine;
    const int count = static_cast<int>(state.range(0));
    // A single owner keeps the object count fixed while the routine count grows.
    auto& owner = engine.CreateObject("owner").AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) owner.StartRoutine(owner.Loop());
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
