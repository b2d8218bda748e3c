/*
 * Tests the runner's life from start to exit, both inside this process and as a child program. In
 * process, StartProcess resets the shared globals and Runner_RunTurns is driven with a table of
 * steps: recording fakes for the order of calls, or the default steps with one or two replaced to
 * end a real window. The executable tests launch the built runner in a temporary folder and judge
 * it by exit code, printed text and files left behind. The remaining tests call the "@" file
 * renaming and the message pump directly.
 */
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/window/MainWindowState.h"
#include "base/window/ProcessMessages.h"
#include "host/window/HostMessages.h"
#include "runner/startup/CommandLine.h"
#include "runner/startup/Startup.h"
#include "runner/process/AtRenames.h"
#include "runner/process/ProcessEntry.h"
#include "runner/run/Run_Main.h"
#include "runtime/registry/GameState.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleGameFile.h"
#include "tests/support/ScopedTempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- restart loop with recorded steps ----

std::vector<std::string> s_calls;
// FakeFrame counts this down before testing it, so 1 ends the game on the first frame. A start
// value of 0 would step to -1 and miss the end, which is why tests passing 0 supply their own
// frame step.
int s_framesUntilEnd = 0;
bool s_initSucceeds = true;

// The message queue outlives a test, and a quit left in it would end the next test's run early.
// The empty body relies on the peek taking each message off the queue.
void DrainMessages()
{
    HostMessage message;
    while (HostMessage_Peek(message)) {
    }
}

bool FakeInit()
{
    s_calls.push_back("init");
    return s_initSucceeds;
}
// Sets the running flag that StartProcess cleared; the frame loop depends on it, and FakeFrame
// clears it again.
void FakeStartup()
{
    s_calls.push_back("startup");
    g_RunnerProcess.running = 1;
}
// Exit code 7 differs from both the 0 of a normal end and the 1 of a failed start, so a test that
// sees 7 knows it came from here.
int FakeFrame()
{
    s_calls.push_back("frame");
    if (--s_framesUntilEnd == 0) {
        g_RunnerProcess.running = 0;
        g_RunnerProcess.exitCode = 7;
    }
    return 60;
}
void FakePump() { s_calls.push_back("pump"); }
void FakeEndGame() { s_calls.push_back("endgame"); }
void FakeShutdown() { s_calls.push_back("shutdown"); }
void FakeFreeAll() { s_calls.push_back("freeall"); }
// Calls the real Runner_PrepareRelaunch after recording the step, so the exit-target test runs the
// real preparation of a second turn even with fake steps around it.
void FakeRelaunch()
{
    s_calls.push_back("relaunch");
    Runner_PrepareRelaunch();
}

// The functions are matched to the members of RunnerTurnSteps by position, so this order must
// follow the order of declaration there.
constexpr RunnerTurnSteps kFakeSteps{FakeInit, FakeStartup, FakeFrame, FakePump,
                                     FakeEndGame, FakeShutdown, FakeFreeAll, FakeRelaunch};

// The order matters: old messages go first, and the command line is stored only after
// g_RunnerProcess has been replaced, since that assignment would wipe it. s_initSucceeds goes back
// to true because one test turns it off.
void StartProcess(const char* commandLine, int frames)
{
    DrainMessages();
    g_RunnerSettings = RunnerSettings{};
    g_RunnerProcess = RunnerProcess{};
    RunnerProcess_SetMainThread();
    g_RunnerProcess.commandLine = commandLine;
    s_calls.clear();
    s_framesUntilEnd = frames;
    s_initSucceeds = true;
}

TEST(EntryProcess, TurnRunsFramesUntilTheGameEndsAndReturnsItsExitCode)
{
    StartProcess("brawlmark", 2);
    EXPECT_EQ(Runner_RunTurns(kFakeSteps), 7);
    // The countdown goes 2, 1, 0. The frame that ends the game is still followed by its pump, and
    // endgame comes once the loop is over.
    const std::vector<std::string> expected = {"init", "startup", "frame", "pump", "frame", "pump",
                                               "endgame", "shutdown", "freeall", "relaunch"};
    EXPECT_EQ(s_calls, expected);
    DrainMessages();
}

