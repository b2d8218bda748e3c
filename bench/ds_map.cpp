// ds_map add and find with string keys against std::unordered_map; times are
// per operation. The map never rehashes (its iteration order is bucket
// order, which saved texts follow), so the default 256 buckets give long
// chains at 100,000 keys; the Sized runs pass a bucket count of one per key,
// as ds_map_create (n) allows.
#include "runtime/code/RValue.h"
#include "runtime/datastructures/Support_DsMap.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Owned string values "key0" .. "key<n-1>".
class KeyValues
{
public:
    explicit KeyValues(int64_t n)
    {
        for (int64_t i = 0; i < n; ++i)
        {
            texts.push_back("key" + std::to_string(i));
            RValue v;
            v.flags = 0;
            RValue_InitString(&v, texts.back().c_str());
            values.push_back(v);
        }
    }
    ~KeyValues()
    {
        for (RValue& v : values)
            RValue_Destroy(&v);
    }
    KeyValues(const KeyValues&) = delete;
    KeyValues& operator=(const KeyValues&) = delete;

    std::vector<std::string> texts;
    std::vector<RValue> values;
};

RValue Number(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}

int32_t Buckets(const benchmark::State& state)
{
    return state.range(1) != 0 ? static_cast<int32_t>(state.range(0)) : DS_MAP_DEFAULT_BUCKETS;
}

void BM_DsMapAdd(benchmark::State& state)
{
    const KeyValues keys(state.range(0));
    const RValue one = Number(1);
    for (auto _ : state)
    {
        CDS_Map map(Buckets(state));
        for (const RValue& k : keys.values)
            map.Add(&k, &one);
        benchmark::DoNotOptimize(map.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DsMapFind(benchmark::State& state)
{
    const KeyValues keys(state.range(0));
    const RValue one = Number(1);
    CDS_Map map(Buckets(state));
    for (const RValue& k : keys.values)
        map.Add(&k, &one);
    for (auto _ : state)
        for (const RValue& k : keys.values)
            benchmark::DoNotOptimize(map.Find(&k));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedMapAdd(benchmark::State& state)
{
    const KeyValues keys(state.range(0));
    for (auto _ : state)
    {
        std::unordered_map<std::string, double> map;
        for (const std::string& k : keys.texts)
            map.emplace(k, 1.0);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedMapFind(benchmark::State& state)
{
    const KeyValues keys(state.range(0));
    std::unordered_map<std::string, double> map;
    for (const std::string& k : keys.texts)
        map.emplace(k, 1.0);
    for (auto _ : state)
        for (const std::string& k : keys.texts)
            benchmark::DoNotOptimize(map.find(k));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

// Arguments: key count, sized (1: one bucket per key).
BENCHMARK(BM_DsMapAdd)->Args({1000, 0})->Args({100000, 0})->Args({1000, 1})->Args({100000, 1});
BENCHMARK(BM_DsMapFind)->Args({1000, 0})->Args({100000, 0})->Args({1000, 1})->Args({100000, 1});
BENCHMARK(BM_UnorderedMapAdd)->Arg(1000)->Arg(100000);
BENCHMARK(BM_UnorderedMapFind)->Arg(1000)->Arg(100000);
