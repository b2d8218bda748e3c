// The frame profiler over a fake clock: scopes, the summary file and its
// numbers, pausing inside a scope, and the interval dumps.
#include "base/console/Console.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "runtime/debug/Profiler.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The only clock in these tests, in microseconds. Time moves only when a test or FakeSleep adds to
// it, so the expected figures are exact.
int64_t s_nowUs = 0;

int64_t FakeCounter()
{
    return s_nowUs;
}
int64_t FakeTickMilliseconds()
{
    // Whole milliseconds, rounded down: 1999 microseconds give 1.
    return s_nowUs / 1000;
}
void FakeSleep(int64_t us)
{
    s_nowUs += us;
}
void FakePump() {}

// The 1000000 is the number of counter ticks in a second, matching the microseconds that
// FakeCounter returns.
const TimingSource kFakeSource = {FakeCounter, 1000000, FakeTickMilliseconds, FakeSleep, FakePump};

// Scope numbers within the runner group. In the dump they appear as HandleStep,
// HandleInstanceMovement and HandleAlarm.
constexpr uint32_t kHandleStep = 4;
constexpr uint32_t kMovement = 5;
constexpr uint32_t kAlarm = 8;

class ProfilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_nowUs = 1000;
        TestHooks_SetTimingSource(&kFakeSource);
        m_file = (m_dir.Path() / "profile.txt").string();
    }
    void TearDown() override
    {
        // The profiler is freed while the fake clock is still installed and the temporary folder
        // still exists; the folder goes only with the fixture itself.
        Profiler::Free();
        TestHooks_SetTimingSource(nullptr);
    }

    // A missing file gives an empty list, so callers check the size or the file's existence before
    // they index into it.
    std::vector<std::string> DumpLines()
    {
        std::ifstream in(m_file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // A scope that costs the given time.
    static void Scope(uint32_t id, int64_t us)
    {
        // The scope needs a name: it then closes at the end of the function, after the clock has
        // moved. An unnamed temporary would close at once and measure nothing.
        ProfilerScope scope(PROFILER_GROUP_RUNNER, id);
        s_nowUs += us;
    }

    ScopedTempDir m_dir;
    std::string m_file;
};

TEST_F(ProfilerTest, AScopeUnderTwoParentsIsOneLineOfTheDump)
{
    Profiler::Init(m_file.c_str(), 0);
    for (int frame = 0; frame < 2; ++frame)
    {
        Profiler::FrameBegin();
        Profiler::StepBegin();
        s_nowUs += 20;
        {
            ProfilerScope step(PROFILER_GROUP_RUNNER, kHandleStep);
            Scope(kMovement, 100);
        }
        {
            ProfilerScope alarm(PROFILER_GROUP_RUNNER, kAlarm);
            Scope(kMovement, 50);
        }
        Profiler::StepEnd();
        // This time falls inside the frame but after the step. A step takes 20 + 100 + 50 = 170
        // microseconds, and 830 more make the frame exactly 1 ms.
        s_nowUs += 830;
        Profiler::FrameEnd();
    }
    Profiler::Dump();

    const std::vector<std::string> lines = DumpLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], " (Win32)");
    EXPECT_EQ(lines[1], "Frame Count:                   2");
    EXPECT_EQ(lines[2], "Frame total ms:                2");
    EXPECT_EQ(lines[3], "Average frame time(ms):        1.00");
    EXPECT_EQ(lines[4], "Average step time(ms):         0.17");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME");
    // Largest total first; the movement scope is merged from its two parents.
    EXPECT_EQ(lines[7], "[DoAStep]                                          0.170        0.170        1.000");
    // Movement costs 100 + 50 = 150 microseconds per frame over two calls, hence 0.075 ms per
    // call. The times include nested scopes, so HandleStep shows 0.100 although all of it was
    // spent in movement.
    EXPECT_EQ(lines[8], "[HandleInstanceMovement]                           0.150        0.075        2.000");
    EXPECT_EQ(lines[9], "[HandleStep]                                       0.100        0.100        1.000");
    EXPECT_EQ(lines[10], "[HandleAlarm]                                      0.050        0.050        1.000");
}

TEST_F(ProfilerTest, ADumpBeforeAnyFrameCountsNothing)
{
    Profiler::Init(m_file.c_str(), 0);
    // Shutdown writes the summary even with a dump interval of 0. With no frames counted, the
    // averages must come out as 0.00 rather than fail on a division by zero.
    Profiler::Shutdown();
    const std::vector<std::string> lines = DumpLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "Frame Count:                   0");
    EXPECT_EQ(lines[2], "Frame total ms:                0");
    EXPECT_EQ(lines[3], "Average frame time(ms):        0.00");
    EXPECT_EQ(lines[4], "Average step time(ms):         0.00");
}

TEST_F(ProfilerTest, PausingInsideAScopeLeavesItUncounted)
{
    Profiler::Init(m_file.c_str(), 0);
    Profiler::FrameBegin();
    {
        ProfilerScope step(PROFILER_GROUP_RUNNER, kHandleStep);
        s_nowUs += 100;
        // The scope is still open here and closes at the brace below, when sampling is already
        // off. Its 100 microseconds are dropped, yet its line stays in the dump with zeros, which
        // makes eight lines instead of seven.
        Profiler::SetPaused(true);
    }
    EXPECT_EQ(g_ProfileFrame, 0);
    Profiler::FrameEnd();
    Profiler::Dump();
    const std::vector<std::string> lines = DumpLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Frame Count:                   0");
    EXPECT_EQ(lines[7], "[HandleStep]                                       0.000        0.000        0.000");
}

TEST_F(ProfilerTest, DumpModeWritesEveryIntervalAndAtShutdown)
{
    Profiler::Init(m_file.c_str(), 5);
    auto frame = [] {
        Profiler::FrameBegin();
        // Each frame lasts one second. Five of them leave no file, and the sixth writes one that
        // already counts itself.
        s_nowUs += 1000000;
        Profiler::FrameEnd();
    };
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(std::filesystem::exists(m_file));
    frame();
    ASSERT_TRUE(std::filesystem::exists(m_file));
    EXPECT_EQ(DumpLines()[1], "Frame Count:                   6");
    frame();
    Profiler::Shutdown();
    EXPECT_EQ(DumpLines()[1], "Frame Count:                   7");
}

TEST_F(ProfilerTest, AnUnopenableFileIsReportedAndSamplingGoesOn)
{
    // The parent folders are never created, so opening the file for writing must fail.
    const std::string missing = (m_dir.Path() / "no" / "such" / "folder.txt").string();
    Profiler::Init(missing.c_str(), 0);
    ConsoleCapture console(g_pMainConsole);
    Profiler::Dump();
    EXPECT_EQ(console.Text(), "Dumping profile data to " + missing + "...FAILED to open file\n");
    Profiler::FrameBegin();
    EXPECT_EQ(g_ProfileFrame, 1);
    Profiler::FrameEnd();
}

TEST_F(ProfilerTest, WithoutADumpFileNothingIsSampled)
{
    Profiler::Init(nullptr, 0);
    Profiler::FrameBegin();
    EXPECT_EQ(g_ProfileFrame, 0);
    // SetEnabled returns the previous state: false here, true on the second call. Enabling takes
    // effect at the next FrameBegin, while disabling clears g_ProfileFrame at once.
    EXPECT_FALSE(Profiler::SetEnabled(true));
    Profiler::FrameBegin();
    EXPECT_EQ(g_ProfileFrame, 1);
    EXPECT_TRUE(Profiler::SetEnabled(false));
    EXPECT_EQ(g_ProfileFrame, 0);
}
} // namespace