TEST(EntryProcess, HeadlessRunsNoFrameButStillShutsDown)
{
    StartProcess("brawlmark -headless", 5);
    EXPECT_EQ(Runner_RunTurns(kFakeSteps), 0);
    // FakeStartup sets the running flag, yet no frame is run and endgame is skipped as well. The
    // five frames asked for are never counted, and the exit code stays 0.
    const std::vector<std::string> expected = {"init", "startup", "shutdown", "freeall", "relaunch"};
    EXPECT_EQ(s_calls, expected);
    DrainMessages();
}

// The texts a turn's initialisation made go when the turn ends, whether or
// not the process goes on with another turn.
TEST(EntryProcess, TurnEndFreesTheCaptionTexts)
{
    StartProcess("brawlmark", 1);
    // FakeInit creates no texts, so the game state is prepared here before the turn.
    Variable_GameState_Reset();
    EXPECT_EQ(Runner_RunTurns(kFakeSteps), 7);
    EXPECT_EQ(g_GameState.captionScore, nullptr);
    EXPECT_EQ(g_GameState.captionLives, nullptr);
    EXPECT_EQ(g_GameState.captionHealth, nullptr);
    DrainMessages();
}

TEST(EntryProcess, FailedInitialisationEndsWithExitCodeOne)
{
    StartProcess("brawlmark", 1);
    s_initSucceeds = false;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Runner_RunTurns(kFakeSteps), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to initialise the runner"), std::string::npos);
    // A failed initialisation stops at once: neither shutdown, freeall nor relaunch may follow, as
    // nothing was started.
    EXPECT_EQ(s_calls, std::vector<std::string>{"init"});
}

