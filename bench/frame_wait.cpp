// The frame's wait in the real runner: a game whose room is empty runs at 60
// steps a second on the offscreen driver for 4 s, through the runner's own
// start-up and main loop in this process, with the sleep margin its options
// file gives (the argument, in milliseconds: 1 is what the runner's timer
// resolution leaves of the default, 10 the default itself; the margin in
// force while the frames ran is reported and must be the one written). Reported: the
// main thread's CPU use (the budget is 5% of a core: cpu_of_budget below 1
// keeps it) and how late frames start against the 1/60 s interval, mean and
// worst. The limit ("plain") is a plain C++ loop that sleeps until each
// 1/60 s deadline with std::this_thread::sleep_until; the ratios compare the
// lateness.
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/time/FrameTiming.h"
#include "runner/Process/ProcessEntry.h"
#include "runtime/Registry/Run_NewRoom.h"
#include "tools/bytecode/BytecodeGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double kIntervalUs = 1000000.0 / 60.0;
constexpr int64_t kMeasuredUs = 4000000;
constexpr int kWarmUpFrames = 30; // the first presents show the window and pump
constexpr double kCpuBudgetPercent = 5.0;

int64_t ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

int64_t MonotonicUs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct Pacing
{
    double cpuPercent = 0.0;
    double meanLateUs = 0.0;
    double worstLateUs = 0.0;
    int frames = 0;
    int32_t sleepMarginMs = -1;
};

// Lateness of each interval between successive frame starts.
Pacing Summarise(const std::vector<int64_t>& starts, int64_t cpuUs, int64_t wallUs)
{
    Pacing p;
    p.frames = static_cast<int>(starts.size());
    p.cpuPercent = wallUs > 0 ? 100.0 * static_cast<double>(cpuUs) / static_cast<double>(wallUs) : 0.0;
    double total = 0.0;
    for (size_t i = 1; i < starts.size(); ++i)
    {
        const double late = static_cast<double>(starts[i] - starts[i - 1]) - kIntervalUs;
        total += late;
        p.worstLateUs = std::max(p.worstLateUs, late);
    }
    if (starts.size() > 1)
        p.meanLateUs = total / static_cast<double>(starts.size() - 1);
    return p;
}

// The runner's frames, counted and timed from the frame starts it records.
struct RunnerRun
{
    RunnerTurnSteps real;
    std::vector<int64_t> starts;
    int frames = 0;
    int64_t cpuStart = 0;
    int64_t cpuEnd = 0;
    int32_t sleepMarginMs = -1;
};
RunnerRun* s_run = nullptr;

int MeasuredFrame()
{
    RunnerRun& run = *s_run;
    const int rate = run.real.frame();
    if (++run.frames == kWarmUpFrames)
    {
        run.cpuStart = ThreadCpuUs();
        run.sleepMarginMs = g_SleepMargin;
    }
    if (run.frames < kWarmUpFrames)
        return rate;
    run.starts.push_back(g_FrameTiming.frameStart);
    if (run.starts.back() - run.starts.front() >= kMeasuredUs)
    {
        run.cpuEnd = ThreadCpuUs();
        g_RunnerProcess.running = 0;
    }
    return rate;
}

Pacing RunEmptyRoom(const std::string& game)
{
    g_RunnerSettings = RunnerSettings{};
    g_RunnerProcess = RunnerProcess{};
    g_NewRoom = ROOM_CHANGE_NONE;
    RunnerProcess_SetMainThread();
    g_RunnerProcess.commandLine = "brawlmark -game \"" + game + "\"";
    RunnerRun run;
    run.real = Runner_DefaultSteps();
    RunnerTurnSteps steps = run.real;
    steps.frame = MeasuredFrame;
    s_run = &run;
    Runner_RunTurns(steps);
    s_run = nullptr;
    if (run.starts.size() < 2)
        return {};
    Pacing p = Summarise(run.starts, run.cpuEnd - run.cpuStart, run.starts.back() - run.starts.front());
    p.sleepMarginMs = run.sleepMarginMs;
    return p;
}

Pacing RunPlainLoop()
{
    std::vector<int64_t> starts;
    const int64_t cpuStart = ThreadCpuUs();
    auto next = std::chrono::steady_clock::now();
    const auto interval = std::chrono::nanoseconds(static_cast<int64_t>(kIntervalUs * 1000.0));
    do
    {
        next += interval;
        std::this_thread::sleep_until(next);
        starts.push_back(MonotonicUs());
    } while (starts.back() - starts.front() < kMeasuredUs);
    return Summarise(starts, ThreadCpuUs() - cpuStart, starts.back() - starts.front());
}

void BM_EmptyRoomFrameWait(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_frame_wait";
    std::filesystem::create_directories(folder);
    const std::string game = (folder / "empty.win").string();
    ListingGame empty;
    empty.name = "EmptyRoom";
    if (!Bytecode_WriteGame(empty, game).empty())
    {
        state.SkipWithError("cannot write the game");
        return;
    }
    std::ofstream((folder / "options.ini").string()) << "[Windows]\nSleepMargin=" << state.range(0) << "\n";
    Pacing runner, plain;
    for (auto _ : state)
    {
        runner = RunEmptyRoom(game);
        plain = RunPlainLoop();
    }
    std::filesystem::remove_all(folder);
    if (runner.sleepMarginMs != state.range(0))
        state.SkipWithError("the options file's sleep margin was not in force");
    state.counters["sleep_margin_ms"] = runner.sleepMarginMs;
    state.counters["frames"] = runner.frames;
    state.counters["cpu_percent"] = runner.cpuPercent;
    state.counters["cpu_of_budget"] = runner.cpuPercent / kCpuBudgetPercent;
    state.counters["mean_late_us"] = runner.meanLateUs;
    state.counters["worst_late_us"] = runner.worstLateUs;
    state.counters["plain_cpu_percent"] = plain.cpuPercent;
    state.counters["plain_mean_late_us"] = plain.meanLateUs;
    state.counters["plain_worst_late_us"] = plain.worstLateUs;
    state.counters["mean_late_ratio"] = plain.meanLateUs != 0.0 ? runner.meanLateUs / plain.meanLateUs : 0.0;
    state.counters["worst_late_ratio"] = plain.worstLateUs != 0.0 ? runner.worstLateUs / plain.worstLateUs : 0.0;
}
BENCHMARK(BM_EmptyRoomFrameWait)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
