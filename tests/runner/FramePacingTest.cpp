#include "graphics/backend/DisplaySettings.h"
#include "base/options/Options.h"
#include "base/time/FrameClock.h"
#include "runner/run/FramePacing.h"
#include "runtime/objects/ObjectPoolDrain.h"
#include "runner/run/Run_Frame.h"
#include "base/time/FrameTiming.h"
#include "runner/run/Run_Lifecycle.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/rooms/Run_Room.h"
#include "runner/run/Run_Step.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "base/gamedata/GameData_Header.h"
#include "net/debugger/Debug_Poll.h"
#include "base/window/MainWindowState.h"
#include "base/support/ProcessState.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A clock that moves only when the code under test sleeps, pumps messages
// or (through the fake room) does work.
struct FakeClock
{
    int64_t nowNs = 1000000000;
    std::vector<int64_t> sleeps; // microseconds asked of the coarse sleep
    int32_t pumps = 0;
    int64_t pumpCostUs = 50;
    int64_t readCostNs = 0; // each clock read moves the clock
    int64_t sleepShortUs = 0; // each sleep wakes this much before its end
};

FakeClock s_clock;

int64_t FakeCounter()
{
    s_clock.nowNs += s_clock.readCostNs;
    return s_clock.nowNs;
}

int64_t FakeTickMilliseconds()
{
    return s_clock.nowNs / 1000000;
}

void FakeSleep(int64_t us)
{
    s_clock.sleeps.push_back(us);
    s_clock.nowNs += std::max<int64_t>(us - s_clock.sleepShortUs, 1) * 1000;
}

void FakePump()
{
    ++s_clock.pumps;
    s_clock.nowNs += s_clock.pumpCostUs * 1000;
}

const TimingSource kFakeSource = {FakeCounter, 1000000000, FakeTickMilliseconds, FakeSleep, FakePump};

// The fake room: a speed, and work that costs time on every walk of its
// active list.
int32_t s_roomSpeed = 60;
bool s_hasRoom = true;
int64_t s_workUs = 0;

bool HasRoom() { return s_hasRoom; }
bool NotPersistent() { return false; }
int32_t Speed() { return s_roomSpeed; }
void SetSpeed(int32_t speed) { s_roomSpeed = speed; }
CInstance* Head()
{
    s_clock.nowNs += s_workUs * 1000;
    return nullptr;
}
CInstance* Next(CInstance*) { return nullptr; }
void Nothing() {}
int32_t Size() { return 1000; }
const RunRoomAccess kFakeRoom = {HasRoom, NotPersistent, Speed,   SetSpeed, Size,    Size,   Head,
                                 Next,    Nothing,       Nothing, Nothing,  Nothing, Nothing};

class FramePacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_clock = FakeClock{};
        s_roomSpeed = 60;
        s_hasRoom = true;
        s_workUs = 0;
        TestHooks_SetTimingSource(&kFakeSource);
        TestHooks_SetRoomAccess(&kFakeRoom);
        g_DisplaySettings = DisplaySettings{};
        // A display rate that never lines up with the targets below, so that
        // the wait rather than the vertical blank paces.
        g_DisplaySettings.refreshRate = 73.0f;
        g_DisplaySettings.sleepFallback = 0;
        g_SleepMargin = 10;
        g_fFormat2 = false;
        Run_SetGameSpeed(60.0f);
        g_NewRoom = ROOM_CHANGE_NONE;
        g_RunnerProcess.running = 1;
        g_FrameTiming = FrameTiming{};
        g_FrameTiming.previousCall = Timing_GetTime();
        Run_ResetFrameTiming(Timing_GetTime());
    }
    void TearDown() override
    {
        TestHooks_SetTimingSource(nullptr);
        TestHooks_SetRoomAccess(nullptr);
        g_RunnerProcess.running = 0;
        g_fFormat2 = false;
        FrameClock_SetRate(&g_GameClock, 0.0);
        g_DisplaySettings = DisplaySettings{};
    }

    // Fake microseconds that frames take.
    int64_t RunFrames(int32_t count)
    {
        const int64_t start = Timing_GetTime();
        for (int32_t i = 0; i < count; ++i)
            Run_PacedFrame();
        return Timing_GetTime() - start;
    }
};