TEST(EntryProcess, ExitTargetRunsASecondTurnOnThatFile)
{
    StartProcess("brawlmark -game first.win -exit \"/tmp/next game.win\"", 1);
    int turns = 0;
    // A function cannot be defined inside another function, so a static member of a local struct
    // serves as the step.
    struct Counter
    {
        static bool Init()
        {
            s_calls.push_back("init:" + g_RunnerSettings.gameFile);
            // Needed on each turn: the first turn leaves the countdown at 0, and without a new
            // start value the second turn would count below zero and go on running.
            s_framesUntilEnd = 1;
            return true;
        }
    };
    RunnerTurnSteps steps = kFakeSteps;
    steps.initRunner = Counter::Init;
    EXPECT_EQ(Runner_RunTurns(steps), 7);
    // Searching backwards from position 0 can match only at the start, so this counts the calls
    // that begin with "init:".
    for (const std::string& call : s_calls)
        turns += call.rfind("init:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(turns, 2);
    // A relative game name is made absolute against the current folder, whereas the exit target
    // below was already absolute and keeps its form.
    EXPECT_EQ(s_calls.front(), "init:" + (fs::current_path() / "first.win").string());
    EXPECT_NE(std::find(s_calls.begin(), s_calls.end(), "init:/tmp/next game.win"), s_calls.end());
    // The second turn's command line is built from the exit target alone, with quotes for the
    // space in its path. The target is empty afterwards, so there is no third turn.
    EXPECT_EQ(g_RunnerProcess.commandLine, "-game \"/tmp/next game.win\"");
    EXPECT_TRUE(g_RunnerSettings.exitTarget.empty());
    DrainMessages();
}

// ---- the real window, ended by quit and close events ----

int s_frames = 0;
Uint32 s_pushType = SDL_QUIT;

// Leaves the running flag alone and only queues an SDL event on the third frame, so the loop can
// end solely through the pump. The test for equality queues the event once, and a final count of 3
// proves that no further frame followed it.
int FrameThatEndsTheGame()
{
    if (++s_frames == 3) {
        SDL_Event event{};
        event.type = s_pushType;
        // A close event has to name its window; a plain quit event belongs to no window.
        if (s_pushType == SDL_WINDOWEVENT) {
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = SDL_GetWindowID(HostWindow_Sdl(g_MainWindow.handle));
        }
        SDL_PushEvent(&event);
    }
    return 60;
}

// Uses the default steps apart from the frame, so a real window is made and taken down. Afterwards
// the handle must be null and the window marked destroyed, whichever of the two events ended the
// run.
void RunWindowUntil(Uint32 eventType)
{
    ScopedTempDir work;
    const std::string commandLine = "brawlmark -game \"" + WriteSampleGame(work) + "\"";
    StartProcess(commandLine.c_str(), 0);
    s_frames = 0;
    s_pushType = eventType;
    RunnerTurnSteps steps = Runner_DefaultSteps();
    steps.frame = FrameThatEndsTheGame;
    EXPECT_EQ(Runner_RunTurns(steps), 0);
    EXPECT_EQ(s_frames, 3);
    EXPECT_EQ(g_RunnerProcess.quitReceived, 1);
    EXPECT_EQ(g_MainWindow.handle, nullptr);
    EXPECT_EQ(g_MainWindow.windowDestroyed, 1);
}

// Counts frames; a run that goes on past a few frames is ended so that a
// test fails instead of hanging.
int CountedFrame()
{
    if (++s_frames >= 5)
        g_RunnerProcess.running = 0;
    return 60;
}

// A quit that the start-up's own pumps take (here the first one, before the
// window exists).
void QuitThenStartup()
{
    HostMessage_PostQuit();
    Runner_Startup();
}

TEST(EntryProcess, AQuitDuringStartUpEndsTheRunBeforeAnyFrame)
{
    ScopedTempDir work;
    const std::string commandLine = "brawlmark -game \"" + WriteSampleGame(work) + "\"";
    StartProcess(commandLine.c_str(), 0);
    s_frames = 0;
    RunnerTurnSteps steps = Runner_DefaultSteps();
    steps.startup = QuitThenStartup;
    steps.frame = CountedFrame;
    EXPECT_EQ(Runner_RunTurns(steps), 0);
    EXPECT_EQ(s_frames, 0);
    EXPECT_EQ(g_RunnerProcess.quitReceived, 1);
}

// The first game is closed by the user; the game named by -exit still runs
// (the quit that ended the first turn is not the second turn's).
int s_turn = 0;
// One count for each turn, found with s_turn - 1 because s_turn is raised before the first frame.
// The array has room for the two turns of the test that uses it.
int s_framesInTurn[2] = {};

bool InitCountingTurns()
{
    ++s_turn;
    return InitRunner();
}

int FrameThatClosesTheWindow()
{
    int& frames = s_framesInTurn[s_turn - 1];
    // The quit is posted once, on the second frame. The limit of five below only stops a run in
    // which that quit was lost.
    if (++frames == 2)
        HostMessage_PostQuit();
    if (frames >= 5)
        g_RunnerProcess.running = 0;
    return 60;
}

TEST(EntryProcess, QuittingTheFirstGameStillRunsTheExitTarget)
{
    ScopedTempDir work;
    const std::string game = WriteSampleGame(work);
    const std::string commandLine = "brawlmark -game \"" + game + "\" -exit \"" + game + "\"";
    StartProcess(commandLine.c_str(), 0);
    s_turn = 0;
    s_framesInTurn[0] = s_framesInTurn[1] = 0;
    RunnerTurnSteps steps = Runner_DefaultSteps();
    steps.initRunner = InitCountingTurns;
    steps.frame = FrameThatClosesTheWindow;
    EXPECT_EQ(Runner_RunTurns(steps), 0);
    EXPECT_EQ(s_turn, 2);
    EXPECT_EQ(s_framesInTurn[0], 2);
    // Had the first turn's quit leaked into this turn, it would have ended before its second
    // frame.
    EXPECT_EQ(s_framesInTurn[1], 2);
}

TEST(EntryProcess, WindowRunsUntilAQuitEvent)
{
    RunWindowUntil(SDL_QUIT);
}

TEST(EntryProcess, ClosingTheWindowEndsTheLoop)
{
    RunWindowUntil(SDL_WINDOWEVENT);
}

// ---- the executable ----

TEST(EntryExecutable, HeadlessRunUnpacksOnlyBesideTheGameFile)
{
    ScopedTempDir work;
    fs::create_directory(work.Path() / "game");
    // Its name has the form that gets unpacked, but it lies in the starting folder and not beside
    // the game, so it must stay untouched. The file written next has the same form in the game's
    // folder and becomes maps/one/map.
    std::ofstream(work / "notes@draft") << "user";
    std::ofstream(work / "game/maps@one@map") << "m";
    ScopedTempDir gameDir;
    const std::string game = WriteSampleGame(gameDir);
    // This is a plain rename, which works only while both temporary folders are on the same file
    // system.
    fs::rename(game, work / "game/game.win");
    const ChildProcess child =
        SpawnChild({RunnerExecutablePath(), "-headless", "-game", "game/game.win"}, work.Path().string());
    ASSERT_GT(child.pid, 0);
    std::string output;
    EXPECT_EQ(WaitForExit(child, output), 0) << output;
    EXPECT_TRUE(fs::is_regular_file(work.Path() / "game/maps/one/map"));
    // The user's own files in the starting folder stay as they are.
    EXPECT_TRUE(fs::is_regular_file(work.Path() / "notes@draft"));
    EXPECT_FALSE(fs::exists(work.Path() / "notes"));
}

// A copy of the runner alone in a folder: no data.win beside it, whatever
// the build folder holds.
std::string LoneRunnerCopy(const ScopedTempDir& dir)
{
    const std::string copy = dir / "brawlmark";
    fs::copy_file(RunnerExecutablePath(), copy);
    return copy;
}

TEST(EntryExecutable, BadCommandLinesSayWhatWentWrongAndExitWithOne)
{
    struct BadCase
    {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> expected;
    };
    const std::string usage = "Usage: brawlmark -game FILE";
    const std::string noGame = "No game data file: none was given with -game";
    // The order of the expected texts is not checked, only that each one occurs. Several cases
    // expect more than one: a mistyped option is reported, and the missing game and the usage line
    // are told as well.
    std::vector<BadCase> cases = {
        {"no argument", {}, {noGame, usage}},
        {"game without a value", {"-game"}, {"Option -game needs a value", noGame, usage}},
        {"typo and no game", {"-headles"}, {"Unknown option -headles (ignored)", noGame, usage}},
        {"missing file", {"-game", "missing.win"}, {"Unable to find game!!: ", "missing.win (No such file or directory)"}},
        {"path through a file", {"-game", "plain/x.win"}, {"Unable to find game!!: ", "(Not a directory)"}},
    };
    ScopedTempDir work;
    const std::string runner = LoneRunnerCopy(work);
    // An ordinary file used as if it were a folder: opening plain/x.win then fails with "Not a
    // directory" rather than "No such file".
    std::ofstream(work / "plain") << "not a folder";
    std::ofstream(work / "locked.win") << "no access";
    chmod((work / "locked.win").c_str(), 0);
    // Permissions do not bind the superuser.
    if (geteuid() != 0)
        cases.push_back({"unreadable file", {"-game", "locked.win"}, {"locked.win (Permission denied)"}});
    // The name could be unpacked into keep/me, so its survival shows that a start without a usable
    // game renames nothing in the folder.
    std::ofstream(work / "keep@me") << "user";
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {runner};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        const ChildProcess child = SpawnChild(args, work.Path().string());
        ASSERT_GT(child.pid, 0);
        std::string output;
        EXPECT_EQ(WaitForExit(child, output), 1) << output;
        for (const std::string& text : c.expected)
            EXPECT_NE(output.find(text), std::string::npos) << text << "\n--- output:\n" << output;
        EXPECT_EQ(output.find("Create Window"), std::string::npos) << output;
    }
    EXPECT_TRUE(fs::is_regular_file(work.Path() / "keep@me"));
}

