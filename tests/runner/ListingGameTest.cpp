// Games whose code is bytecode listings run on the brawlmark executable
// without a game module: the sample game's objects compute, print and end
// the game with its exit code; a call to a name nothing registers fails the
// load; Ctrl+C and SIGTERM end a game stuck in a script loop, in a very
// long builtin or flooded by a network client.
#include "tests/net/NetTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/bytecode/BytecodeGameText.h"
#include "tools/bytecode/BytecodeSampleGame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

// With errors, standard error is kept apart in it; else it joins the output.
int RunFile(const ScopedTempDir& work, const std::string& path, std::string& output, std::string* errors)
{
    ChildOptions options;
    if (errors != nullptr)
        options.errorsFile = work / "errors.txt";
    const ChildProcess child = SpawnChild({RunnerExecutablePath(), "-game", path}, work.Path().string(),
                                          {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, options);
    EXPECT_GT(child.pid, 0);
    const int exitCode = WaitForExit(child, output);
    if (errors != nullptr) {
        std::ifstream file(options.errorsFile);
        errors->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return exitCode;
}

int RunGame(const ListingGame& game, std::string& output, std::string* errors = nullptr)
{
    ScopedTempDir work;
    const std::string path = work / "listing.win";
    const std::string error = Bytecode_WriteGame(game, path);
    EXPECT_EQ(error, "");
    return RunFile(work, path, output, errors);
}

// A file made for another runner: the game written with a call of a builtin
// of this one, whose name in the file's string table then becomes one this
// runner lacks (of the same length).
int RunGameCallingNoSuchFunction(std::string& output, std::string* errors = nullptr)
{
    ListingGame game;
    game.name = "Unknown";
    game.objects = {{"o_caller", {{0, 0, "call.i math_get_epsilon #0\npopz.v"}}}};
    game.instances = {{0, 0, 0}};
    ScopedTempDir work;
    const std::string path = work / "listing.win";
    EXPECT_EQ(Bytecode_WriteGame(game, path), "");
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = bytes.find("math_get_epsilon");
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.find("math_get_epsilon", at + 1), std::string::npos);
    if (at != std::string::npos)
        bytes.replace(at, 16, "no_such_function");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return RunFile(work, path, output, errors);
}

TEST(ListingGame, SampleGameComputesPrintsAndEndsWithItsExitCode)
{
    std::string output;
    EXPECT_EQ(RunGame(Bytecode_SampleGame(), output), 3) << output;
    // Create events in instance order, then three frames of the hero's step;
    // the last one runs with blocks over the enemies and over all instances.
    const char* const lines[] = {"hero ready, sum_to(10) = 55\n", "enemy hp 20\n", "enemy hp 35\n",
                                 "hero hp 93\n", "hero hp 86\n", "hero hp 79\n", "hit enemy hp 15\n",
                                 "hit enemy hp 30\n", "instances 3\n", "hero hp after 79\n", "game over\n",
                                 "###game_end###3\n"};
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " not found in order in\n" << output;
        at = found + 1;
    }
    EXPECT_EQ(output.find("hero hp 72"), std::string::npos) << output;
}

TEST(ListingGame, CallToAnUnknownFunctionFailsTheLoad)
{
    std::string output;
    EXPECT_EQ(RunGameCallingNoSuchFunction(output), 1) << output;
    EXPECT_NE(output.find("Unable to find function no_such_function"), std::string::npos) << output;
    EXPECT_NE(output.find("Game ended before loading first room"), std::string::npos) << output;
    // On standard error, with the file and what to do.
    std::string errors;
    RunGameCallingNoSuchFunction(output, &errors);
    EXPECT_NE(errors.find("Cannot load the game from "), std::string::npos) << errors;
    EXPECT_NE(errors.find("listing.win: its code calls a function this runner does not have (no_such_function). "
                          "The file was made for another version of the runner"),
              std::string::npos)
        << errors;
}

