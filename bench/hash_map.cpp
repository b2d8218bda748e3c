// CHashMap insert and find against std::unordered_map, integer and pointer
// keys; times are per operation. Pointer keys are spaced like heap objects of
// the given size (second argument): instances for the general pointer hash,
// script objects for the collector's. SequentialKeys finds consecutive ids
// from 100000 (member and instance ids) against random keys in maps of the
// same size (ratio).
#include "base/containers/HashMap.h"
#include "bench/PairedTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

// Both branches use fixed seeds, so benchmarks run with the same arguments get the same keys in
// the same order, and the two map types are compared on equal input. Random ints are not checked
// for duplicates, so a map may end up with slightly fewer than n entries; pointer keys are all
// distinct.
template <typename Key>
std::vector<Key> Keys(const benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<Key> keys(n);
    if constexpr (std::is_same_v<Key, int>) {
        std::mt19937 rng(1);
        for (int& k : keys)
            k = static_cast<int>(rng());
    } else {
        // The keys point into this block, so it is static to outlive the call. The next call for
        // pointers reassigns it and may move it, so a set of keys is good only until then. Nothing
        // here reads through them. With n = 64 and a stride of 256 the block has 16384 bytes and
        // the keys sit at offsets 0, 256 and so on up to 16128.
        static std::vector<char> block;
        const auto stride = static_cast<size_t>(state.range(1));
        block.assign(n * stride, 0);
        for (size_t i = 0; i < n; ++i)
            keys[i] = block.data() + i * stride;
        // Shuffled so that inserts and finds do not simply walk memory in address order.
        std::shuffle(keys.begin(), keys.end(), std::mt19937(2));
    }
    return keys;
}

template <typename Key, typename KeyHash>
void BM_CHashMapInsert(benchmark::State& state)
{
    const auto keys = Keys<Key>(state);
    for (auto _ : state) {
        // The map is built and destroyed inside the timed loop, so each insert carries its share
        // of construction, any growth and teardown.
        CHashMap<Key, int, KeyHash> map(8);
        for (const Key& k : keys)
            map.Insert(k, 1);
        benchmark::DoNotOptimize(map.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Key>
void BM_StdMapInsert(benchmark::State& state)
{
    const auto keys = Keys<Key>(state);
    for (auto _ : state) {
        // There is no reserve call, so rehashing while the map fills is part of the time.
        std::unordered_map<Key, int> map;
        for (const Key& k : keys)
            map[k] = 1;
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Key, typename KeyHash>
void BM_CHashMapFind(benchmark::State& state)
{
    const auto keys = Keys<Key>(state);
    // Filled before the loop, so only lookups are timed, and every lookup is a hit.
    CHashMap<Key, int, KeyHash> map(8);
    for (const Key& k : keys)
        map.Insert(k, 1);
    for (auto _ : state) {
        for (const Key& k : keys)
            benchmark::DoNotOptimize(map.Find(k));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Key>
void BM_StdMapFind(benchmark::State& state)
{
    const auto keys = Keys<Key>(state);
    std::unordered_map<Key, int> map;
    for (const Key& k : keys)
        map[k] = 1;
    for (auto _ : state) {
        for (const Key& k : keys)
            benchmark::DoNotOptimize(map.find(k));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both maps get the same number of inserts and share one lookup routine, so the keys are the only
// difference. For n = 512 the regular ids run from 100000 to 100511.
void BM_SequentialKeysFind(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    std::vector<int> random(static_cast<size_t>(n));
    std::vector<int> regular(static_cast<size_t>(n));
    std::mt19937 rng(3);
    for (int i = 0; i < n; ++i) {
        random[static_cast<size_t>(i)] = static_cast<int>(rng());
        regular[static_cast<size_t>(i)] = 100000 + i;
    }
    CHashMap<int, int> randomMap(8);
    CHashMap<int, int> regularMap(8);
    for (int i = 0; i < n; ++i) {
        randomMap.Insert(random[static_cast<size_t>(i)], i);
        regularMap.Insert(regular[static_cast<size_t>(i)], i);
    }
    const auto findAll = [](const CHashMap<int, int>& map, const std::vector<int>& keys) {
        for (int k : keys)
            benchmark::DoNotOptimize(map.Find(k));
    };
    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] { findAll(randomMap, random); });
        timing.Subject([&] { findAll(regularMap, regular); });
    }
    timing.Report(state, "random", "sequential_ids", n);
}
BENCHMARK(BM_SequentialKeysFind)->Arg(512)->Arg(4096)->Arg(32768);

void IntSizes(benchmark::internal::Benchmark* b)
{
    // Gives 64, 512, 4096 and 32768 keys.
    b->RangeMultiplier(8)->Range(64, 32768);
}

void PointerSizes(benchmark::internal::Benchmark* b)
{
    // Six runs, with the count first and the stride second, as Keys reads them. The largest block
    // is 4096 * 576 = 2359296 bytes.
    for (int64_t stride : {256, 576})
        for (int64_t n : {64, 512, 4096})
            b->Args({n, stride});
}

void ObjectSizes(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {64, 512, 4096})
        b->Args({n, 64});
}

BENCHMARK_TEMPLATE(BM_CHashMapInsert, int, HashIntKey)->Apply(IntSizes);
BENCHMARK_TEMPLATE(BM_StdMapInsert, int)->Apply(IntSizes);
BENCHMARK_TEMPLATE(BM_CHashMapFind, int, HashIntKey)->Apply(IntSizes);
BENCHMARK_TEMPLATE(BM_StdMapFind, int)->Apply(IntSizes);
BENCHMARK_TEMPLATE(BM_CHashMapInsert, void*, HashPointerKey)->Apply(PointerSizes);
BENCHMARK_TEMPLATE(BM_StdMapInsert, void*)->Apply(PointerSizes);
BENCHMARK_TEMPLATE(BM_CHashMapFind, void*, HashPointerKey)->Apply(PointerSizes);
BENCHMARK_TEMPLATE(BM_StdMapFind, void*)->Apply(PointerSizes);
BENCHMARK_TEMPLATE(BM_CHashMapInsert, void*, HashObjectPointerKey)->Apply(ObjectSizes);
BENCHMARK_TEMPLATE(BM_CHashMapFind, void*, HashObjectPointerKey)->Apply(ObjectSizes);

} // namespace
