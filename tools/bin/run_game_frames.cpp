// Runs a game file for a number of unpaced frames with a fixed seed through
// the runner's test interface, optionally driven by a test script, writing
// the drawn frame as PNG files and printing chosen instances' variables:
//   run_game_frames GAME FRAMES [-seed N] [-script FILE] [-png FRAME PREFIX]...
//                   [-dump FRAME]... [-object INDEX]... [-var NAME]...
// The script (commands in runner/run/TestScript.h, described in
// tools/demogame/README.md) runs after the start-up; its steps count toward
// FRAMES, and the run goes on after it until FRAMES frames ran. The game's
// own code is bound to the file as the game's entry binds it.
#include "base/test/TestHooks.h"
#include "game/Module/GameCode_FillDescriptor.h"
#include "runner/layerhooks/LayerHooks.h"
#include "runner/scripts/Script_Binding.h"
#include "tools/cli/ToolUsage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kUsage = "usage: run_game_frames GAME FRAMES [-seed N] [-script FILE] [-png FRAME PREFIX]... "
                               "[-dump FRAME]... [-object INDEX]... [-var NAME]...\n";

bool ReadFile(const char* path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc >= 3, kUsage, exitCode))
        return exitCode;
    Script_SetGameDescriptor(GameCode_FillDescriptor);
    TestRunPlan plan;
    plan.gameFile = argv[1];
    plan.frames = std::atoi(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "-seed") == 0 && more) {
            plan.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "-script") == 0 && more) {
            if (!ReadFile(argv[++i], plan.script)) {
                std::fprintf(stderr, "run_game_frames: cannot read the script %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "-png") == 0 && i + 2 < argc) {
            const int32_t frame = std::atoi(argv[i + 1]);
            plan.pictures.push_back({frame, argv[i + 2]});
            i += 2;
        } else if (std::strcmp(argv[i], "-dump") == 0 && more) {
            plan.dumpFrames.push_back(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "-object") == 0 && more) {
            plan.dumpObjects.push_back(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "-var") == 0 && more) {
            plan.dumpVariables.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr, "run_game_frames: unknown argument %s\n%s", argv[i], kUsage);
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
    if (!run.error.empty()) {
        std::fprintf(stderr, "run_game_frames: %s\n", run.error.c_str());
        return 1;
    }
    return 0;
}
