// One tick of the time-source tree with many active sources that do not
// fire this tick (the steady case), beside the plain-C++ limit: advancing
// the same number of counters in an array. Both report items per second,
// one item being one source or counter.
#include "runner/run/Run_TimeSources.h"
#include "runner/run/TimeSource.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_Object.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void Nothing(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}

void BM_TimeSourceTick(benchmark::State& state)
{
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    RValue callback{};
    RValue_InitUnset(&callback);
    callback.pObj = JS_NewBuiltinFunction(Nothing, 0, false);
    callback.kind = VALUE_OBJECT;
    CTimeSource* root = TimeSource_Root(TIME_SOURCE_ROOT_GAME);
    for (int64_t i = 0; i < state.range(0); ++i)
        TimeSource_CreateConfigurable(root, 1e12, TIME_SOURCE_SECONDS, &callback, nullptr, -1, 1)->Start();
    for (auto _ : state)
        TimeSources_Tick(16666);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    TimeSource_Destroy(root, true);
}
BENCHMARK(BM_TimeSourceTick)->Arg(100)->Arg(10000);

void BM_PlainCounters(benchmark::State& state)
{
    std::vector<int64_t> elapsed(static_cast<size_t>(state.range(0)));
    std::vector<int64_t> period(elapsed.size(), int64_t{1} << 60);
    int64_t fired = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < elapsed.size(); ++i)
        {
            elapsed[i] += 16666;
            fired += elapsed[i] >= period[i];
        }
        benchmark::DoNotOptimize(fired);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainCounters)->Arg(100)->Arg(10000);

} // namespace