TEST(EntryExecutable, HelpAndVersionPrintTheirTextsAndExitWithZero)
{
    struct TextCase
    {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // The third row puts --help after a game file that does not exist: help must win before the
    // file is looked for.
    const std::vector<TextCase> cases = {
        {{"--help"}, "Usage: brawlmark -game FILE"},
        {{"-h"}, "Usage: brawlmark -game FILE"},
        {{"-game", "missing.win", "--help"}, "Usage: brawlmark -game FILE"},
        {{"--version"}, "Tallow Games Runner v2023.4(0)[r113]"},
    };
    ScopedTempDir work;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::vector<std::string> args = {RunnerExecutablePath()};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        const ChildProcess child = SpawnChild(args, work.Path().string());
        ASSERT_GT(child.pid, 0);
        std::string output;
        EXPECT_EQ(WaitForExit(child, output), 0) << output;
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
        // Nothing of a start: no game looked for, no window.
        EXPECT_EQ(output.find("Unable to find game"), std::string::npos) << output;
        EXPECT_EQ(output.find("Create Window"), std::string::npos) << output;
    }
    // The working folder started empty and must end so, which rules out logs or dumps left by a
    // run that only prints text.
    EXPECT_TRUE(fs::is_empty(work.Path()));
}

TEST(EntryExecutable, DamagedGameFileIsReportedOnceWithItsName)
{
    ScopedTempDir work;
    const std::string game = WriteSampleGame(work);
    fs::resize_file(game, 200); // the container's length no longer matches
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        std::vector<std::string> args = {RunnerExecutablePath(), "-game", game};
        if (headless)
            args.push_back("-headless");
        const ChildProcess child = SpawnChild(args, work.Path().string());
        ASSERT_GT(child.pid, 0);
        std::string output;
        EXPECT_EQ(WaitForExit(child, output), 1) << output;
        // Ends with the shortened size of 200, so the message must report the length found on
        // disk.
        const std::string report = "Game data is damaged: Error attempting to load wad file with unexpected size 200";
        const size_t first = output.find(report);
        // An assertion rather than an expectation, because the search for a second report below
        // starts just after this position.
        ASSERT_NE(first, std::string::npos) << output;
        EXPECT_EQ(output.find(report, first + 1), std::string::npos) << output;
        EXPECT_NE(output.find("(file " + game + ")"), std::string::npos) << output;
        // A load failure, not a script error of an unknown object.
        EXPECT_EQ(output.find("for object"), std::string::npos) << output;
    }
}