TEST(FramePacingMath, WaitIsTheRestOfTheFrameClampedToOneSecond)
{
    struct Case
    {
        int32_t rate;
        int64_t elapsed;
        int64_t wait;
    };
    const Case cases[] = {
        {60, 0, 16666}, {60, 6666, 10000}, {60, 20000, 0}, {1, 0, 1000000}, {1, -500000, 1000000}, {30, 33333, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacing_Wait(c.rate, c.elapsed), c.wait) << c.rate << " " << c.elapsed;
}

TEST(FramePacingMath, VerticalBlankPacesOnlyNearWholeMultiplesBelowFive)
{
    struct Case
    {
        float refresh;
        int32_t target;
        int32_t interval;
    };
    const Case cases[] = {
        {60.0f, 60, 1}, {120.0f, 60, 2}, {144.0f, 60, 0}, {59.94f, 60, 1}, {239.9f, 60, 4},
        {300.0f, 60, 0}, // five times the target never selects an interval of 5
        {60.0f, 1000, 0}, // a display far slower than the target cannot pace it
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacing_VBlankInterval(c.refresh, c.target), c.interval) << c.refresh << "/" << c.target;
}

// The margin is waited out in one sleep with a pump before and after it,
// never by reading the clock in a loop: each wake-up costs the main thread a
// switch and a pump, so the wait wakes twice, however long the margin.
TEST_F(FramePacing, PreciseSleepStopsOneMarginEarlyThenSleepsTheRestInOneStep)
{
    s_clock.pumpCostUs = 30;
    const int64_t start = Timing_GetTime();
    Timing_PreciseSleep(25000, true);
    const int64_t slept = Timing_GetTime() - start;
    ASSERT_EQ(s_clock.sleeps.size(), 2u);
    EXPECT_EQ(s_clock.sleeps[0], 15000);
    EXPECT_EQ(s_clock.sleeps[1], 10000 - s_clock.pumpCostUs);
    EXPECT_EQ(s_clock.pumps, 2);
    // Over by the last pump, late by no more than it.
    EXPECT_GE(slept, 25000);
    EXPECT_LE(slept, 25000 + s_clock.pumpCostUs);
}

// A sleep that wakes before its end (a signal, a host timer that rounds
// down) does not end the wait early: the rest is slept again.
TEST_F(FramePacing, PreciseSleepThatWakesEarlySleepsTheRestAgain)
{
    s_clock.pumpCostUs = 30;
    s_clock.sleepShortUs = 400;
    const int64_t start = Timing_GetTime();
    Timing_PreciseSleep(25000, true);
    const int64_t slept = Timing_GetTime() - start;
    EXPECT_GE(slept, 25000);
    EXPECT_LE(slept, 25000 + s_clock.pumpCostUs);
    ASSERT_GE(s_clock.sleeps.size(), 3u);
    for (size_t i = 2; i < s_clock.sleeps.size(); ++i)
        EXPECT_LT(s_clock.sleeps[i], s_clock.sleeps[i - 1]);
    EXPECT_EQ(s_clock.pumps, static_cast<int32_t>(s_clock.sleeps.size()));
}

TEST_F(FramePacing, PreciseSleepIsCappedAtThreeSecondsAndSkipsNothingToWait)
{
    Timing_PreciseSleep(0, true);
    Timing_PreciseSleep(-5, true);
    EXPECT_TRUE(s_clock.sleeps.empty());
    EXPECT_EQ(s_clock.pumps, 0);
    const int64_t start = Timing_GetTime();
    Timing_PreciseSleep(5000000, true);
    const int64_t slept = Timing_GetTime() - start;
    EXPECT_GE(slept, kTimingMaxSleep);
    EXPECT_LE(slept, kTimingMaxSleep + s_clock.pumpCostUs);
    // A wait shorter than the margin has no coarse sleep: one pump, then the rest.
    s_clock.sleeps.clear();
    Timing_PreciseSleep(4000, true);
    ASSERT_FALSE(s_clock.sleeps.empty());
    EXPECT_EQ(s_clock.sleeps[0], 4000 - s_clock.pumpCostUs);
}

TEST_F(FramePacing, FramesFollowTheRoomSpeedDespiteWork)
{
    s_roomSpeed = 30;
    s_workUs = 4000; // each step walks the room twice
    const int64_t took = RunFrames(60);
    // Two seconds, give or take one frame and the spin's granularity.
    EXPECT_NEAR(static_cast<double>(took), 2000000.0, 1000000.0 / 30);
    EXPECT_EQ(g_FrameTiming.targetRate, 30);
    EXPECT_NEAR(g_FrameTiming.measuredRate, 30, 1);
    EXPECT_EQ(Run_PacedFrame(), 30);
}

TEST_F(FramePacing, RoomSpeedZeroIsRaisedToOneAndNoRoomPacesAtSixty)
{
    s_roomSpeed = 0;
    EXPECT_EQ(Run_PacedFrame(), 1);
    EXPECT_EQ(s_roomSpeed, 1);
    s_hasRoom = false;
    const int64_t took = RunFrames(60);
    EXPECT_EQ(g_FrameTiming.targetRate, 60);
    EXPECT_NEAR(static_cast<double>(took), 1000000.0, 1000000.0 / 60);
}

TEST_F(FramePacing, GameClockRateSetsThePaceInGameClockMode)
{
    g_fFormat2 = true;
    s_roomSpeed = 10; // not read in game-clock mode
    FrameClock_SetRate(&g_GameClock, 50.0);
    const int64_t accumulatedBefore = g_GameClock.accumulated;
    const int64_t took = RunFrames(50);
    EXPECT_NEAR(static_cast<double>(took), 1000000.0, 1000000.0 / 50);
    EXPECT_EQ(g_FrameTiming.targetRate, 50);
    // The game clock advances by whole fixed steps.
    EXPECT_EQ(g_GameClock.accumulated - accumulatedBefore, 50 * 20000);
    EXPECT_EQ(Run_PacedFrame(), 50);
}

// A game-clock game whose data gives no usable game speed is paced by the
// room speed: thirty steps in each second of the injected clock at speed 30.
TEST_F(FramePacing, MissingGameSpeedPacesByTheRoomSpeed)
{
    const float speeds[] = {0.0f, -30.0f, std::nanf(""), INFINITY};
    for (float speed : speeds)
    {
        g_fFormat2 = true;
        g_GameHeader.gameSpeed = speed;
        Run_PrepareTiming();
        s_roomSpeed = 30;
        int32_t steps = 0;
        Run_SetStepOverride([](RunStepContext*) { s_clock.nowNs += 1000000; });
        const int64_t start = Timing_GetTime();
        while (Timing_GetTime() - start < 3000000)
        {
            Run_PacedFrame();
            ++steps;
        }
        Run_SetStepOverride(nullptr);
        EXPECT_NEAR(steps, 90, 1) << speed;
        EXPECT_EQ(g_FrameTiming.targetRate, 30) << speed;
        EXPECT_EQ(Run_FrameRate(), 30) << speed;
        EXPECT_NEAR(g_FrameTiming.measuredRate, 30, 1) << speed;
        EXPECT_FALSE(s_clock.sleeps.empty()) << speed;
    }
    // The header's own speed paces otherwise, whatever the room says.
    g_GameHeader.gameSpeed = 45.0f;
    Run_PrepareTiming();
    const int64_t took = RunFrames(45);
    EXPECT_NEAR(static_cast<double>(took), 1000000.0, 1000000.0 / 45);
    EXPECT_EQ(Run_FrameRate(), 45);
    g_GameHeader.gameSpeed = 0.0f;
}

// game_set_speed(0) in a game whose data gave a speed: the game asked for
// unpaced frames.
TEST_F(FramePacing, GameClockRateZeroRunsUnpaced)
{
    g_fFormat2 = true;
    FrameClock_SetRate(&g_GameClock, 0.0);
    s_workUs = 2500; // 5 ms of work per frame
    RunFrames(10);
    EXPECT_TRUE(s_clock.sleeps.empty());
    EXPECT_EQ(g_FrameTiming.targetRate, 60);
    // The measured rate of the game clock: one frame per 5 ms of work.
    EXPECT_NEAR(Run_PacedFrame(), 200, 5);
}

TEST_F(FramePacing, VerticalBlankTakesOverOnAWholeMultipleDisplay)
{
    struct Case
    {
        float refresh;
        int32_t swapInterval;
        bool sleeps;
    };
    const Case cases[] = {{120.0f, 2, false}, {144.0f, 1, true}};
    for (const Case& c : cases)
    {
        g_DisplaySettings.swapInterval = 0;
        s_clock.sleeps.clear();
        g_DisplaySettings.refreshRate = c.refresh;
        RunFrames(3);
        EXPECT_EQ(g_DisplaySettings.swapInterval, c.swapInterval) << c.refresh;
        EXPECT_EQ(!s_clock.sleeps.empty(), c.sleeps) << c.refresh;
    }
    // With the sleep fallback the frame sleeps and leaves the interval alone.
    s_clock.sleeps.clear();
    g_DisplaySettings.refreshRate = 120.0f;
    g_DisplaySettings.swapInterval = 0;
    g_DisplaySettings.sleepFallback = 1;
    RunFrames(3);
    EXPECT_EQ(g_DisplaySettings.swapInterval, 0);
    EXPECT_FALSE(s_clock.sleeps.empty());
}

int32_t s_steps = 0;

TEST_F(FramePacing, OnlyARunningUnpausedGameSteps)
{
    s_roomSpeed = 30;
    s_steps = 0;
    Run_SetStepOverride([](RunStepContext*) { ++s_steps; });
    g_DebuggerPaused = 1;
    EXPECT_EQ(Run_PacedFrame(), 30);
    EXPECT_EQ(s_steps, 0);
    g_DebuggerPaused = 0;
    g_MainWindow.pendingResize.countdown = 2;
    RunFrames(2);
    EXPECT_EQ(s_steps, 2);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 0);
    // game_end: the room change ends the game and the frame reports 60.
    g_NewRoom = ROOM_CHANGE_END_GAME;
    EXPECT_EQ(Run_PacedFrame(), 60);
    EXPECT_EQ(g_RunnerProcess.running, 0);
    g_NewRoom = ROOM_CHANGE_NONE;
    // A stopped game only waits.
    EXPECT_EQ(Run_PacedFrame(), 60);
    EXPECT_EQ(s_steps, 3);
    Run_SetStepOverride(nullptr);
}

