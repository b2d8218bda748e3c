// The frame's wait in the real runner: a game whose room is empty runs at 60
// steps a second on the offscreen driver for 4 s, through the runner's own
// start-up and main loop in this process, with the sleep margin its options
// file gives (the argument, in milliseconds: 1 is what the runner's timer
// resolution leaves of the default, 10 the default itself; the margin in
// force while the frames ran is reported and must be the one written). Reported: the
// main thread's CPU use (the budget is 5% of a core: cpu_of_budget below 1
// keeps it), the whole process's, the rasteriser's threads included (its
// budget is 15% of a core: process_of_budget) and how late frames start against the 1/60 s interval, mean and
// worst. The limit ("plain") is a plain C++ loop that sleeps until each
// 1/60 s deadline with std::this_thread::sleep_until; the ratios compare the
// lateness.
//
// The floor ("chain"): the same frame drawn with plain OpenGL calls on the
// same driver and window size, one sleep to each deadline: the application
// surface cleared, copied into the screen texture, that drawn to the window,
// swapped. On a software rasteriser most of the main thread's CPU is this
// chain's flushes and waits (each sampled target finishes its scene), so the
// runner's own share is cpu_over_chain.
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/time/FrameTiming.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "runner/process/ProcessEntry.h"
#include "runtime/registry/Run_NewRoom.h"
#include "tools/bytecode/BytecodeGame.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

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
constexpr double kProcessBudgetPercent = 15.0;

int64_t ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

int64_t ProcessCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

int64_t MonotonicUs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The application surface's and the back buffer's sizes in the runner's run.
struct FrameSizes
{
    int32_t surfaceWidth = 0, surfaceHeight = 0;
    int32_t windowWidth = 0, windowHeight = 0;
};

struct Pacing
{
    double cpuPercent = 0.0;
    double processCpuPercent = 0.0;
    double meanLateUs = 0.0;
    double worstLateUs = 0.0;
    int frames = 0;
    int32_t sleepMarginMs = -1;
    FrameSizes sizes;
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
    int64_t processCpuStart = 0;
    int64_t processCpuEnd = 0;
    int32_t sleepMarginMs = -1;
    FrameSizes sizes;
};
RunnerRun* s_run = nullptr;

