/*
 * Runs the runner's start-up in two ways: as a child process judged by its output and exit code,
 * and inside the test process, where the globals are inspected after loading and after release.
 * The child tests write a sample game into a temporary folder, start the executable there and read
 * its output until it exits. A complete start-up is measured against one ordered trace, and a
 * failing one by a text that must appear and a later stage that must not. The in-process test
 * resets the shared settings and process state before each turn, then initialises, starts, shuts
 * down and frees, in that order.
 */
#include "base/console/Console.h"
#include "base/gamedata/GameData_File.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/threads/Thread.h"
#include "base/window/MainWindowState.h"
#include "runner/startup/Startup.h"
#include "runner/gamedata/Runner_Form.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleGameFile.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/gamedata/GameDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The start-up trace of a game that loads, in the order the lines must come.
const std::vector<std::string> kStartupTrace = {
    "Create Error Form\n",
    "*     Tallow Games Runner v2023.4(0)[r113]    *\n",
    "RunnerLoadGame: ",
    "Get Resolution\n",
    "InitTSLFunctions\n",
    "Fini\n",
    "Create Window\n",
    "Init Graphics\n",
    "GR_D3D_Init()\n",
    "Background_InitTextures()\n",
    "Sprite_InitTextures()\n",
    "IO Init\n",
    "Process Messages\n",
    "Splash!\n",
    "Start Frame\n",
    "Part Create Textures\n",
    "Debug Init Remote Interface\n",
    "VM Init\n",
    "Create Load Form\n",
    "Do The Work\n",
    "LoadGameData()\n",
    "Variable_Global_Init()\n",
    "PrepareGame()\n",
    "Audio_Init()\n",
    "Game_Prepare()\n",
    "Script_Prepare() \n",
    "TimeLine_Prepare() \n",
    "Object_Prepare() \n",
    "Room_Prepare() \n",
    "Finished PrepareGame() \n",
    "Run_Start\n",
    "Entering main loop.\n",
};

// Each line must appear in the output after the one before it.
void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines)
{
    // Each search starts just past the previous match: a five-character line found at 10 moves the
    // next search to 15. Other output between the lines is allowed, and a line that comes too
    // early counts as missing. A failed ASSERT leaves only this function, so the caller's later
    // checks still run.
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n--- output:\n" << output;
        at = found + line.size();
    }
}

// ---- the executable ----

// The trace with the wallpaper link's line after "VM Init".
std::vector<std::string> WallpaperTrace()
{
    // Works on a copy, so the plain trace stays unchanged for the other case. The insertion point
    // is one past the "VM Init" entry, which therefore has to stay in the list.
    std::vector<std::string> trace = kStartupTrace;
    const auto vmInit = std::find(trace.begin(), trace.end(), "VM Init\n");
    trace.insert(vmInit + 1, "Wallpaper Network\n");
    return trace;
}

TEST(StartupExecutable, HeadlessRunLogsTheStartupInOrderAndExitsZero)
{
    const struct
    {
        bool wallpaper;
        std::vector<std::string> trace;
    } cases[] = {{false, kStartupTrace}, {true, WallpaperTrace()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallpaper ? "wallpaper" : "plain");
        ScopedTempDir work;
        std::vector<std::string> args = {RunnerExecutablePath(), "-headless", "-game", WriteSampleGame(work),
                                         "-debugoutput", "trace.log"};
        if (c.wallpaper)
            args.push_back("-wallpaper");
        // The child starts in the temporary folder, so a relative name such as trace.log does not
        // land in the folder the tests run from.
        const ChildProcess child = SpawnChild(args, work.Path().string());
        ASSERT_GT(child.pid, 0);
        std::string output;
        EXPECT_EQ(WaitForExit(child, output), 0) << output;
        ExpectInOrder(output, c.trace);
        // ExpectInOrder ignores extra lines, so only this comparison shows that a plain run does
        // not print the wallpaper line.
        EXPECT_EQ(output.find("Wallpaper Network") != std::string::npos, c.wallpaper);
        EXPECT_EQ(output.find("Failed"), std::string::npos) << output;
    }
}

TEST(StartupExecutable, WindowedRunEntersTheMainLoopAndEndsWithExitCodeZeroOnSigterm)
{
    ScopedTempDir work;
    const std::string game = WriteSampleGame(work);
    const ChildProcess child = SpawnChild({RunnerExecutablePath(), "-game", game}, work.Path().string());
    ASSERT_GT(child.pid, 0);
    std::string output;
    // The signal must wait for this line; sent earlier it would interrupt the start-up and say
    // nothing about leaving the main loop.
    ASSERT_TRUE(WaitForOutput(child.output, "Entering main loop.\n", output)) << output;
    // SIGTERM's default action would kill the process without an exit code of its own, so the zero
    // below means that the runner ended by itself after the signal.
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(child, output), 0) << output;
}