TEST(EntryExecutable, CtrlCDuringStartUpEndsTheRunWithCodeZero)
{
    ScopedTempDir work;
    const std::string game = WriteSampleGame(work);
    // 10 ms after launch the runner is still loading; 40 ms after, it may be
    // making its window or already in the main loop.
    for (const int delayMs : {10, 40}) {
        SCOPED_TRACE(delayMs);
        // Held blocked across the start of the program: a signal sent while
        // the system still loads libraries reaches the runner's handler.
        const ChildProcess child =
            SpawnChild({RunnerExecutablePath(), "-game", game}, work.Path().string(),
                       {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, ChildOptions{{SIGINT}, ""});
        ASSERT_GT(child.pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child.pid, SIGINT);
        std::string output;
        // The exit code must be 0 at both delays, so the signal has to end in an orderly exit. The
        // ten-second bound turns a runner that ignores it into a failure instead of a hang.
        EXPECT_EQ(WaitForExitWithin(child, std::chrono::seconds(10), output), 0) << output;
    }
}

// A file that cannot be opened reads as empty, so the searches in it fail and report the missing
// text.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(EntryExecutable, GameFilesThatCannotBeLoadedAreExplainedOnStandardError)
{
    ScopedTempDir work;
    const std::string sample = WriteSampleGame(work);
    std::string image = ReadWhole(sample);
    std::ofstream(work / "empty.win");
    std::ofstream(work / "random.win") << std::string(5000, '\x5a') << "no chunks here";
    // Taken before the image is altered below, so the missing end is the only damage. The 300
    // bytes kept here are the number the message must name.
    std::ofstream(work / "cut.win") << image.substr(0, 300);
    // A container of no chunks at all.
    std::ofstream(work / "noheader.win") << std::string("FORM\0\0\0\0", 8);
    // The chunk after the header gets a tag no reader knows.
    const auto byte = [&image](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(image[at])); };
    // Skips the container's tag and length (8 bytes), the first chunk's tag and length (8 more)
    // and the first chunk's content, whose length stands in bytes 12 to 15, lowest byte first.
    // With bytes 132, 0, 0, 0 the second chunk would start at 148.
    const size_t second = 8 + 8 + (byte(12) | byte(13) << 8 | byte(14) << 16 | byte(15) << 24);
    // Four bytes replace four, so the recorded lengths stay true and the tag is the only thing
    // wrong.
    image.replace(second, 4, "ZZZZ");
    std::ofstream(work / "unknown.win") << image;
    // The older layout's sample names three rooms in its order and holds none.
    ASSERT_TRUE(gamedata::SampleGame(false).WriteFile(work / "norooms.win"));
    struct Case
    {
        const char* file;
        const char* problem;
        const char* advice;
        bool windowOpens; // the file got past its header
    };
    // The table below keeps pointers into this string, so it has to outlive the cases.
    const std::string notGame = "Start the runner with -game and the game's data file";
    const Case cases[] = {
        {"empty.win", "it is not a game data file (the file is empty)", notGame.c_str(), false},
        {"random.win", "it is not a game data file (game data files begin with \"FORM\"", notGame.c_str(), false},
        {"cut.win", "the file is damaged or incomplete (it holds 300 bytes where its header gives",
         "Copy or download the game's data file again.", false},
        {"noheader.win", "the file is damaged or incomplete (it has no header chunk \"GEN8\")",
         "Copy or download the game's data file again.", false},
        {"unknown.win", "it holds a part this runner does not know (chunk \"ZZZZ\")",
         "made for another version of the runner", true},
        {"norooms.win", "it has no room to start in", "Copy or download the game's data file again.", true},
        {"missing.win", "(No such file or directory)", "Check the file name given with -game.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string game = work / c.file;
        // Standard error gets a file of its own, so finding the explanation there proves it was
        // not merely printed on standard output.
        const std::string errorsFile = work / "errors.txt";
        // The start-up trace (-debugoutput) names the video driver once the window is open.
        const ChildProcess child = SpawnChild(
            {RunnerExecutablePath(), "-game", game, "-debugoutput", work / "trace.txt"}, work.Path().string(),
            {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, ChildOptions{{}, errorsFile});
        ASSERT_GT(child.pid, 0);
        std::string output;
        EXPECT_EQ(WaitForExit(child, output), 1) << output;
        const std::string errors = ReadWhole(errorsFile);
        EXPECT_NE(errors.find(game), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.problem), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.advice), std::string::npos) << errors;
        // Comparing the two truth values checks both directions: the driver must be named when the
        // window should open and must be absent when it should not.
        EXPECT_EQ(output.find("Video driver") != std::string::npos, c.windowOpens) << output;
    }
}

