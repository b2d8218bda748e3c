// The maths that game code calls every step: the direct forms against the
// plain float expression they compute, and a builtin call through the table.
// Each benchmark reports "ratio": its time per call over the plain form's.
#include "library/builtins/Builtins_Library.h"
#include "library/builtins/Math_Geometry.h"
#include "library/builtins/Math_Random.h"
#include "runtime/registry/Code_Function.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace
{
constexpr int kBatch = 1024;

template <typename F>
double NanosecondsPerCall(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    float sink = 0.0f;
    for (int i = 0; i < 64 * kBatch; ++i)
        sink += f(static_cast<float>(i & 1023));
    benchmark::DoNotOptimize(sink);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / (64.0 * kBatch);
}

float PlainLengthdir(float dir)
{
    return 10.0f * std::cos(dir * 3.1415927f / 180.0f);
}

float PlainDirection(float x)
{
    return std::atan2(x - 3.0f, 7.0f - x) * 180.0f / 3.1415927f;
}

// Runs f over the batch per iteration and reports the ratio to plain.
template <typename F, typename P>
void RunAgainst(benchmark::State& state, F&& f, P&& plain)
{
    for (auto _ : state)
    {
        float sink = 0.0f;
        for (int i = 0; i < kBatch; ++i)
            sink += f(static_cast<float>(i));
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["ratio"] = NanosecondsPerCall(f) / NanosecondsPerCall(plain);
}

void BM_LengthdirX(benchmark::State& state)
{
    RunAgainst(state, [](float dir) { return Math_LengthdirX(10.0f, dir); }, PlainLengthdir);
}
BENCHMARK(BM_LengthdirX);

void BM_PointDirection(benchmark::State& state)
{
    RunAgainst(state, [](float x) { return Math_PointDirection(3.0f, x, 7.0f, x); }, PlainDirection);
}
BENCHMARK(BM_PointDirection);

// irandom against the standard library's 64-bit engine and distribution.
void BM_IRandom(benchmark::State& state)
{
    std::mt19937_64 engine(1);
    RunAgainst(state, [](float n) { return static_cast<float>(Math_IRandom(static_cast<int64_t>(n))); },
               [&engine](float n)
               {
                   std::uniform_int_distribution<int64_t> range(0, static_cast<int64_t>(n));
                   return static_cast<float>(range(engine));
               });
}
BENCHMARK(BM_IRandom);

// point_direction as a script calls it: by index, with number arguments.
void BM_PointDirectionBuiltin(benchmark::State& state)
{
    Function_Clear();
    Builtins_RegisterMath();
    int32_t id = -1;
    Function_Find("point_direction", id);
    const TSLBuiltinFunction builtin = g_pBuiltinFunctions[id].function;
    RValue args[4];
    for (RValue& a : args)
        RValue_FromReal(&a, 0.0);
    RValue_FromReal(&args[2], 7.0);
    RValue result{};
    const auto call = [&](float x)
    {
        RValue_FromReal(&args[1], x);
        RValue_FromReal(&args[3], x);
        builtin(result, nullptr, nullptr, 4, args);
        return static_cast<float>(result.real);
    };
    RunAgainst(state, call, PlainDirection);
    Function_Clear();
}
BENCHMARK(BM_PointDirectionBuiltin);
} // namespace