// The exit codes README lists for games that stop on an error: 1 for a
// script error no script catches, 255 for an error the interpreter cannot go
// on from.
TEST(ListingGame, ErrorsEndTheGameWithTheirExitCodes)
{
    struct Case
    {
        const char* name;
        const char* create;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"uncaught script error", "push.i 1\nconv.i.v\npush.s \"the game broke\"\nconv.s.v\ncall.i show_error #2\npopz.v",
         1, "the game broke"},
        {"fatal interpreter error", "push.v $never_set$ #-1\npopz.v", 255, "never_set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListingGame game;
        game.name = "Failing";
        game.objects = {{"o_failing", {{0, 0, c.create}}}};
        game.instances = {{0, 0, 0}};
        std::string output;
        EXPECT_EQ(RunGame(game, output), c.exitCode) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

// A game written as text, assembled to a file in its folder and run: the
// error report names the object and the event as the text does, and the
// text's line of the instruction that failed with that line itself, for a
// script error no script catches as for an error the interpreter cannot go
// on from.
TEST(ListingGame, ErrorReportsNameTheObjectTheEventAndTheLineOfTheText)
{
    struct Case
    {
        const char* event;
        const char* code; // from line 11 of the text
        int exitCode;
        const char* report;
    };
    const Case cases[] = {
        {"step", "    push.i 0\n    pop.v.i $y$ #-1\n    push.v $never_set$ #-1\n    popz.v\n", 255,
         "ERROR in\naction number 0\nof  Step Event0\nfor object o_mover:\n\n\n"
         "Push :: Execution Error - Variable Get -1.never_set(100000, -2147483648)\n"
         " at tsl_Object_o_mover_Step_0 (line 13) -     push.v $never_set$ #-1\n"},
        {"create", "    call.i fail #0\n    popz.v\n", 1,
         "ERROR in\naction number 1\nof Create Event\nfor object o_mover:\n\n\nthe game broke\n"
         " at show_error (line 9) -     call.i show_error #2\n"},
        {"draw", "    push.s \"ten\"\n    conv.s.d\n    popz.d\n", 1,
         "ERROR in\naction number 0\nof Draw Event\nfor object o_mover:\n\n\n"
         "unable to convert string \"ten\" to float\n at tsl_Object_o_mover_Draw_0 (line 12) -     conv.s.d\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const std::string text = std::string(".game Failing\n"
                                             ".object o_mover\n"
                                             ".instance o_mover 0 0\n"
                                             ".script fail 0\n"
                                             "    push.i 1\n"
                                             "    conv.i.v\n"
                                             "    push.s \"the game broke\"\n"
                                             "    conv.s.v\n"
                                             "    call.i show_error #2\n"
                                             ".event o_mover ") +
                                 c.event + "\n" + c.code;
        std::string error;
        const ListingGame game = Bytecode_ReadGameText(text, error);
        ASSERT_EQ(error, "");
        ScopedTempDir work;
        const std::string path = work / "failing.win";
        ASSERT_EQ(Bytecode_WriteGame(game, path), "");
        std::string output;
        EXPECT_EQ(RunFile(work, path, output, nullptr), c.exitCode) << output;
        EXPECT_NE(output.find(std::string("ERROR!!! :: ") + c.report), std::string::npos) << output;
    }
}

// Starts the runner on a game of one instance whose event of the type runs
// the code, sends the signal once the output holds the line, and gives the
// exit code when the runner ends within the limit (nothing otherwise).
std::optional<int> SignalledRun(int32_t eventType, const std::string& code, const std::string& line, int signal,
                                std::chrono::milliseconds limit, std::string& output)
{
    ListingGame game;
    game.name = "Signalled";
    game.objects = {{"o_signalled", {{eventType, 0, code}}}};
    game.instances = {{0, 0, 0}};
    ScopedTempDir work;
    const std::string path = work / "signalled.win";
    EXPECT_EQ(Bytecode_WriteGame(game, path), "");
    const ChildProcess child = SpawnChild({RunnerExecutablePath(), "-game", path}, work.Path().string(),
                                          {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_GT(child.pid, 0);
    if (child.pid <= 0 || !WaitForOutput(child.output, line, output)) {
        ADD_FAILURE() << line << " never came in\n" << output;
        return WaitForExitWithin(child, std::chrono::seconds(1), output);
    }
    kill(child.pid, signal);
    return WaitForExitWithin(child, limit, output);
}

// Code that prints the text as a line.
std::string Say(const std::string& text)
{
    return "push.s \"" + text + "\"\nconv.s.v\ncall.i show_debug_message #1\npopz.v\n";
}

// An event that prints "looping" and then branches to itself for ever ends
// at the signal with the exit code of a quit, 0, in the frame loop (a step
// event) and during start-up (the first room's create event).
TEST(ListingGame, CtrlCOrSigtermEndsAGameStuckInAScriptLoop)
{
    struct SignalCase
    {
        int32_t eventType;
        int signal;
    };
    const SignalCase cases[] = {{3, SIGINT}, {0, SIGINT}, {3, SIGTERM}};
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "event type " << c.eventType << ", signal " << c.signal);
        std::string output;
        EXPECT_EQ(SignalledRun(c.eventType, Say("looping") + "loop:\nb loop", "looping\n", c.signal,
                               std::chrono::seconds(2), output),
                  0)
            << output;
    }
}

// A builtin asked for a text of about 2 GB (a number with a billion
// decimals in a field twice as wide, or a repetition) looks for a quit while
// it writes: the signal ends the runner within a second, with the exit code
// of a quit, and the rest of the event does not run.
TEST(ListingGame, CtrlCOrSigtermEndsAVeryLongBuiltinWithinASecond)
{
#if BRAWLMARK_SANITIZE
    // The instrumented allocator fills and frees the 2 GB block several
    // times slower: beside a full parallel run the end came after the second.
    constexpr std::chrono::seconds kLimit(6);
#else
    constexpr std::chrono::seconds kLimit(1);
#endif
    struct Case
    {
        const char* call;
        int signal;
    };
    const Case cases[] = {
        {"push.d 1e9\nconv.d.v\npush.d 1e9\nconv.d.v\npush.d 1.5\nconv.d.v\ncall.i string_format #3", SIGINT},
        {"push.d 1e9\nconv.d.v\npush.s \"ab\"\nconv.s.v\ncall.i string_repeat #2", SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        std::string output;
        const std::string code = Say("working") + c.call + "\npopz.v\n" + Say("done");
        EXPECT_EQ(SignalledRun(0, code, "working\n", c.signal, kLimit, output), 0) << output;
        EXPECT_EQ(output.find("done\n"), std::string::npos) << output;
    }
}

// A game with a server whose client streams tiny engine packets without a
// pause: every frame still ends, so one Ctrl+C ends the runner.
TEST(ListingGame, CtrlCEndsAGameWhoseServerAClientFloods)
{
    const int port = LoopbackFreePort();
    ListingGame game;
    game.name = "Flooded";
    game.objects = {{"o_server",
                     {{0, 0,
                       "push.i 4\nconv.i.v\npush.i " + std::to_string(port) +
                           "\nconv.i.v\npush.i 0\nconv.i.v\ncall.i network_create_server_raw #3\npopz.v\n"
                           "push.s \"listening\"\nconv.s.v\ncall.i show_debug_message #1\npopz.v"}}}};
    game.instances = {{0, 0, 0}};
    ScopedTempDir work;
    const std::string path = work / "flooded.win";
    ASSERT_EQ(Bytecode_WriteGame(game, path), "");
    const ChildProcess child = SpawnChild({RunnerExecutablePath(), "-game", path}, work.Path().string(),
                                          {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(child.pid, 0);
    std::string output;
    ASSERT_TRUE(WaitForOutput(child.output, "listening\n", output)) << output;
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(port)});
    peer.WriteLine("connect");
    ASSERT_EQ(peer.ReadLine(), "CONNECTED 0");
    peer.WriteLine("quiet 0");
    peer.WriteLine("stream 0 " + Hex(EnginePacket("z", 1)));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(child.pid, SIGINT);
    EXPECT_EQ(WaitForExitWithin(child, std::chrono::seconds(3), output), 0) << output;
}

} // namespace
