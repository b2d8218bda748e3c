// Mask-against-mask tests of two 64 x 64 sprites laid over each other whose
// masks never share a solid pixel (two opposite checkerboards), so every
// test scans the whole overlap. The baseline is the plain-C++ limit of that
// work: one pass over the cells testing the same two bits with integer
// indices. Argument: 0 the default test, 1 the whole-pixel test.
#include "bench/PairedTiming.h"
#include "graphics/sprites/Sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32_t kSize = 64;
constexpr int32_t kStride = kSize / 8;

std::unique_ptr<CSprite> Checkerboard(int32_t parity)
{
    auto s = std::make_unique<CSprite>();
    s->width = s->height = kSize;
    s->frameCount = 1;
    s->bboxRight = s->bboxBottom = kSize - 1;
    std::vector<uint8_t> mask(size_t(kStride) * kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            if ((x + y) % 2 == parity)
                mask[size_t(y) * kStride + size_t(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    s->generatedMasks.push_back(std::move(mask));
    return s;
}

bool PlainScan(const uint8_t* a, const uint8_t* b)
{
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const size_t at = size_t(y) * kStride + size_t(x >> 3);
            const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
            if ((a[at] & bit) != 0 && (b[at] & bit) != 0)
                return true;
        }
    return false;
}

void BM_MaskAgainstMask(benchmark::State& state)
{
    const bool inclusive = state.range(0) != 0;
    const auto a = Checkerboard(0);
    const auto b = Checkerboard(1);
    const float exclusive[4] = {0, 0, kSize, kSize};
    const float whole[4] = {0, 0, kSize - 1, kSize - 1};
    const float* box = inclusive ? whole : exclusive;
    const MaskPlacement pa{0, 0, box, 0, 0, 1, 1, 0};
    const MaskPlacement pb{1, 0, box, 0, 0, 1, 1, 0};
    PairedTiming timing;
    for (auto _ : state)
    {
        timing.Baseline([&] { benchmark::DoNotOptimize(PlainScan(a->GetMask(0), b->GetMask(0))); });
        timing.Subject([&] {
            benchmark::DoNotOptimize(inclusive ? a->PreciseCollisionInclusive(pa, b.get(), pb)
                                               : a->PreciseCollision(pa, b.get(), pb));
        });
    }
    timing.Report(state, "plain_scan", "mask_test", kSize * kSize);
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_MaskAgainstMask)->Arg(0)->Arg(1);
} // namespace