// A save killed midway leaves its temporary file behind; the next start-up
// deletes it, but not one whose process still runs: another runner of the
// game may be filling it.
TEST(StartupExecutable, StartupDeletesTheTemporaryFilesOfSavesWhoseProcessIsGone)
{
    // Forking a child that ends at once gives a process id that did exist and no longer does,
    // which is more dependable than an invented number.
    const pid_t gone = fork();
    // _exit skips the exit handlers and stream buffers that the child inherited from the test
    // process, so no test output is written twice.
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child remains as a zombie whose id still counts as
    // existing, and its files could pass for those of a running process.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    // The test's own process lives throughout the run, so its id stands for another runner that is
    // still saving.
    const std::string alive = std::to_string(getpid());

    ScopedTempDir work;
    const fs::path area = work.Path() / "data" / "Brawl";
    // With a finished process 4321 the first name is slot.sav.~4321-0. The second lies two folders
    // deeper, so the clean-up has to descend into subfolders.
    const std::vector<fs::path> stale = {area / ("slot.sav.~" + dead + "-0"),
                                         area / "slots" / "two" / ("keys.ini.~" + dead + "-17")};
    // One near miss each: a live process, a plain save, a suffix that is not a process id, and a
    // dead process's name with more text behind it.
    const std::vector<fs::path> kept = {area / ("slot.sav.~" + alive + "-3"), area / "slot.sav",
                                        area / "slot.sav.~backup", area / ("slot.sav.~" + dead + "-0.old")};
    for (const std::vector<fs::path>* files : {&stale, &kept})
        for (const fs::path& file : *files) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "bytes";
        }

    // XDG_DATA_HOME places the runner's save area under the temporary folder, where the files
    // above were written, and keeps the run away from the user's real saves.
    const ChildProcess child = SpawnChild({RunnerExecutablePath(), "-headless", "-game", WriteSampleGame(work)},
                                          work.Path().string(), {{"XDG_DATA_HOME", (work.Path() / "data").string()}});
    ASSERT_GT(child.pid, 0);
    std::string output;
    EXPECT_EQ(WaitForExit(child, output), 0) << output;
    for (const fs::path& file : stale)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;
}

// One start-up that must fail. The expected text shows the reason, and the absent text names a
// later stage that must not have been reached.
struct FailureCase
{
    const char* name;
    std::vector<std::string> arguments; // "GAME" stands for a loadable game file, "BROKEN" for a damaged one
    const char* videoDriver;
    const char* expectedText;           // null: only the exit code is checked
    // Set in every case, because it is passed to find without the null check that expectedText
    // gets.
    const char* absentText;             // must not be printed
};

TEST(StartupExecutable, FailedStartupEndsWithExitCodeOne)
{
    const FailureCase cases[] = {
        {"missing game file",
         {"-game", "nowhere/missing.win"},
         "offscreen",
         "Unable to find game!!: ",
         "Create Window"},
        {"missing game file, headless",
         {"-headless", "-game", "missing.win"},
         "offscreen",
         "Unable to find game!!: ",
         "Create Window"},
        {"no game file known, headless", {"-headless"}, "offscreen", nullptr, "Create Window"},
        {"window cannot be created",
         {"-game", "GAME"},
         "no-such-video-driver",
         "not available. Unset SDL_VIDEODRIVER",
         "IO Init"},
        {"unknown chunk", {"-headless", "-game", "BROKEN"}, "offscreen", "Failed to load the game\n", "PrepareGame()"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir work;
        const std::string game = WriteSampleGame(work);
        // Starts from the sample game that loads elsewhere, so the added chunk is the only
        // difference that can make loading fail.
        gamedata::GameDataWriter broken = gamedata::SampleGame();
        broken.AddChunk("ZZZZ").U32(0);
        const std::string brokenPath = work / "broken.win";
        ASSERT_TRUE(broken.WriteFile(brokenPath));

        std::vector<std::string> args = {RunnerExecutablePath(), "-debugoutput", "trace.log"};
        for (const std::string& a : c.arguments)
            args.push_back(a == "GAME" ? game : a == "BROKEN" ? brokenPath : a);
        // SDL reads its video driver from this variable: offscreen needs no display, while a name
        // that SDL does not know makes the window case fail before "IO Init".
        const ChildProcess child = SpawnChild(args, work.Path().string(), {{"SDL_VIDEODRIVER", c.videoDriver}});
        ASSERT_GT(child.pid, 0);
        std::string output;
        EXPECT_EQ(WaitForExit(child, output), 1) << output;
        if (c.expectedText != nullptr) {
            EXPECT_NE(output.find(c.expectedText), std::string::npos) << output;
        }
        EXPECT_EQ(output.find(c.absentText), std::string::npos) << output;
    }
}

// ---- in process: two turns load and free the same game ----

TEST(StartupTurn, EachTurnLoadsTheGameAndFreeAllReleasesIt)
{
    ScopedTempDir work;
    const std::string game = WriteSampleGame(work);
    // The second turn repeats the load in the same process, so state left over from the first
    // would show up here.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        // The globals outlive a turn, so they are put back by hand. Clearing running first makes
        // the later check for 1 prove that the start-up set it.
        g_RunnerSettings = RunnerSettings{};
        g_RunnerSettings.gameFile = game;
        g_RunnerProcess.running = 0;
        g_RunnerProcess.exitCode = 0;
        RunnerProcess_SetMainThread();

        testing::internal::CaptureStdout();
        ASSERT_TRUE(InitRunner());
        Runner_Startup();
        const std::string output = testing::internal::GetCapturedStdout();

        EXPECT_EQ(g_RunnerProcess.running, 1) << output;
        EXPECT_EQ(g_RunnerProcess.exitCode, 0);
        EXPECT_NE(g_GameData.image, nullptr);
        EXPECT_NE(g_MainWindow.handle, nullptr);
        // The slot index must be valid before it is used to read the thread-local value. The
        // marker is the plain number 1 stored as a pointer, not an address to follow.
        ASSERT_GE(g_MainThreadMarkerSlot, 0);
        EXPECT_EQ(ThreadLocal_GetValue(g_MainThreadMarkerSlot), reinterpret_cast<void*>(1));

        // The main loop is not entered here, so the test clears running itself before shutting
        // down. Shutdown comes before FreeAll, and the checks that the image and window are gone
        // follow both.
        g_RunnerProcess.running = 0;
        Runner_Shutdown();
        Runner_FreeAll();
        EXPECT_EQ(g_GameData.image, nullptr);
        EXPECT_EQ(g_MainWindow.handle, nullptr);
        EXPECT_EQ(g_MainWindow.windowDestroyed, 1);
    }
}

} // namespace
