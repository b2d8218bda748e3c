// Runs a game file for a number of unpaced frames with a fixed seed through
// the runner's test interface, writing the drawn frame as PNG files and
// printing chosen instances' variables:
//   run_game_frames GAME FRAMES [-seed N] [-png FRAME PREFIX]...
//                   [-dump FRAME]... [-object INDEX]... [-var NAME]...
#include "runner/Run/TestHooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: run_game_frames GAME FRAMES [-seed N] [-png FRAME PREFIX] [-dump FRAME] "
                             "[-object INDEX] [-var NAME]\n");
        return 2;
    }
    TestRunPlan plan;
    plan.gameFile = argv[1];
    plan.frames = std::atoi(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "-seed") == 0 && more) {
            plan.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "-png") == 0 && i + 2 < argc) {
            plan.pngFrames.push_back(std::atoi(argv[++i]));
            plan.pngPrefix = argv[++i];
        } else if (std::strcmp(argv[i], "-dump") == 0 && more) {
            plan.dumpFrames.push_back(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "-object") == 0 && more) {
            plan.dumpObjects.push_back(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "-var") == 0 && more) {
            plan.dumpVariables.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr, "run_game_frames: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    const TestRunResult run = TestHooks_RunGame(plan);
    if (!run.started) {
        std::fprintf(stderr, "run_game_frames: the game did not start\n");
        return 1;
    }
    std::printf("frames %d room %d\n%s", run.framesRun, run.room, run.dump.c_str());
    for (const std::string& file : run.pngFiles)
        std::printf("wrote %s\n", file.c_str());
    return 0;
}
