// Decoding a 512 x 512 texture page: the packed "fioq" stream against PNG
// through libpng. A synthetic page with runs, small colour steps and literals
// stands in for a real atlas. Bytes processed are the output pixels.
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "graphics/textures/ImagePacked.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int kSide = 512;

// A "fioq" page: each row a literal start colour, steps of +1 red, and a run.
std::vector<uint8_t> PackedPage()
{
    std::vector<uint8_t> page = {'f', 'i', 'o', 'q', kSide & 0xFF, kSide >> 8, kSide & 0xFF, kSide >> 8, 0, 0, 0, 0};
    for (int y = 0; y < kSide; ++y)
    {
        page.insert(page.end(), {0xFE, uint8_t(y), uint8_t(y * 3), uint8_t(y * 7)});
        for (int x = 1; x < kSide / 2; ++x)
            page.push_back(0xB6); // 10 11 01 10: red -1, green +1, blue -2
        page.insert(page.end(), {0x60, uint8_t(kSide / 2 - 33)});
    }
    return page;
}

std::vector<uint8_t> PNGPage()
{
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i / 4) % 251 + (i % 4) * 40);
    uint64_t size = 0;
    uint8_t* file = PNG_Encode(pixels.data(), kSide, kSide, &size);
    std::vector<uint8_t> out(file, file + size);
    MemoryManager::Free(file);
    return out;
}

void BM_PackedDecode(benchmark::State& state)
{
    const std::vector<uint8_t> page = PackedPage();
    for (auto _ : state)
    {
        int w = 0, h = 0;
        uint8_t* pixels = PackedImage_Decode(page.data(), uint32_t(page.size()), &w, &h);
        benchmark::DoNotOptimize(pixels);
        MemoryManager::Free(pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_PackedDecode);

void BM_PNGDecode(benchmark::State& state)
{
    const std::vector<uint8_t> page = PNGPage();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        int w = 0, h = 0;
        benchmark::DoNotOptimize(
            PNG_DecodeInto(page.data(), uint32_t(page.size()), pixels.data(), pixels.size(), &w, &h, false));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_PNGDecode);

} // namespace
