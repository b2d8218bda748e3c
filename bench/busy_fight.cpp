// The demo game's busy fight (bench/BusyFight.h), played unpaced. Each
// timed frame is one whole frame: the step, the game's scripts, the drawing
// and the present, pixels kept.
// Reported: the process's CPU time per frame (all threads, the
// rasteriser's included); "core_share_at_60hz", the share of one core that
// time takes at 60 frames a second; "cpu_of_budget", that share over the
// budget of 60% of one core (at most 1 holds 60 steps a second within it);
// and "unpaced_steps_per_second", how many frames a second of wall time
// the fight ran at. The software rasteriser runs on one thread
// (LP_NUM_THREADS=0) unless the environment says otherwise.
#include "bench/BusyFight.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace
{

constexpr double kBudgetMs = 0.6 * 1000.0 / 60.0;

void BM_BusyFight(benchmark::State& state)
{
    BusyFight fight;
    std::string why;
    if (!fight.Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    double cpuMs = 0, wallMs = 0, enemies = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double start = ProcessCpuMs();
        const auto wallStart = std::chrono::steady_clock::now();
        if (!fight.Step()) {
            state.SkipWithError("the game ended during the fight");
            return;
        }
        const double spent = ProcessCpuMs() - start;
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        state.SetIterationTime(spent * 1e-3);
        cpuMs += spent;
        ++frames;
        state.PauseTiming();
        enemies += fight.Enemies();
        fight.KeepBusy();
        state.ResumeTiming();
    }
    const double perFrame = cpuMs / static_cast<double>(frames);
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters["core_share_at_60hz"] = perFrame * 60.0 / 1000.0;
    state.counters["cpu_of_budget"] = perFrame / kBudgetMs;
    state.counters["unpaced_steps_per_second"] = 1000.0 * static_cast<double>(frames) / wallMs;
    state.counters["enemies"] = enemies / static_cast<double>(frames);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "(default)"));
}
BENCHMARK(BM_BusyFight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The rasteriser's thread count is read once, when the first context opens.
const bool s_oneRasteriserThread = setenv("LP_NUM_THREADS", "0", 0) == 0;

} // namespace
