// Unlinking instances from an object's instance list in random order, as a
// room does when many instances are destroyed at once; time per removal.
#include "runtime/objects/InstanceList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
void BM_UnlinkInRandomOrder(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    // The list never reads through its instance pointers: distinct
    // addresses spaced like instance records stand in for them.
    std::vector<CInstance*> instances(count);
    for (size_t i = 0; i < count; ++i)
        instances[i] = reinterpret_cast<CInstance*>(uintptr_t{0x10000000} + i * 1024);
    std::vector<CInstance*> order = instances;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    InstanceList list;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (CInstance* instance : instances)
            list.Append(instance);
        state.ResumeTiming();
        for (CInstance* instance : order)
            list.Remove(instance);
        benchmark::DoNotOptimize(list.count);
    }
    list.Clear();
    state.counters["ns_per_removal"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnlinkInRandomOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace
