// A walk over a room's instance list, Head then Next from each instance as
// every room walk goes, against the plain-C++ limit: the same instances
// read from a vector. Time per instance.
#include "PairedTiming.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"
#include "world/rooms/RoomInstanceList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
void BM_RoomListWalk(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    std::vector<std::unique_ptr<CInstance>> instances;
    std::vector<CInstance*> plain;
    RoomInstanceList list;
    for (int32_t i = 0; i < count; ++i)
    {
        instances.push_back(std::make_unique<CInstance>(static_cast<float>(i), 0.0f, 100000 + i, 0, false));
        plain.push_back(instances.back().get());
        list.Append(instances.back().get());
    }
    PairedTiming timing(PairedClock::ThreadCpu);
    for (auto _ : state)
    {
        // Both read a field of each instance, as the step's walks do.
        timing.Baseline([&] {
            float sum = 0;
            for (const CInstance* instance : plain)
                sum += instance->m_x;
            benchmark::DoNotOptimize(sum);
        });
        timing.Subject([&] {
            float sum = 0;
            for (const CInstance* instance = list.Head(); instance != nullptr; instance = list.Next(instance))
                sum += instance->m_x;
            benchmark::DoNotOptimize(sum);
        });
    }
    timing.Report(state, "vector", "room_list", count);
    for (const auto& instance : instances)
    {
        list.Remove(instance.get());
        GC_RemoveFromRootContainer(instance.get());
    }
}
BENCHMARK(BM_RoomListWalk)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace
