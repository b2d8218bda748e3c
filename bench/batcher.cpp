// Sprites per second through the vertex batcher: 10,000 textured quads from
// one texture page per frame, CPU side only (no device: the flush drops the
// batch instead of uploading it).
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
struct SpriteVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

void EmitSprite(TextureRecord* page, float x, float y)
{
    auto* v = static_cast<SpriteVertex*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, page, 24, 6));
    const float x1 = x + 32, y1 = y + 32;
    v[0] = {0.0f, 0.0f, 0xFFFFFFFF, x, y, 0};
    v[1] = {0.125f, 0.0f, 0xFFFFFFFF, x1, y, 0};
    v[2] = {0.0f, 0.125f, 0xFFFFFFFF, x, y1, 0};
    v[3] = v[1];
    v[4] = {0.125f, 0.125f, 0xFFFFFFFF, x1, y1, 0};
    v[5] = v[2];
}

void BM_BatcherSprites(benchmark::State& state)
{
    constexpr int kSprites = 10000;
    RenderStateManager::Reset();
    TextureRecord* page = Graphics::CreateTexture(256, 256, 0, 0, kTextureFormatRGBA8);
    Graphics::Flush();
    for (auto _ : state)
    {
        for (int i = 0; i < kSprites; ++i)
            EmitSprite(page, static_cast<float>(i % 40) * 32, static_cast<float>(i / 40 % 23) * 32);
        Graphics::Flush();
        Graphics_EndFrameBatchStats();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    Graphics::FreeTexture(page);
}
BENCHMARK(BM_BatcherSprites)->Unit(benchmark::kMicrosecond);
} // namespace