TEST_F(FramePacing, WithoutFrameLimitingNothingWaits)
{
    g_FrameLimiting = 0;
    const int64_t took = RunFrames(10);
    g_FrameLimiting = 1;
    EXPECT_TRUE(s_clock.sleeps.empty());
    EXPECT_LT(took, 1000);
}

// Pooled objects on two lists, linked through their pool links.
struct Pools
{
    ZqObjectBase* heads[2] = {};
    void Fill(int32_t list, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            auto* object = new ZqObjectBase(0, VALUE_UNSET);
            object->m_pPoolNext = heads[list];
            if (heads[list] != nullptr)
                heads[list]->m_pPoolPrev = object;
            heads[list] = object;
        }
    }
    int32_t Count(int32_t list) const
    {
        int32_t count = 0;
        for (ZqObjectBase* o = heads[list]; o != nullptr; o = o->m_pPoolNext)
            ++count;
        return count;
    }
    ~Pools() { ObjectPools_DrainLists(heads, 2, INT64_MAX); }
};

TEST_F(FramePacing, PoolDrainStopsWhenTheBudgetIsSpentAndKeepsTheRest)
{
    Pools pools;
    pools.Fill(0, 20);
    pools.Fill(1, 5);
    s_clock.readCostNs = 3000; // 3 us per clock read
    // The clock is read after every 8th deletion: after 16 deletions 6 us
    // have passed, more than the 5 us budget.
    EXPECT_EQ(ObjectPools_DrainLists(pools.heads, 2, 5), 0);
    EXPECT_EQ(pools.Count(0), 4);
    EXPECT_EQ(pools.heads[0]->m_pPoolPrev, nullptr);
    EXPECT_EQ(pools.Count(1), 5);
    // A large budget empties every list and keeps what it did not use.
    const int64_t left = ObjectPools_DrainLists(pools.heads, 2, 1000000);
    EXPECT_GT(left, 990000);
    EXPECT_EQ(pools.heads[0], nullptr);
    EXPECT_EQ(pools.heads[1], nullptr);
    EXPECT_EQ(ObjectPools_DrainLists(pools.heads, 2, -3), 0);
}

