// Cost of setting up the same 2D view on a camera again (the cache hit that
// full-window and whole-room drawing take every frame) against rebuilding
// its matrices each time, and against the plain limit: copying the six
// matrices and five numbers that a hit copies.
#include "graphics/camera/CCamera.h"
#include "graphics/camera/Camera_View2D.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void BM_SetupView2DCached(benchmark::State& state)
{
    CCamera camera;
    CCamera_SetupView2D(0, 0, 1280, 720, 0, &camera);
    for (auto _ : state) {
        CCamera_SetupView2D(0, 0, 1280, 720, 0, &camera);
        benchmark::DoNotOptimize(camera.m_viewProjection[0]);
    }
}
BENCHMARK(BM_SetupView2DCached);

void BM_RebuildEveryTime(benchmark::State& state)
{
    CCamera camera;
    camera.m_viewWidth = 1280;
    camera.m_viewHeight = 720;
    for (auto _ : state) {
        camera.BuildOrthoView(640, 360);
        camera.Apply();
        benchmark::DoNotOptimize(camera.m_viewProjection[0]);
    }
}
BENCHMARK(BM_RebuildEveryTime);

void BM_PlainCopy(benchmark::State& state)
{
    static float source[6][16];
    static float target[6][16];
    static float numbers[2][5];
    for (auto _ : state) {
        std::memcpy(target, source, sizeof target);
        std::memcpy(numbers[1], numbers[0], sizeof numbers[0]);
        benchmark::DoNotOptimize(target[0][0]);
        benchmark::DoNotOptimize(numbers[1][0]);
    }
}
BENCHMARK(BM_PlainCopy);

} // namespace