// What the start-up cannot use is told once and the runner goes on or ends at
// once: a named pipe or a device is never opened (its open would wait for a
// writer, deaf to quit signals), a file too large for the format is never
// read, an option in the place of a value is still taken, and a log that
// cannot be written is told.
TEST(EntryExecutable, StartUpFilesThatCannotBeUsedAreToldWithoutWaiting)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> expected; // each exactly once
        int signal = 0;                    // sent right after the start
        bool loneRunner = false;           // the runner copy beside a named pipe "data.win"
    };
    ScopedTempDir work;
    const std::string game = WriteSampleGame(work);
    ASSERT_EQ(mkfifo((work / "pipe.win").c_str(), 0600), 0);
    fs::create_directory(work.Path() / "lone");
    ASSERT_EQ(mkfifo((work / "lone/data.win").c_str(), 0600), 0);
    const std::string loneRunner = work / "lone/brawlmark";
    fs::copy_file(RunnerExecutablePath(), loneRunner);
    // Sparse: no byte of it is written.
    std::ofstream(work / "huge.win").close();
    // One byte more than the largest signed 32-bit number, 2147483648 in all, as the expected
    // message says. The addition is done in uintmax_t because it would overflow an int.
    fs::resize_file(work / "huge.win", uintmax_t{0x7FFFFFFF} + 1);
    const std::string notGame = "Start the runner with -game and the game's data file";
    const std::string pipe = "pipe.win: it is not a game data file (it is a named pipe, not a file). ";
    const Case cases[] = {
        {"named pipe", {"-game", "pipe.win"}, 1, {pipe + notGame}},
        {"named pipe and a quit signal", {"-game", "pipe.win"}, 1, {pipe + notGame}, SIGTERM},
        {"named pipe beside the runner", {}, 1, {"data.win: it is not a game data file (it is a named pipe"}, 0, true},
        {"device",
         {"-game", "/dev/urandom"},
         1,
         {"Cannot load the game from /dev/urandom: it is not a game data file (it is a character device, not a "
          "file). " +
          notGame}},
        {"folder", {"-game", "."}, 1, {"The game data file cannot be read: ", "(Is a directory)"}},
        {"too large",
         {"-game", "huge.win"},
         1,
         {"huge.win: it is not a game data file (it holds 2147483648 bytes, more than the 2147483647 a game data "
          "file can hold). " +
          notGame}},
        {"exit without a value", {"-exit", "-game", game}, 0, {"Option -exit needs a value\n", "Run_Start\n"}},
        {"log on a full disk",
         {"-game", game, "-output", "/dev/full"},
         0,
         {"Cannot append the log to /dev/full (No space left on device); its lines are shown on the terminal "
          "only. Free space on its disk or name another file.\n",
          "Run_Start\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs headless, so the ones that start properly finish by themselves with code
        // 0 and need no quit signal.
        std::vector<std::string> args = {c.loneRunner ? loneRunner : RunnerExecutablePath(), "-headless"};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        // A signal sent straight after the launch could otherwise kill the child before its
        // handler exists. Held blocked, it waits for the runner, which must still report the pipe
        // and exit with 1.
        const std::vector<int> blocked = c.signal != 0 ? std::vector<int>{c.signal} : std::vector<int>{};
        const ChildProcess child = SpawnChild(args, work.Path().string(), {}, ChildOptions{blocked, ""});
        ASSERT_GT(child.pid, 0);
        if (c.signal != 0)
            kill(child.pid, c.signal);
        std::string output;
        // A bound on a hang, not on speed.
        EXPECT_EQ(WaitForExitWithin(child, std::chrono::seconds(10), output), c.exitCode) << output;
        for (const std::string& text : c.expected) {
            const size_t at = output.find(text);
            EXPECT_NE(at, std::string::npos) << text << "\n--- output:\n" << output;
            // When the text is missing, at + 1 wraps to 0 and this search finds nothing either, so
            // only the check above reports it.
            EXPECT_EQ(output.find(text, at + 1), std::string::npos) << text << "\n--- output:\n" << output;
        }
        // Only failed starts must stop short of the window; the runs that exit with 0 are not held
        // to this.
        if (c.exitCode != 0) {
            EXPECT_EQ(output.find("Create Window"), std::string::npos) << output;
        }
    }
}

TEST(EntryExecutable, UnknownOptionIsReportedAndTheGameStillRuns)
{
    ScopedTempDir work;
    const ChildProcess child = SpawnChild(
        {RunnerExecutablePath(), "-headless", "-game", WriteSampleGame(work), "-fullscreen"}, work.Path().string());
    ASSERT_GT(child.pid, 0);
    std::string output;
    EXPECT_EQ(WaitForExit(child, output), 0) << output;
    EXPECT_NE(output.find("Unknown option -fullscreen (ignored)"), std::string::npos) << output;
    // The main loop is announced even in a headless run, so the line proves that the start-up went
    // through despite the unknown option.
    EXPECT_NE(output.find("Entering main loop."), std::string::npos) << output;
}

TEST(EntryExecutable, WithoutADisplayOnlyHeadlessOrAskedForOffscreenRunsGoOn)
{
    struct DisplayCase
    {
        const char* name;
        bool headless;
        // Without a value the case asks for no driver, which is different from asking for one by
        // name.
        std::optional<std::string> videoDriver;
        int exitCode;
        const char* expected;
    };
    const DisplayCase cases[] = {
        {"windowed, no driver asked for", false, std::nullopt, 1,
         "No display found; set SDL_VIDEODRIVER=offscreen to run without one"},
        {"headless", true, std::nullopt, 0, "Video driver: offscreen"},
        {"offscreen asked for", false, "offscreen", 0, "Video driver: offscreen"},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the trace file of one run cannot be mistaken for that of the
        // next.
        ScopedTempDir work;
        // The driver is named on the start-up trace, which -debugoutput shows.
        std::vector<std::string> args = {RunnerExecutablePath(), "-game", WriteSampleGame(work), "-debugoutput",
                                         work / "trace.txt"};
        if (c.headless)
            args.push_back("-headless");
        // Both display variables are withheld, or a desktop session running the tests would give
        // the first case a window.
        const ChildProcess child = SpawnChild(
            args, work.Path().string(),
            {{"SDL_VIDEODRIVER", c.videoDriver}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
        ASSERT_GT(child.pid, 0);
        std::string output;
        // The signal waits until the main loop is announced, so it meets a runner that turns it
        // into a quit. The text read while waiting stays in output, where the checks below look
        // for it.
        if (c.exitCode == 0 && !c.headless) {
            // A windowed game runs until asked to quit; SDL turns SIGTERM into a quit event.
            ASSERT_TRUE(WaitForOutput(child.output, "Entering main loop.", output)) << output;
            kill(child.pid, SIGTERM);
        }
        EXPECT_EQ(WaitForExit(child, output), c.exitCode) << output;
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
        // The loop must be reached in just those cases that exit with 0.
        EXPECT_EQ(output.find("Entering main loop.") != std::string::npos, c.exitCode == 0) << output;
    }
}

TEST(EntryExecutable, CrashUnderTheHandlerExitsWithCodeOneAndWritesAReport)
{
    ScopedTempDir work;
    // The test only names this folder and does not create it, so the runner has to make it before
    // writing the dump.
    const std::string dumps = work / "dumps";
    const ChildProcess child = SpawnChild(
        {RunnerExecutablePath(), "-game", WriteSampleGame(work), "-minidump", "-minidumpdir", dumps},
        work.Path().string());
    ASSERT_GT(child.pid, 0);
    std::string output;
    // Waiting for the main loop makes sure that the start-up, including the crash handler asked
    // for by -minidump, is over before the signal is sent.
    ASSERT_TRUE(WaitForOutput(child.output, "Entering main loop.", output)) << output;
    kill(child.pid, SIGSEGV);
    EXPECT_EQ(WaitForExit(child, output), 1) << output;
    EXPECT_NE(output.find("\nException detected!\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("headless"), std::string::npos) << output;
    // Wherever the signal lands (inside the heap allocator, with standard
    // output's lock held), the report runs to its end and writes its dump.
    EXPECT_NE(output.find("Minidump created."), std::string::npos) << output;
    // The code is the signal number in hexadecimal: SIGSEGV is 11 on Linux, hence 0000000b here
    // and "signal 11" in the report file.
    EXPECT_NE(output.find("Exception happened code=0000000b address="), std::string::npos) << output;
    int reports = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dumps)) {
        if (entry.path().extension() != ".dmp")
            continue;
        ++reports;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // The search can match only at position 0, so the report must begin with these lines and
        // not just contain them.
        EXPECT_EQ(text.str().rfind("Crash report\nsignal 11 at address ", 0), 0u) << text.str();
        EXPECT_NE(output.find("Minidump filepath is " + entry.path().string() + "."), std::string::npos) << output;
    }
    EXPECT_EQ(reports, 1);
}

// ---- "@" renames ----

TEST(EntryAtRenames, MovableNames)
{
    struct NameCase
    {
        const char* name;
        bool movable;
    };
    // A name can be moved when it has at least one '@' and no part between them is empty, "." or
    // "..". So a@@b fails on its empty middle part, a@..@b would climb out of its folder, and
    // x@... passes because three dots are an ordinary name.
    const NameCase cases[] = {
        {"levels@one@map", true}, {"a@b", true},   {"plain", false},  {"@lead", false},
        {"trail@", false},        {"a@@b", false}, {"..@x", false},   {"a@.@b", false},
        {"a@..@b", false},        {"x@...", true}, {".@x", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(AtName_IsMovable(c.name), c.movable) << c.name;
}

TEST(EntryAtRenames, MovesOnlyVisibleWritablePlainFilesAndNeverOverwrites)
{
    ScopedTempDir dir;
    const auto write = [&](const std::string& name, const char* text) { std::ofstream(dir / name) << text; };
    write("levels@one@map", "map");
    write(".hidden@x", "h");
    write("ro@file", "r");
    // Read-only for everyone, its owner included: such a file must not be moved even though its
    // name would allow it.
    chmod((dir / "ro@file").c_str(), 0444);
    fs::create_directory(dir.Path() / "folder@x");
    // The link points at a file that is about to be moved, so it dangles afterwards.
    fs::create_symlink(dir / "levels@one@map", dir.Path() / "link@x");
    // Followed blindly, this name would lead to a/../b, a file b directly in the folder; the check
    // for b further down covers that.
    write("a@..@b", "escape");
    fs::create_directory(dir.Path() / "exists");
    write("exists/f", "old");
    // Its destination exists/f is already there, so the file must stay where it is and the old
    // content must survive.
    write("exists@f", "new");

    MoveAtNamedFiles(dir.Path().c_str());

    std::string text;
    std::ifstream(dir / "levels/one/map") >> text;
    EXPECT_EQ(text, "map");
    EXPECT_FALSE(fs::exists(dir.Path() / "levels@one@map"));
    for (const char* stays : {".hidden@x", "ro@file", "folder@x", "a@..@b", "exists@f"})
        EXPECT_TRUE(fs::exists(dir.Path() / stays)) << stays;
    // A check with fs::exists would follow the link to its vanished target and answer false, so
    // the link itself is examined.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link@x"));
    EXPECT_FALSE(fs::exists(dir.Path() / "b"));
    std::ifstream(dir / "exists/f") >> text;
    EXPECT_EQ(text, "old");
}

// ---- message pump ----

TEST(EntryProcess, PumpEndsTheLoopOnQuit)
{
    RunnerProcess_SetMainThread();
    DrainMessages();
    // Set by hand since no start-up runs here. quitReceived is cleared as well, because earlier
    // runs in this process can leave it at 1 and the last check would then prove nothing.
    g_RunnerProcess.running = 1;
    g_RunnerProcess.quitReceived = 0;
    HostMessage_PostQuit();
    ProcessMessages();
    EXPECT_EQ(g_RunnerProcess.running, 0);
    EXPECT_EQ(g_RunnerProcess.quitReceived, 1);
}

} // namespace
