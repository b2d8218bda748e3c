// Cost of the collector with many live objects: one frame's slice of an
// incremental collection of generations 0..3 (budgeted, 100 microseconds by
// default), through marking, sweeping, promotion and compaction, and a
// forced full collection.
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_ObjectTable.h"
#include "runtime/objects/GCObjectContainer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{
constexpr int32_t kStructsPerArray = 1000;

// count live objects: arrays of structs, the arrays held by a root
// container of the oldest generation, as the game's global objects are.
class LiveObjects
{
public:
    explicit LiveObjects(int32_t count)
    {
        GC_SetCurrentGeneration(4);
        m_root = new GCObjectContainer();
        GC_AddRoot(m_root);
        GC_SetCurrentGeneration(0);
        m_savedRoot = g_pGCRootContainer;
        g_pGCRootContainer = m_root;
        for (int32_t made = 0; made < count; made += kStructsPerArray + 1)
        {
            RefDynamicArrayOfRValue* array = Array_New();
            array->GrowTo(kStructsPerArray - 1);
            for (int32_t i = 0; i < kStructsPerArray; ++i)
            {
                RValue holder = {};
                array->ElementAt(i)->pObj = RValue_NewStruct(&holder);
                array->ElementAt(i)->kind = VALUE_OBJECT;
                GC_WriteBarrier(array, array->ElementAt(i)->pObj);
            }
            GC_AddToRootContainer(array);
            m_arrays.push_back(array);
        }
        GC_CollectAll();
    }

    ~LiveObjects()
    {
        for (RefDynamicArrayOfRValue* array : m_arrays)
        {
            GC_RemoveFromRootContainer(array);
            array->DecRef();
        }
        g_pGCRootContainer = m_savedRoot;
        GC_CollectAll();
    }
    LiveObjects(const LiveObjects&) = delete;
    LiveObjects& operator=(const LiveObjects&) = delete;

private:
    GCObjectContainer* m_root;
    GCObjectContainer* m_savedRoot;
    std::vector<RefDynamicArrayOfRValue*> m_arrays;
};

// Every slice counts, the ones that sweep, promote and compact included:
// the p99 and the maximum are what a frame may have to give the collector.
// Wall time includes what the machine takes away; CPU time (the thread's
// own) is the collector's work. The ratio is the CPU p99 over 150 us.
// On a virtual machine whose host is loaded, a thread's CPU clock also runs
// while the host has taken its processor away: each slice is followed by a
// spin of the budget's length, timed the same way, whose percentiles
// (spin_*) show what the machine adds to any piece of work that long.
double ThreadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void ReportPercentiles(benchmark::State& state, const char* prefix, std::vector<double>& slices)
{
    std::sort(slices.begin(), slices.end());
    const auto at = [&slices](double fraction) {
        return slices.empty() ? 0.0 : slices[static_cast<size_t>(fraction * static_cast<double>(slices.size() - 1))];
    };
    const std::string p = prefix;
    state.counters[p + "p50_us"] = at(0.5);
    state.counters[p + "p99_us"] = at(0.99);
    state.counters[p + "max_us"] = slices.empty() ? 0.0 : slices.back();
}

void BM_GCFrameSlice(benchmark::State& state)
{
    LiveObjects live(static_cast<int32_t>(state.range(0)));
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> spin;
    int64_t cycles = 0;
    for (auto _ : state)
    {
        if (g_GC.cycleInProgress == 0)
            g_GC.generationsToCollect = 3;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMicros();
        GC_Collect(-1);
        cpu.push_back(ThreadCpuMicros() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (g_GC.cycleInProgress == 0)
            ++cycles;
        const double spinStart = ThreadCpuMicros();
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(g_GC.targetTime);
        while (std::chrono::steady_clock::now() < until)
        {
        }
        spin.push_back(ThreadCpuMicros() - spinStart);
    }
    state.counters["budget_us"] = static_cast<double>(g_GC.targetTime);
    state.counters["slices_per_cycle"] =
        cycles > 0 ? static_cast<double>(wall.size()) / static_cast<double>(cycles) : 0.0;
    ReportPercentiles(state, "slice_", wall);
    ReportPercentiles(state, "cpu_", cpu);
    ReportPercentiles(state, "spin_", spin);
    state.counters["ratio"] = state.counters["cpu_p99_us"] / 150.0;
}
BENCHMARK(BM_GCFrameSlice)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_GCFullCollection(benchmark::State& state)
{
    LiveObjects live(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        GC_CollectAll();
    state.counters["objects"] = static_cast<double>(g_GCObjectTable.count);
}
BENCHMARK(BM_GCFullCollection)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