int MeasuredFrame()
{
    RunnerRun& run = *s_run;
    const int rate = run.real.frame();
    if (++run.frames == kWarmUpFrames)
    {
        run.cpuStart = ThreadCpuUs();
        run.processCpuStart = ProcessCpuUs();
        run.sleepMarginMs = g_SleepMargin;
        run.sizes = {g_AppSurface.width, g_AppSurface.height, g_GraphicsDisplay.backBufferWidth,
                     g_GraphicsDisplay.backBufferHeight};
    }
    if (run.frames < kWarmUpFrames)
        return rate;
    run.starts.push_back(g_FrameTiming.frameStart);
    if (run.starts.back() - run.starts.front() >= kMeasuredUs)
    {
        run.cpuEnd = ThreadCpuUs();
        run.processCpuEnd = ProcessCpuUs();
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
    p.processCpuPercent =
        Summarise(run.starts, run.processCpuEnd - run.processCpuStart, run.starts.back() - run.starts.front())
            .cpuPercent;
    p.sleepMarginMs = run.sleepMarginMs;
    p.sizes = run.sizes;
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

void AttachShader(GLuint program, GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader); // freed with the program
}

struct ChainTarget
{
    GLuint texture = 0, framebuffer = 0;
};

ChainTarget MakeTarget(int32_t width, int32_t height)
{
    ChainTarget t;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    return t;
}

// Clears the bound target and copies `source` over all of it, the vertices
// written afresh each time as the runner's batches are.
void CopyInto(GLuint framebuffer, int32_t width, int32_t height, GLuint source)
{
    static const float quad[] = {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1.0f};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, source);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

Pacing RunPlainChain(const FrameSizes& sizes)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {};
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("chain", 0, 0, sizes.windowWidth, sizes.windowHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    Pacing p;
    if (context)
    {
        SDL_GL_SetSwapInterval(0);
        const GLuint program = glCreateProgram();
        AttachShader(program, GL_VERTEX_SHADER,
                     "#version 330\n"
                     "layout(location = 0) in vec2 a;\n"
                     "out vec2 uv;\n"
                     "void main() { uv = a * 0.5 + 0.5; gl_Position = vec4(a, 0, 1); }\n");
        AttachShader(program, GL_FRAGMENT_SHADER,
                     "#version 330\n"
                     "in vec2 uv;\n"
                     "uniform sampler2D t;\n"
                     "out vec4 o;\n"
                     "void main() { o = texture(t, uv); }\n");
        glLinkProgram(program);
        glUseProgram(program);
        GLuint vao = 0, vertices = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, 8 * sizeof(float), nullptr, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        const ChainTarget surface = MakeTarget(sizes.surfaceWidth, sizes.surfaceHeight);
        const ChainTarget screen = MakeTarget(sizes.windowWidth, sizes.windowHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        const auto frame = [&]
        {
            glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
            glViewport(0, 0, sizes.surfaceWidth, sizes.surfaceHeight);
            glClear(GL_COLOR_BUFFER_BIT);
            CopyInto(screen.framebuffer, sizes.windowWidth, sizes.windowHeight, surface.texture);
            CopyInto(0, sizes.windowWidth, sizes.windowHeight, screen.texture);
            SDL_GL_SwapWindow(window);
            SDL_Event event;
            while (SDL_PollEvent(&event))
            {
            }
        };
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        std::vector<int64_t> starts;
        const int64_t cpuStart = ThreadCpuUs();
        auto next = std::chrono::steady_clock::now();
        const auto interval = std::chrono::nanoseconds(static_cast<int64_t>(kIntervalUs * 1000.0));
        do
        {
            frame();
            next += interval;
            std::this_thread::sleep_until(next);
            starts.push_back(MonotonicUs());
        } while (starts.back() - starts.front() < kMeasuredUs);
        p = Summarise(starts, ThreadCpuUs() - cpuStart, starts.back() - starts.front());
        const GLuint textures[] = {surface.texture, screen.texture};
        const GLuint framebuffers[] = {surface.framebuffer, screen.framebuffer};
        glDeleteTextures(2, textures);
        glDeleteFramebuffers(2, framebuffers);
        glDeleteBuffers(1, &vertices);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return p;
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
    Pacing runner, plain, chain;
    for (auto _ : state)
    {
        runner = RunEmptyRoom(game);
        plain = RunPlainLoop();
        chain = RunPlainChain(runner.sizes);
    }
    std::filesystem::remove_all(folder);
    if (runner.sleepMarginMs != state.range(0))
        state.SkipWithError("the options file's sleep margin was not in force");
    if (chain.frames == 0)
        state.SkipWithError("the plain OpenGL chain could not open its window");
    state.counters["sleep_margin_ms"] = runner.sleepMarginMs;
    state.counters["frames"] = runner.frames;
    state.counters["cpu_percent"] = runner.cpuPercent;
    state.counters["cpu_of_budget"] = runner.cpuPercent / kCpuBudgetPercent;
    state.counters["process_cpu_percent"] = runner.processCpuPercent;
    state.counters["process_of_budget"] = runner.processCpuPercent / kProcessBudgetPercent;
    state.counters["mean_late_us"] = runner.meanLateUs;
    state.counters["worst_late_us"] = runner.worstLateUs;
    state.counters["plain_cpu_percent"] = plain.cpuPercent;
    state.counters["plain_mean_late_us"] = plain.meanLateUs;
    state.counters["plain_worst_late_us"] = plain.worstLateUs;
    state.counters["chain_cpu_percent"] = chain.cpuPercent;
    state.counters["cpu_over_chain"] = chain.cpuPercent > 0.0 ? runner.cpuPercent / chain.cpuPercent : 0.0;
    state.counters["window_width"] = runner.sizes.windowWidth;
    state.counters["window_height"] = runner.sizes.windowHeight;
    state.counters["mean_late_ratio"] = plain.meanLateUs != 0.0 ? runner.meanLateUs / plain.meanLateUs : 0.0;
    state.counters["worst_late_ratio"] = plain.worstLateUs != 0.0 ? runner.worstLateUs / plain.worstLateUs : 0.0;
}
BENCHMARK(BM_EmptyRoomFrameWait)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
