/*
 * Checks game_set_speed and game_get_speed and their effect on the global g_GameClock. The last
 * argument picks the unit: 0 for frames per second, 1 for microseconds per frame. The last test
 * runs whole frames on an injected clock and counts step events, which shows that a running room
 * follows the speed set.
 */
#include "base/gamedata/GameData_Header.h"
#include "base/support/ProcessState.h"
#include "base/test/TestHooks.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "base/time/Timing.h"
#include "graphics/backend/DisplaySettings.h"
#include "runner/run/Run_Frame.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/runner/EventTestWorld.h"

namespace
{
// Kept at namespace scope because the event handler is a plain function and cannot capture; a test
// must zero it before it counts.
int32_t s_steps = 0;

void CountStep(ZqObjectBase*, ZqObjectBase*)
{
    ++s_steps;
}

class GameSpeed : public EventTestWorld
{
protected:
    void TearDown() override
    {
        // g_GameClock outlives the fixture, so the rate goes back to 0, no fixed rate, before the
        // next test.
        FrameClock_SetRate(&g_GameClock, 0.0);
        EventTestWorld::TearDown();
    }

    LibraryTable m_table;
};

TEST_F(GameSpeed, SetAndGetInFramesPerSecondAndMicroseconds)
{
    CallBuiltin("game_set_speed", {Num(60), Num(0)});
    EXPECT_DOUBLE_EQ(CallReal("game_get_speed", {Num(1)}), 1000000.0 / 60.0);
    EXPECT_EQ(CallReal("game_get_speed", {Num(0)}), 60.0);
    CallBuiltin("game_set_speed", {Num(16667), Num(1)});
    // 1000000 / 16667 is 59.9988.
    EXPECT_NEAR(CallReal("game_get_speed", {Num(0)}), 59.9988, 1e-4);
    // An unknown kind changes nothing; reading with it gives microseconds.
    CallBuiltin("game_set_speed", {Num(30), Num(2)});
    EXPECT_NEAR(CallReal("game_get_speed", {Num(0)}), 59.9988, 1e-4);
    EXPECT_EQ(CallReal("game_get_speed", {Num(7)}), 16667.0);
    // Time cannot run backwards: the rate stays.
    EXPECT_EQ(ReportedError([] { CallBuiltin("game_set_speed", {Num(-1), Num(0)}); }),
              "game_set_speed() - game time can't run backwards");
    EXPECT_EQ(CallReal("game_get_speed", {Num(1)}), 16667.0);
    // Zero, whatever the kind, means no fixed rate.
    CallBuiltin("game_set_speed", {Num(0), Num(5)});
    EXPECT_EQ(CallReal("game_get_speed", {Num(0)}), 0.0);
    EXPECT_EQ(CallReal("game_get_speed", {Num(1)}), 0.0);
}

TEST_F(GameSpeed, SettingTheSpeedRestartsTheClock)
{
    TestHooks_SetUnpacedFrames(true);
    CallBuiltin("game_set_speed", {Num(50), Num(0)});
    FrameClock_Tick(&g_GameClock);
    FrameClock_Tick(&g_GameClock);
    // At 50 frames per second one tick is 20000 microseconds, so two ticks make 40000.
    EXPECT_EQ(g_GameClock.accumulated, 40000);
    CallBuiltin("game_set_speed", {Num(25), Num(0)});
    EXPECT_EQ(g_GameClock.accumulated, 0);
    EXPECT_EQ(g_GameClock.lastDelta, 0);
    // A read moves the injected clock on by 100, so this read lies 100 past the one stored in
    // lastTick.
    EXPECT_EQ(g_GameClock.lastTick, Timing_GetTime() - 100); // one clock read later
    TestHooks_SetUnpacedFrames(false);
}

TEST_F(GameSpeed, ARunningRoomStepsAtTheSpeedSet)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, CountStep);
    PrepareEvents();
    AddInstance(object);
    s_steps = 0;

    // Game-clock pacing, waits on an injected clock, the display's vertical
    // blank left out.
    const bool format2 = g_fFormat2;
    g_fFormat2 = true;
    g_DisplaySettings = DisplaySettings{};
    g_DisplaySettings.sleepFallback = 1;
    g_RunnerProcess.running = 1;
    TestHooks_SetUnpacedFrames(true);
    CallBuiltin("game_set_speed", {Num(30), Num(0)});
    g_FrameTiming = FrameTiming{};
    // The timing was just cleared, so without this the first frame would be measured from time 0.
    g_FrameTiming.previousCall = Timing_GetTime();
    Run_ResetFrameTiming(Timing_GetTime());

    const int64_t start = Timing_GetTime();
    // The limit is in microseconds of the injected clock, so the step count does not depend on the
    // machine's speed.
    while (Timing_GetTime() - start < 4000000)
        Run_PacedFrame();

    // Four seconds of the frame clock: 120 steps, give or take one.
    EXPECT_NEAR(s_steps, 120, 1);
    EXPECT_EQ(g_FrameTiming.targetRate, 30);
    EXPECT_NEAR(g_FrameTiming.measuredRate, 30, 1);

    TestHooks_SetUnpacedFrames(false);
    g_RunnerProcess.running = 0;
    g_fFormat2 = format2;
    g_DisplaySettings = DisplaySettings{};
}
} // namespace
