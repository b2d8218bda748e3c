// ds_grid region operations against the plain-C++ limit: the same add,
// sum and search over a rectangle of a row-major std::vector<double>.
// Cells per second for each.
#include "runtime/datastructures/Support_DsGrid.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Times region calls on a CDS_Grid and hand-written loops over a flat array of the same side, both
// on the n by n square at the origin. Each benchmark builds its data before the timed loop and
// reports n * n cells per iteration, which makes the rates comparable across sizes. n must not
// exceed kSide, or the plain loops index past their vector.
constexpr int32_t kSide = 256;

RValue Number(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}

// For n = 16 this is 256 cells, for n = 256 it is 65,536.
int64_t Cells(const benchmark::State& state) { return state.range(0) * state.range(0); }

void BM_GridAddRegion(benchmark::State& state)
{
    CDS_Grid grid(kSide, kSide);
    const RValue one = Number(1);
    const auto n = static_cast<int32_t>(state.range(0));
    // The corners are inclusive, hence n - 1. The sums carry over from one iteration to the next.
    for (auto _ : state)
        grid.ApplyRegion(DS_GRID_ADD, 0, 0, n - 1, n - 1, &one);
    state.SetItemsProcessed(state.iterations() * Cells(state));
}

void BM_GridRegionSum(benchmark::State& state)
{
    CDS_Grid grid(kSide, kSide);
    const auto n = static_cast<int32_t>(state.range(0));
    RValue sum = Number(0);
    for (auto _ : state)
    {
        grid.RegionSum(&sum, 0, 0, n - 1, n - 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Cells(state));
}

void BM_GridValueExists(benchmark::State& state)
{
    CDS_Grid grid(kSide, kSide);
    const auto n = static_cast<int32_t>(state.range(0));
    // Nothing here writes 7 to the grid, so no cell set by this benchmark can end the search
    // early.
    const RValue missing = Number(7);
    RValue found = Number(0);
    for (auto _ : state)
    {
        grid.RegionFind(&found, 0, 0, n - 1, n - 1, &missing, DsGridFind::Exists);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * Cells(state));
}

void BM_PlainAddRegion(benchmark::State& state)
{
    std::vector<double> cells(kSide * kSide);
    const auto n = state.range(0);
    for (auto _ : state)
    {
        for (int64_t x = 0; x < n; ++x)
            for (int64_t y = 0; y < n; ++y)
                cells[x + y * kSide] += 1.0;
        // Exposing the pointer keeps the compiler from dropping stores that nothing reads.
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * Cells(state));
}

void BM_PlainRegionSum(benchmark::State& state)
{
    std::vector<double> cells(kSide * kSide);
    const auto n = state.range(0);
    for (auto _ : state)
    {
        double sum = 0;
        // The inner loop walks y, so successive reads lie kSide doubles apart.
        for (int64_t x = 0; x < n; ++x)
            for (int64_t y = 0; y < n; ++y)
                sum += cells[x + y * kSide];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Cells(state));
}
} // namespace

BENCHMARK(BM_GridAddRegion)->Arg(16)->Arg(256);
BENCHMARK(BM_PlainAddRegion)->Arg(16)->Arg(256);
BENCHMARK(BM_GridRegionSum)->Arg(16)->Arg(256);
BENCHMARK(BM_PlainRegionSum)->Arg(16)->Arg(256);
BENCHMARK(BM_GridValueExists)->Arg(16)->Arg(256);
