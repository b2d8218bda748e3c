// Allocation and release through the memory manager against the C heap, for
// pool-sized and heap-sized requests, on one thread and on four. Each run
// allocates a batch and frees it again, so that the free lists see more than
// one element; the two are timed in turn and printed with their ratio.
#include "base/memory/MemoryManager.h"
#include "bench/PairedTiming.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

namespace
{
constexpr int kBatch = 64;

void BM_AllocFree(benchmark::State& state)
{
    MemoryManager::EnablePools();
    const auto size = static_cast<uint64_t>(state.range(0));
    std::array<void*, kBatch> blocks{};
    PairedTiming timing;
    for (auto _ : state)
    {
        timing.Baseline([&] {
            for (void*& block : blocks)
                block = std::malloc(size);
            benchmark::DoNotOptimize(blocks.data());
            for (void* block : blocks)
                std::free(block);
        });
        timing.Subject([&] {
            for (void*& block : blocks)
                block = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
            benchmark::DoNotOptimize(blocks.data());
            for (void* block : blocks)
                MemoryManager::Free(block);
        });
    }
    timing.Report(state, "malloc", "manager", kBatch);
}

void BM_ManagerReAllocGrow(benchmark::State& state)
{
    MemoryManager::EnablePools();
    for (auto _ : state)
    {
        void* p = nullptr;
        for (uint64_t size = 16; size <= 4096; size *= 2)
            MemoryManager::ReAllocInto(&p, size, __FILE__, __LINE__);
        benchmark::DoNotOptimize(p);
        MemoryManager::Free(p);
    }
}

// Pool classes (8, 64, 512, 16384) and heap blocks (513, 4096, 65536).
#define SIZES Arg(8)->Arg(64)->Arg(512)->Arg(513)->Arg(4096)->Arg(16384)->Arg(65536)
BENCHMARK(BM_AllocFree)->SIZES;
BENCHMARK(BM_AllocFree)->SIZES->Threads(4);
BENCHMARK(BM_ManagerReAllocGrow);
} // namespace
