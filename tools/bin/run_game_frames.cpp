// Runs a game file for a number of unpaced frames with a fixed seed through
// the runner's test interface, optionally driven by a test script, writing
// the drawn frame as PNG files and printing chosen instances' variables:
//   run_game_frames GAME FRAMES [-seed N] [-script FILE] [-png FRAME PREFIX]...
//                   [-dump FRAME]... [-object INDEX]... [-var NAME]...
// (kUsage explains each.) The script (commands in runner/run/TestScript.h, described in
// tools/demogame/README.md) runs after the start-up; its steps count toward
// FRAMES, and the run goes on after it until FRAMES frames ran. The game's
// own code is bound to the file as the game's entry binds it.
#include "base/test/TestHooks.h"
#include "game/Module/GameCode_FillDescriptor.h"
#include "runner/layerhooks/LayerHooks.h"
#include "runner/scripts/Script_Binding.h"
#include "tools/cli/ToolUsage.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kUsage =
    "usage: run_game_frames GAME FRAMES [-seed N] [-script FILE] [-png FRAME PREFIX]... [-dump FRAME]...\n"
    "                       [-object INDEX]... [-var NAME]...\n"
    "Runs the game data file GAME for FRAMES frames (1 or more), unpaced, then prints\n"
    "\"frames RUN room ROOM\": the frames that ran (fewer when the game ended) and the\n"
    "room index after the last. Frames count from 1, the game's first step.\n"
    "  -seed N            the random seed (default 0), so that runs repeat\n"
    "  -script FILE       drive the game with a test script of key presses, room changes\n"
    "                     and variable reads (tools/demogame/README.md); its steps count\n"
    "                     toward FRAMES\n"
    "  -png FRAME PREFIX  write the picture drawn in frame FRAME to PREFIXFRAME.png\n"
    "  -dump FRAME        print the chosen instances' variables after frame FRAME, one\n"
    "                     line each: \"FRAME ID OBJECT NAME=VALUE...\" (\"?\" for unset)\n"
    "  -object INDEX      choose the instances of the object INDEX (its place among the\n"
    "                     game's objects, from 0)\n"
    "  -var NAME          print the variable NAME of each chosen instance\n"
    "Ends with 0, 1 when the game does not start or the script fails, 2 on a wrong\n"
    "command line. It draws, so it needs a display: without one (DISPLAY and\n"
    "WAYLAND_DISPLAY unset) set SDL_VIDEODRIVER=offscreen.\n";

constexpr const char* kSeeHelp = "(run_game_frames --help explains the options)\n";

// A whole-number argument; false when the text is not one.
template <typename T>
bool ReadNumber(const char* text, T& value)
{
    const char* end = text + std::strlen(text);
    const auto [at, fault] = std::from_chars(text, end, value);
    return fault == std::errc() && at == end && at != text;
}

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
    if (!ReadNumber(argv[2], plan.frames) || plan.frames < 1) {
        std::fprintf(stderr, "run_game_frames: FRAMES must be a whole number of 1 or more, not %s\n%s", argv[2],
                     kSeeHelp);
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const char* option = argv[i];
        const bool more = i + 1 < argc;
        const auto number = [option](const char* text, auto& value) {
            if (ReadNumber(text, value))
                return true;
            std::fprintf(stderr, "run_game_frames: %s takes a whole number, not %s\n%s", option, text, kSeeHelp);
            return false;
        };
        if (std::strcmp(option, "-seed") == 0 && more) {
            if (!number(argv[++i], plan.seed))
                return 2;
        } else if (std::strcmp(option, "-script") == 0 && more) {
            if (!ReadFile(argv[++i], plan.script)) {
                std::fprintf(stderr, "run_game_frames: cannot read the script %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(option, "-png") == 0 && i + 2 < argc) {
            TestRunPicture& picture = plan.pictures.emplace_back();
            if (!number(argv[++i], picture.frame))
                return 2;
            picture.prefix = argv[++i];
        } else if (std::strcmp(option, "-dump") == 0 && more) {
            if (!number(argv[++i], plan.dumpFrames.emplace_back()))
                return 2;
        } else if (std::strcmp(option, "-object") == 0 && more) {
            if (!number(argv[++i], plan.dumpObjects.emplace_back()))
                return 2;
        } else if (std::strcmp(option, "-var") == 0 && more) {
            plan.dumpVariables.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr, "run_game_frames: unknown argument %s\n%s", option, kSeeHelp);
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
