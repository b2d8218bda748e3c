// Cost of one game step over a room of instances that have no events: the
// per-instance upkeep (previous position, animation, motion) and the event
// stages walking their empty object lists. The ratio is the time per
// instance over the 30 ns that a step of such a room may take per instance.
#include "BenchRoom.h"
#include "ThreadClock.h"

#include "runner/run/Run_Step.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kBudgetNanos = 30.0;

void BM_EmptyStep(benchmark::State& state)
{
    Object_Init();
    const int32_t object = Object_Add();
    ObjectLists_Rebuild();
    const auto count = static_cast<int32_t>(state.range(0));
    {
        BenchRoom room;
        for (CInstance* instance : room.Fill(object, count))
            instance->m_hspeed = 1.0f;
        const double start = ThreadCpuNanos();
        for (auto _ : state)
            Run_Step();
        const double perInstance = (ThreadCpuNanos() - start) / (static_cast<double>(state.iterations()) * count);
        state.SetItemsProcessed(state.iterations() * count);
        state.counters["ns_per_instance"] = perInstance;
        state.counters["ratio"] = perInstance / kBudgetNanos;
    }
    ObjectLists_Free();
    Object_FreeAll();
}
BENCHMARK(BM_EmptyStep)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace
