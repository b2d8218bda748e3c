// Vertical-blank pacing with a fake clock and a fake source of blanks: the
// sleep before the deadline, the wait, the sync interval of the present,
// the fall-back to sleep timing and the refresh rate in use.
#include "base/options/Options.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "graphics/backend/VBlankPacing.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A clock that moves only when the code under test sleeps or pumps.
int64_t s_nowNs = 0;
constexpr int64_t kPumpCostUs = 20;

int64_t FakeCounter()
{
    return s_nowNs;
}
int64_t FakeTickMilliseconds()
{
    return s_nowNs / 1000000;
}
void FakeSleep(int64_t us)
{
    s_nowNs += us * 1000;
}
void FakePump()
{
    s_nowNs += kPumpCostUs * 1000;
}
const TimingSource kFakeSource = {FakeCounter, 1000000000, FakeTickMilliseconds, FakeSleep, FakePump};

void Advance(int64_t us)
{
    s_nowNs += us * 1000;
}

// Blanks that take a set time to arrive; records when each wait began.
class FakeVBlank final : public VBlankSource
{
public:
    bool Open() override
    {
        ++opens;
        return available;
    }
    void Wait() override
    {
        waitStarts.push_back(Timing_GetTime());
        Advance(waitUs);
    }

    bool available = true;
    int64_t waitUs = 1000;
    int32_t opens = 0;
    std::vector<int64_t> waitStarts;
};

constexpr int64_t kFrame60 = 16666;  // microseconds per frame at 60 fps
constexpr int64_t kPeriod60 = 16666; // refresh period at 60 Hz
constexpr const char* kLongWaitMessage = "Vsync wait times out of bounds - reverting to sleep based timing\n";

class VBlankPacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_nowNs = 1000000000;
        g_SleepMargin = 10;
        TestHooks_SetTimingSource(&kFakeSource);
        display = DisplaySettings{};
        display.refreshRate = 60.0f;
        display.targetFps = 60;
        display.swapInterval = 1;
    }
    void TearDown() override { TestHooks_SetTimingSource(nullptr); }

    // Ends one frame that took `work` microseconds after the last frame end.
    uint32_t Frame(int64_t work)
    {
        Advance(work);
        return VBlankPacing_SyncInterval(display, source);
    }

    // Runs 1 ms frames until `count` more blanks were waited for, each wait
    // taking waitUs (a long wait makes the next frame late, and a late frame
    // waits for no blank).
    void Waits(int32_t count, int64_t waitUs)
    {
        source.waitUs = waitUs;
        const int32_t target = source.opens + count;
        while (source.opens < target)
            Frame(1000);
    }

    DisplaySettings display;
    FakeVBlank source;
};

TEST_F(VBlankPacing, ShortFrameSleepsToJustBeforeTheDeadlineThenWaitsForTheBlank)
{
    Frame(0); // the first frame only starts the clock of frame ends
    const int64_t lastEnd = display.pacing.lastFrameEnd;
    const int64_t drift = display.pacing.drift;
    source.waitStarts.clear();

    EXPECT_EQ(Frame(10000), 1u);
    ASSERT_EQ(source.waitStarts.size(), 1u);
    // 16666 - 1500 - 10000 + drift of sleep, to within one message pump.
    const int64_t slept = source.waitStarts[0] - lastEnd - 10000;
    EXPECT_NEAR(static_cast<double>(slept), static_cast<double>(16666 - 1500 - 10000 + drift), kPumpCostUs);
    EXPECT_EQ(display.sleepFallback, 0);
    EXPECT_GT(display.lastPacingTime, 5000);
}

TEST_F(VBlankPacing, SteadyFramesKeepTheirFrameTime)
{
    Frame(0);
    std::vector<int64_t> ends;
    for (int i = 0; i < 20; ++i)
    {
        Frame(4000);
        ends.push_back(display.pacing.lastFrameEnd);
    }
    // The drift carries what one frame overshoots into the next one's sleep.
    const double average = static_cast<double>(ends.back() - ends.front()) / static_cast<double>(ends.size() - 1);
    EXPECT_NEAR(average, kFrame60, 50.0);
    EXPECT_LE(std::abs(display.pacing.drift), kPeriod60);
}

TEST_F(VBlankPacing, LateFrameIsNeitherSleptNorWaitedAndSyncsInThePresent)
{
    Frame(0);
    const int64_t before = Timing_GetTime();
    EXPECT_EQ(Frame(kFrame60 + 100), 1u);
    EXPECT_EQ(source.opens, 1); // only the first frame waited
    EXPECT_EQ(Timing_GetTime() - before, kFrame60 + 100);
}

TEST_F(VBlankPacing, NoVBlankCountMeansNoPacingAndAnImmediatePresent)
{
    display.swapInterval = 0;
    Frame(0);
    EXPECT_EQ(Frame(1000), 0u);
    EXPECT_EQ(source.opens, 0);
}

TEST_F(VBlankPacing, SleepTimingLeavesTheIntervalToVSync)
{
    for (const bool method : {true, false})
    {
        display.timingMethodSleep = method ? 1 : 0;
        display.sleepFallback = method ? 0 : 1;
        display.vsync = 1;
        EXPECT_EQ(Frame(1000), 1u);
        display.vsync = 0;
        EXPECT_EQ(Frame(1000), 0u);
    }
    EXPECT_EQ(source.opens, 0);
}

TEST_F(VBlankPacing, ADisplayResetThisFrameIsNotPaced)
{
    EXPECT_FALSE(VBlankPacing_WaitForFrame(display, true, source));
    Advance(1000);
    EXPECT_FALSE(VBlankPacing_WaitForFrame(display, true, source));
    EXPECT_EQ(source.opens, 0);
}

TEST_F(VBlankPacing, TenLongWaitsInTheLastSixtyFallBackToSleepOnceUntilTheDisplayChanges)
{
    ConsoleCapture capture(g_pDebugConsole);
    constexpr int64_t kLong = kPeriod60 * 12 / 10; // beyond 1.1 periods
    Frame(0);
    // Nine long waits spread among normal ones never count ten at once: the
    // ring forgets each before the next nine come.
    for (int round = 0; round < 3; ++round)
    {
        Waits(9, kLong);
        Waits(60, 1000);
    }
    EXPECT_EQ(display.sleepFallback, 0);
    EXPECT_EQ(capture.Text(), "");

    // The ring holds the last 59 waits (one slot stays free).
    Waits(9, kLong);
    Waits(49, 1000);
    Waits(1, kLong);
    EXPECT_EQ(display.sleepFallback, 1);
    EXPECT_EQ(display.pacing.longWaits, 0);
    const int32_t opens = source.opens;
    for (int i = 0; i < 5; ++i)
        Frame(1000);
    EXPECT_EQ(source.opens, opens) << "sleep timing waits for no blank";
    EXPECT_EQ(capture.Text(), kLongWaitMessage);

    VBlankPacing_NoteDisplay(display, display.monitor); // same display: no change
    EXPECT_EQ(display.sleepFallback, 1);
    VBlankPacing_NoteDisplay(display, display.monitor + 1);
    EXPECT_EQ(display.sleepFallback, 0);
    source.waitUs = 1000;
    Frame(1000);
    Frame(1000);
    EXPECT_GT(source.opens, opens) << "vertical-blank waits are back";
}

TEST_F(VBlankPacing, AnOutputThatCannotBeFoundFallsBackWithItsMessage)
{
    ConsoleCapture capture(g_pDebugConsole);
    source.available = false;
    Frame(0);
    EXPECT_EQ(Frame(1000), 1u);
    EXPECT_EQ(display.sleepFallback, 1);
    EXPECT_EQ(capture.Text(),
              "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
}

TEST(VBlankRefresh, TheRefreshInUseFollowsCompositorAndDisplayMode)
{
    struct Case
    {
        float composition; // 0: unknown
        float mode;        // 0: unknown
        float inUse;
    };
    const Case cases[] = {
        {60.0f, 144.0f, 60.0f},  // the slower of the two
        {59.94f, 60.0f, 59.94f}, // within 1%: the compositor's
        {60.0f, 59.0f, 59.0f},   // beyond 1%: the mode's
        {0.0f, 0.0f, 60.0f},     // neither known: as it was
        {0.0f, 75.0f, 60.0f},    // never above the compositor's last rate
        {0.0f, 50.0f, 50.0f},
    };
    for (const Case& c : cases)
    {
        DisplaySettings display;
        VBlankPacing_TrackRefresh(display, c.composition, c.mode);
        EXPECT_FLOAT_EQ(display.refreshRate, c.inUse) << c.composition << " " << c.mode;
    }
}

} // namespace
