// Cost of one game step over a room of instances that have no events: the
// per-instance upkeep (previous position, animation, motion) and the event
// stages walking their empty object lists.
#include "BenchRoom.h"

#include "runner/run/Run_Step.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

#include <benchmark/benchmark.h>

namespace
{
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
        for (auto _ : state)
            Run_Step();
        state.SetItemsProcessed(state.iterations() * count);
        state.counters["ns_per_instance"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                               benchmark::Counter::kIsRate |
                                                                   benchmark::Counter::kInvert);
    }
    ObjectLists_Free();
    Object_FreeAll();
}
BENCHMARK(BM_EmptyStep)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace
