// The runner started on the probe game through its real start-up, then run
// frame by frame; the probe's events log what ran and when.
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/test/TestHooks.h"
#include "base/window/ProcessMessages.h"
#include "host/window/HostKeys.h"
#include "runner/startup/Startup.h"
#include "runner/run/Run_Frame.h"
#include "runner/run/Run_RoomChange.h"
#include "runner/run/TestInput.h"
#include "runtime/debug/Profiler.h"
#include "world/objects/Run_Event.h"
#include "world/rooms/Room_Life.h"

#include "tests/gamerun/ProbeGame.h"
#include "runtime/buffers/Buffer_Standard.h"
#include "tests/support/ScopedTempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>

namespace {

// Starts the game and runs frames 1 .. frames.
void RunProbe(int32_t frames)
{
    ScopedTempDir dir;
    g_RunnerSettings.gameFile = ProbeGame_Write(dir.Path().string());
    ASSERT_FALSE(g_RunnerSettings.gameFile.empty());
    g_ProbeFrame = 0;
    g_ProbeLog.clear();
    g_ProbeRecursionError.clear();
    g_ProbeDeepest = 0;
    // A turn starts with the game not yet running, whatever ran before.
    g_RunnerProcess.running = 0;
    ASSERT_TRUE(InitRunner());
    Runner_Startup();
    ASSERT_EQ(g_RunnerProcess.running, 1) << "the game did not start";
    ASSERT_GE(Room_CurrentIndex(), 0) << "the game start entered no room";
    ASSERT_EQ(Room_CurrentIndex(), 0);
    TestHooks_SetUnpacedFrames(true);
    for (g_ProbeFrame = 1; g_ProbeFrame <= frames; ++g_ProbeFrame)
        Run_PacedFrame();
    TestHooks_SetUnpacedFrames(false);
}

// Ends the run as the process does after its main loop.
void EndProbe()
{
    Runner_Shutdown();
    Runner_FreeAll();
}

// The lines of one frame, per instance in instance order.
std::vector<std::string> Frame(int32_t frame, const std::vector<std::string>& events)
{
    std::vector<std::string> lines;
    for (const std::string& event : events)
        for (const char* id : {"100001", "100002"})
            lines.push_back(std::to_string(frame) + " " + event + " " + id);
    return lines;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(GameRun, EventsRunInStepOrderAlarmsFireOnTimeAndRecursionStopsAtItsDepth)
{
    g_ProbeRecursionFrame = 4;
    g_ProbeCatchRecursion = true;
    RunProbe(5);

    const std::vector<std::string> plain = {"begin", "nokey", "step", "end"};
    const std::vector<std::string> expected =
        Joined({Frame(0, {"create"}), Frame(1, plain), Frame(2, plain),
                // Alarm 3, set to 3 at creation, fires in the third step,
                // after Begin Step and before the keyboard and Step events.
                Frame(3, {"begin", "alarm3", "nokey", "step", "end"}), Frame(4, plain), Frame(5, plain)});
    EXPECT_EQ(g_ProbeLog, expected);

    // The runaway event nested 32 deep, the 33rd raise was refused with the
    // error, and the dispatch state unwound to the frame's.
    EXPECT_EQ(g_ProbeRecursionError,
              "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    EXPECT_EQ(g_ProbeDeepest, kEventMaxDepth);
    EXPECT_EQ(g_EventDepth, 0);

    // Alarms count to -1 after firing.
    EXPECT_NE(TestHooks_DumpInstances().find("100001 0 10 10 -1 -1 -1 -1 "), std::string::npos)
        << TestHooks_DumpInstances();
    EndProbe();
}

// Main-loop turns: the frame, then the window messages.
void RunTurns(int32_t turns)
{
    for (int32_t i = 0; i < turns; ++i) {
        Run_PacedFrame();
        ProcessMessages();
    }
}

// Keys going down or up through the test interface's input, each followed
// by main-loop turns, then the first instance's line of the dump.
std::string WalkAndDump(TestInput& input, const std::vector<std::pair<int32_t, bool>>& keys, int32_t turnsAfterEach)
{
    for (const auto& [key, down] : keys) {
        EXPECT_TRUE(input.Key(key, down));
        RunTurns(turnsAfterEach);
    }
    const std::string dump = TestHooks_DumpInstances();
    return dump.substr(0, dump.find('\n'));
}

// In a child process of its own: a second start-up in one process does not
// enter the room again.
TEST(GameRunDeathTest, ArrowKeysPushedIntoTheWindowMoveTheInstance)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_ProbeRecursionFrame = -1;
            RunProbe(1);
            g_RunnerProcess.mainThreadId = static_cast<int32_t>(gettid());
            TestHooks_SetUnpacedFrames(true);
            ProcessMessages();
            TestInput input;
            // Right held for five steps: 5 x 4 pixels.
            const std::string right = WalkAndDump(input, {{HostVk::Right, true}}, 5);
            const std::string rightUp = WalkAndDump(input, {{HostVk::Right, false}}, 3);
            // Both arrows cancel out, then left alone for two steps.
            EXPECT_TRUE(input.Key(HostVk::Right, true));
            const std::string both = WalkAndDump(input, {{HostVk::Left, true}}, 2);
            const std::string left = WalkAndDump(input, {{HostVk::Right, false}}, 2);
            WalkAndDump(input, {{HostVk::Left, false}}, 1);
            std::fprintf(stderr, "%s|%s|%s|%s\n", right.c_str(), rightUp.c_str(), both.c_str(), left.c_str());
            TestHooks_SetUnpacedFrames(false);
            EndProbe();
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^100001 0 30 10 [^|]*[|]100001 0 30 10 [^|]*[|]100001 0 30 10 [^|]*[|]100001 0 22 10 ");
}

TEST(GameRunDeathTest, UncaughtRecursionEndsTheProcessWithTheError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_ProbeRecursionFrame = 2;
            g_ProbeCatchRecursion = false;
            RunProbe(3);
            std::exit(0);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
        "PerformEvent recursion depth failure");
}

TEST(GameRun, ProfileDumpOptionWritesTheSummaryAtShutdown)
{
    ScopedTempDir dumpDir;
    const std::string dumpFile = (dumpDir.Path() / "profile.txt").string();
    g_RunnerSettings.profileDumpFile = dumpFile;
    g_RunnerSettings.profileDumpInterval = 0;
    g_ProbeRecursionFrame = -1;
    RunProbe(3);
    EndProbe();
    g_RunnerSettings.profileDumpFile.clear();

    std::ifstream in(dumpFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_NE(lines[0].find("probe.win (Win32)"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Frame Count:                   3");
    EXPECT_EQ(lines[6].rfind("CALL ", 0), 0u);
    bool step = false;
    for (const std::string& line : lines)
        step = step || (line.rfind("[DoAStep] ", 0) == 0 && line.substr(line.size() - 5) == "1.000");
    EXPECT_TRUE(step) << "no step line with one call per frame";
}

// The profiler's node tree as the debugger receives it: per runner marker,
// its calls and the marker of its parent node (-1 for the frame's root).
struct ProfiledMarker
{
    uint32_t calls = 0;
    int32_t parent = -1;
};

std::map<int32_t, ProfiledMarker> ProfiledMarkers(int32_t* frames)
{
    Buffer_Standard buffer(64, BUFFER_GROW, 1);
    Profiler::WritePacket(&buffer);
    std::vector<int32_t> words(static_cast<size_t>(buffer.m_position) / 4);
    std::memcpy(words.data(), buffer.m_pData, words.size() * 4);
    std::map<int32_t, ProfiledMarker> markers;
    *frames = words.empty() ? 0 : words[0];
    if (words.size() < 5)
        return markers;
    const auto count = static_cast<size_t>(words[4]);
    auto field = [&](size_t node, size_t k) { return words.at(5 + node * 5 + k); };
    constexpr int32_t kRunnerKey = 600000; // group 6 x 100000
    std::vector<int32_t> parentOf(count, -1);
    for (size_t node = 0; node < count; ++node)
        for (int32_t child = field(node, 3); child >= 0; child = field(static_cast<size_t>(child), 4))
            parentOf[static_cast<size_t>(child)] = static_cast<int32_t>(node);
    for (size_t node = 1; node < count; ++node) {
        const int32_t key = field(node, 0) - kRunnerKey;
        const int32_t parent = parentOf[node];
        ProfiledMarker& m = markers[key];
        m.calls += static_cast<uint32_t>(field(node, 1));
        m.parent = parent <= 0 ? -1 : field(static_cast<size_t>(parent), 0) - kRunnerKey;
    }
    return markers;
}

// The stages of the step open their scopes inside the step's own scope;
// the audio tick runs before the step, at the frame's top level.
TEST(GameRun, ProfilerNestsTheStepStagesUnderTheStep)
{
    ScopedTempDir dumpDir;
    g_RunnerSettings.profileDumpFile = (dumpDir.Path() / "profile.txt").string();
    g_RunnerSettings.profileDumpInterval = 0;
    g_ProbeRecursionFrame = -1;
    RunProbe(3);
    int32_t frames = 0;
    const std::map<int32_t, ProfiledMarker> markers = ProfiledMarkers(&frames);
    EndProbe();
    g_RunnerSettings.profileDumpFile.clear();

    ASSERT_EQ(frames, 3);
    const struct
    {
        ProfilerMarker marker;
        uint32_t callsPerFrame;
        int32_t parent;
    } expected[] = {
        {PROFILER_MARKER_HANDLE_STEP, 3, PROFILER_MARKER_DO_A_STEP},
        {PROFILER_MARKER_HANDLE_ALARM, 1, PROFILER_MARKER_DO_A_STEP},
        {PROFILER_MARKER_HANDLE_MOUSE, 1, PROFILER_MARKER_DO_A_STEP},
        {PROFILER_MARKER_HANDLE_INSTANCE_MOVEMENT, 1, PROFILER_MARKER_DO_A_STEP},
        {PROFILER_MARKER_HANDLE_OTHER, 1, PROFILER_MARKER_DO_A_STEP},
        {PROFILER_MARKER_HANDLE_COLLISION, 1, PROFILER_MARKER_DO_A_STEP},
        {PROFILER_MARKER_DRAW_ROOM, 1, PROFILER_MARKER_DO_A_STEP},
        {PROFILER_MARKER_DRAW_THE_ROOM, 1, PROFILER_MARKER_DRAW_ROOM},
        {PROFILER_MARKER_DO_A_STEP, 1, -1},
        {PROFILER_MARKER_SOUND_TICK, 1, -1},
    };
    for (const auto& e : expected) {
        const auto it = markers.find(static_cast<int32_t>(e.marker));
        ASSERT_NE(it, markers.end()) << "marker " << e.marker;
        EXPECT_EQ(it->second.calls, e.callsPerFrame * 3) << "marker " << e.marker;
        EXPECT_EQ(it->second.parent, e.parent) << "marker " << e.marker;
    }
    // Pending changes are applied after every update stage and draw stage.
    const auto lists = markers.find(PROFILER_MARKER_UPDATE_ACTIVE_LISTS);
    ASSERT_NE(lists, markers.end());
    EXPECT_GE(lists->second.calls, 14u * 3);
}

} // namespace
