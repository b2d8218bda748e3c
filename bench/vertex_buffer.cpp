// Script vertex submission per frame: 10,000 vertices of position and
// colour written through the vertex builtins (the validating writers, then
// the fast ones of release mode), ended and submitted into the batch, CPU
// side only (no device: the flush drops the batch). The limit is a plain C++
// loop writing the same vertices into an array and copying them out once.
// Allocations inside the timed frames are counted: the steady frame makes
// none.
#include "bench/AllocationCount.h"
#include "bench/PairedTiming.h"
#include "graphics/backend/Builtins_GpuGroups.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/VertexBufferTable.h"
#include "graphics/backend/VertexBuilders_Select.h"
#include "graphics/backend/VertexFormat.h"
#include "runtime/registry/Code_Function.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr int kVertices = 10000;

TSLBuiltinFunction Builtin(const char* name)
{
    int32_t id = -1;
    Function_Find(name, id);
    const char* found = nullptr;
    TSLBuiltinFunction function = nullptr;
    int32_t count = 0;
    Function_GetEntry(id, found, function, count);
    return function;
}

RValue Number(double d)
{
    RValue v{};
    RValue_FromReal(&v, d);
    return v;
}

struct PlainVertex
{
    float x, y;
    uint32_t colour;
};

void WritePlain(std::vector<PlainVertex>& vertices, std::vector<PlainVertex>& batch)
{
    for (int i = 0; i < kVertices; ++i)
        vertices[static_cast<size_t>(i)] = {static_cast<float>(i % 640), static_cast<float>(i / 640), 0xFFFFFFFF};
    std::memcpy(batch.data(), vertices.data(), vertices.size() * sizeof(PlainVertex));
    benchmark::DoNotOptimize(batch.data());
    benchmark::ClobberMemory();
}

void SubmitAgainstPlain(benchmark::State& state, bool checked)
{
    Function_Clear();
    Builtins_RegisterVertexFormats();
    Builtins_RegisterVertexBuffers();
    VertexBuilders_Select(checked);
    RenderStateManager::Reset();
    VertexFormat_Begin();
    VertexFormat_AddElement(VET_FLOAT2, VEU_POSITION);
    VertexFormat_AddElement(VET_COLOUR, VEU_COLOUR);
    const int32_t format = VertexFormat_End();
    const int32_t buffer = VertexBuffer_Create(kVertexBufferDefaultSize);

    const TSLBuiltinFunction begin = Builtin("vertex_begin"), end = Builtin("vertex_end");
    const TSLBuiltinFunction position = Builtin("vertex_position"), colour = Builtin("vertex_argb");
    const TSLBuiltinFunction submit = Builtin("vertex_submit");
    RValue result{};
    RValue args[5] = {Number(buffer), Number(format), Number(-1), Number(0), Number(0)};
    const auto frame = [&] {
        args[1] = Number(format);
        begin(result, nullptr, nullptr, 2, args);
        for (int i = 0; i < kVertices; ++i)
        {
            args[1] = Number(i % 640), args[2] = Number(i / 640);
            position(result, nullptr, nullptr, 3, args);
            args[1] = Number(4294967295.0);
            colour(result, nullptr, nullptr, 2, args);
        }
        end(result, nullptr, nullptr, 1, args);
        args[1] = Number(PRIM_POINTLIST), args[2] = Number(-1);
        submit(result, nullptr, nullptr, 3, args);
        Graphics::Flush();
        Graphics_EndFrameBatchStats();
    };
    frame(); // grows the buffer and the batch once

    std::vector<PlainVertex> vertices(kVertices), batch(kVertices);
    PairedTiming timing;
    for (auto _ : state)
    {
        timing.Baseline([&] { WritePlain(vertices, batch); });
        timing.Subject([&] {
            AllocationScope counting;
            frame();
        });
    }
    timing.Report(state, "plain", checked ? "validating" : "fast", kVertices);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount_Take()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    VertexBuffer_Delete(buffer);
    VertexFormat_Delete(format);
    VertexBuilders_Select(true);
    Function_Clear();
}

void BM_VertexSubmitValidating(benchmark::State& state)
{
    SubmitAgainstPlain(state, true);
}
BENCHMARK(BM_VertexSubmitValidating)->Unit(benchmark::kMicrosecond);

void BM_VertexSubmitFast(benchmark::State& state)
{
    SubmitAgainstPlain(state, false);
}
BENCHMARK(BM_VertexSubmitFast)->Unit(benchmark::kMicrosecond);
} // namespace