// Released structs wait in the runtime's pools; a frame that has time to
// wait deletes them first.
TEST_F(FramePacing, FramesDeletePooledObjectsWhileTheyWait)
{
    for (int32_t i = 0; i < 20; ++i)
    {
        auto* object = new ZqObjectBase(0, VALUE_UNSET);
        object->m_objectKind = OBJECT_KIND_STRUCT;
        ZqObjectBase_PushToPool(object);
    }
    ASSERT_GE(ZqObjectBase_PoolCount(OBJECT_KIND_STRUCT), 20);
    // No collector slice in this frame: it could pool more structs after
    // the wait.
    const bool collector = g_GC.enabled;
    g_GC.enabled = false;
    Run_PacedFrame();
    g_GC.enabled = collector;
    EXPECT_EQ(ZqObjectBase_PoolCount(OBJECT_KIND_STRUCT), 0);
    EXPECT_FALSE(s_clock.sleeps.empty()); // the rest of the wait is slept
}

TEST_F(FramePacing, FixedRateClockStepsByWholeFramesAndPauses)
{
    FrameClock clock;
    FrameClock_SetRate(&clock, 4.0);
    FrameClock_Tick(&clock);
    EXPECT_EQ(clock.lastDelta, 250000);
    clock.paused = 1;
    FrameClock_Tick(&clock);
    EXPECT_EQ(clock.accumulated, 250000);
    EXPECT_DOUBLE_EQ(FrameClock_GetFPS(&clock), 4.0);
    FrameClock_SetRate(&clock, 0.0);
    EXPECT_DOUBLE_EQ(FrameClock_GetFPS(&clock), 30.0);
}
} // namespace
