// Start-up to the first frame and peak memory of a minimal game: the runner
// playing a game of one instance whose Draw event ends the game, beside
// LÖVE 11.4 (Debian package love, used only as the yardstick) running a
// program whose love.draw quits, in alternating rounds of one run. Each run
// is timed on the wall clock from the fork to the end of the process (the
// same clock on both sides); its peak resident memory is the one wait4
// reports. The ratios are the runner's medians over LÖVE's.
#include "tools/bytecode/BytecodeGameText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{

constexpr int kRounds = 9;

constexpr const char* kGame = ".game Startup\n"
                              ".object o_end\n"
                              ".instance o_end 0 0\n"
                              ".event o_end draw\n"
                              "call.i game_end #0\npopz.v\nexit.i\n";
constexpr const char* kLoveProgram = "function love.draw()\n  love.event.quit()\nend\n";

struct RunCost
{
    double seconds = -1; // negative when the program did not end with 0
    double mebibytes = 0;
};

// Runs the program headless, its output dropped.
RunCost RunProgram(std::vector<std::string> argv)
{
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return {};
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A folder of its own under /tmp with the game data file and LÖVE's program.
class Programs
{
public:
    Programs()
    {
        char path[] = "/tmp/bench_startup_XXXXXX";
        if (mkdtemp(path) != nullptr)
            m_folder = path;
    }
    ~Programs()
    {
        std::remove(Game().c_str());
        std::remove((m_folder + "/main.lua").c_str());
        rmdir(m_folder.c_str());
    }
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;

    // The error of writing them; empty when both are there.
    std::string Write() const
    {
        if (m_folder.empty())
            return "no folder under /tmp";
        std::string error;
        const ListingGame game = Bytecode_ReadGameText(kGame, error);
        if (!error.empty())
            return error;
        error = Bytecode_WriteGame(game, Game());
        std::ofstream((m_folder + "/main.lua").c_str()) << kLoveProgram;
        return error;
    }
    std::string Game() const { return m_folder + "/startup.win"; }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

void BM_StartupAgainstLove(benchmark::State& state)
{
    const Programs programs;
    if (const std::string error = programs.Write(); !error.empty()) {
        state.SkipWithError(("the minimal game was not written: " + error).c_str());
        return;
    }
    std::vector<double> runnerSeconds, loveSeconds, runnerMemory, loveMemory;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            const RunCost runner = RunProgram({RUNNER_PROGRAM, "-game", programs.Game()});
            const RunCost love = RunProgram({"love", programs.Folder()});
            if (runner.seconds < 0 || love.seconds < 0) {
                state.SkipWithError(runner.seconds < 0 ? "the runner did not end the minimal game with 0"
                                                       : "love did not run (apt-get install love)");
                return;
            }
            runnerSeconds.push_back(runner.seconds);
            loveSeconds.push_back(love.seconds);
            runnerMemory.push_back(runner.mebibytes);
            loveMemory.push_back(love.mebibytes);
        }
    state.counters["runner_ms"] = Median(runnerSeconds) * 1000;
    state.counters["love_ms"] = Median(loveSeconds) * 1000;
    state.counters["time_ratio"] = Median(runnerSeconds) / Median(loveSeconds);
    state.counters["runner_MiB"] = Median(runnerMemory);
    state.counters["love_MiB"] = Median(loveMemory);
    state.counters["memory_ratio"] = Median(runnerMemory) / Median(loveMemory);
}

} // namespace

BENCHMARK(BM_StartupAgainstLove)->Iterations(1)->Unit(benchmark::kMillisecond);
