/*
 * Each frame waits first and works second. FrameBody measures how long ago the last frame began,
 * asks TickTarget for the wanted rate, lets WaitOutFrame use up what is left of the frame's time,
 * and only then counts the frame and enters RunLockedFrame. All the helpers share g_FrameTiming,
 * whose times are in microseconds, so CountFrame must restart frameStart after the wait and before
 * the game's work. That way the work's own duration is taken off the next wait.
 */
#include "runner/run/Run_Frame.h"

#include "audio/Audio_Tick.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/threads/JobManager.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "base/time/Timing.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/debug/DebugTiming.h"
#include "net/debugger/Debug_Poll.h"
#include "net/network/WallpaperLink.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/WindowResize.h"
#include "runner/run/FramePacing.h"
#include "runner/run/Run_RoomChange.h"
#include "runner/run/Run_Step.h"
#include "runner/run/Run_TimeSources.h"
#include "runtime/buffers/BufferMutex.h"
#include "runtime/code/FrameTemp.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/debug/Profiler.h"
#include "runtime/objects/ObjectPoolDrain.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/rooms/Run_Room.h"

#include <algorithm>

// While this is 0, WaitOutFrame leaves before it sleeps or touches the display's swap interval,
// which then keeps its last value.
uint8_t g_FrameLimiting = 1;

namespace
{
constexpr int32_t kDefaultRate = 60;
// Both periods are counted in frames, not in seconds or milliseconds.
constexpr uint64_t kWallpaperTestUncovered = 60;
constexpr uint64_t kWallpaperTestCovered = 10;

// The rate is filled in even when unpaced is set, because it is still published as the target rate
// and as the display's target.
struct FrameTarget
{
    int32_t rate;
    bool unpaced;
};

// The room speed, raised to 1 in the room when it is below.
int32_t RoomRate()
{
    const RunRoomAccess& room = Run_Room();
    if (!room.hasRoom())
        return kDefaultRate;
    // The raised value is written back, so code that later reads the speed straight from the room,
    // such as PhysicsStage, gets it too.
    if (room.speed() < 1)
        room.setSpeed(1);
    return room.speed();
}

// Picks one of three targets: the room speed when the game clock does not pace, the clock's own
// rate when it has a fixed one, and otherwise 60 without any wait.
FrameTarget TickTarget()
{
    if (g_fFormat2)
        FrameClock_Tick(&g_GameClock);
    const bool unpaced = g_DebuggerUnpaced != 0;
    if (!Run_GameClockPaces())
        return {RoomRate(), unpaced};
    // The cast drops the fraction, so a clock at 59.94 gives a target of 59.
    if (g_GameClock.fixedRate > 0.0)
        return {static_cast<int32_t>(FrameClock_GetFPS(&g_GameClock)), unpaced};
    return {kDefaultRate, true};
}

// The wait, or 0 when the display's vertical blank paces the frame.
int64_t ChooseVBlankPacing(int64_t wait, const FrameTarget& target)
{
    DisplaySettings& display = g_DisplaySettings;
    if (display.timingMethodSleep || display.sleepFallback)
        return wait;
    // The interval and target are set before the unpaced exit, so an unpaced frame still follows
    // the vsync option.
    display.swapInterval = display.vsync ? 1 : 0;
    display.targetFps = target.rate;
    if (target.unpaced)
        return wait;
    const int32_t interval = FramePacing_VBlankInterval(display.refreshRate, target.rate);
    if (interval == 0)
        return wait;
    // With vsync on the interval is already 1, and a larger pacing interval wins: 1 against 2
    // gives 2. The software wait becomes 0, since waiting for the blank as well would delay the
    // frame twice.
    display.swapInterval = std::max(display.swapInterval, interval);
    return 0;
}

void WaitOutFrame(int64_t now, const FrameTarget& target)
{
    const int64_t overhead = g_ProfileFrame ? g_FrameTiming.profilerOverhead : 0;
    // The profiler's own cost is not charged to the frame. With 10000 microseconds since the frame
    // began and 2000 of overhead, elapsed is 8000.
    const int64_t elapsed = now - g_FrameTiming.frameStart - overhead;
    int64_t wait = target.unpaced ? 0 : FramePacing_Wait(target.rate, elapsed);
    if (!g_FrameLimiting)
        return;
    wait = ChooseVBlankPacing(wait, target);
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_ROOM_SPEED_SYNC);
    // The job manager and then the object pools may use the idle time for work. Each returns the
    // wait that replaces the one it was given, and the sleep takes what is left.
    if (g_pJobManager != nullptr)
        wait = g_pJobManager->IdleHook(wait);
    if (wait > 0)
        wait = ObjectPools_DrainFor(wait);
    Timing_Sleep(static_cast<uint64_t>(wait), true);
}

void CountFrame()
{
    const int64_t now = Timing_GetTime();
    FrameTiming& timing = g_FrameTiming;
    timing.frameStart = now;
    // If the clock has stepped back, the second's start moves back with it, so the comparison
    // below does not stall until the old time is reached again.
    timing.secondStart = std::min(timing.secondStart, now);
    // Whole clock seconds are compared, not a span of one second. With secondStart at 4900000 and
    // now at 5010000, 5 is above 4 and the count is published after only 110000 microseconds.
    if (now / 1000000 > timing.secondStart / 1000000)
    {
        timing.measuredRate = timing.framesThisSecond;
        timing.secondStart = now;
        timing.framesThisSecond = 0;
    }
    // Counted after the reset, so the frame that crosses into a new second belongs to the new one.
    ++timing.framesThisSecond;
}

// Other programs' windows and their stacking are not visible through the
// host window layer, so the wallpaper window always counts as uncovered.
bool WallpaperCovered()
{
    return false;
}

// True when the frame is skipped because the wallpaper window is covered.
bool SkipCoveredWallpaperFrame()
{
    FrameTiming& timing = g_FrameTiming;
    ++timing.wallpaperFrames;
    const uint64_t every = timing.wallpaperCovered ? kWallpaperTestCovered : kWallpaperTestUncovered;
    // Between tests the last answer stands. While uncovered, a test falls on frames 60, 120 and so
    // on; while covered, on every tenth frame, so that drawing resumes sooner.
    if (timing.wallpaperFrames % every != 0)
        return timing.wallpaperCovered != 0;
    timing.wallpaperCovered = WallpaperCovered() ? 1 : 0;
    return timing.wallpaperCovered != 0;
}

// A window-size request is applied over several frames, the device side
// finished on the last.
void ServicePendingResize()
{
    // A countdown of 3 applies the size on two frames (3 to 2, 2 to 1) and resets the display on
    // the third, ending at 0, where nothing more happens.
    int32_t& countdown = g_MainWindow.pendingResize.countdown;
    if (countdown > 1)
    {
        Window_ApplyPendingSize();
        --countdown;
    }
    else if (countdown == 1)
    {
        Graphics_ResetDisplay();
        countdown = 0;
    }
}

// The part run under the frame lock; false when the game ended.
bool RunLockedFrame()
{
    // The guard holds the lock until the function is left, by either return or by an exception.
    BufferMutexGuard lock;
    lock.Acquire();
    {
        ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_SOUND_TICK);
        Audio_Tick();
    }
    // While the debugger pauses the game, the audio tick and the debugger poll still run; only the
    // step, drawing and room change are left out.
    if (!g_DebuggerPaused)
    {
        ServicePendingResize();
        Graphics::StartFrame();
        if (g_ProfileFrame)
            Profiler::StepBegin();
        Run_Step();
        if (g_ProfileFrame)
            Profiler::StepEnd();
        Wallpaper_NetworkProcess();
        VirtualKeys_Draw();
        // A frame that switches rooms, or that drew nothing, is not shown.
        Graphics::EndFrame(g_NewRoom < 0 && g_DrawSwitches.drawEvents);
        // Comes after EndFrame, so the graphics frame is closed before the old room is taken down.
        if (Run_ProcessRoomChange())
            return false;
    }
    Profiler::FrameEnd();
    Debug_Poll();
    return true;
}

int32_t FrameBody()
{
    FrameTemp_Reset();
    Profiler::FrameBegin();
    const int64_t now = Timing_GetTime();
    // Real-time sources get the whole time between calls, the wait included, even when this frame
    // is skipped further down.
    TimeSources_AdvanceRealTime(now - g_FrameTiming.previousCall);
    g_FrameTiming.previousCall = now;
    // Keeps the elapsed time from going negative when the clock has stepped back.
    g_FrameTiming.frameStart = std::min(g_FrameTiming.frameStart, now);

    const FrameTarget target = TickTarget();
    g_FrameTiming.targetRate = target.rate;
    {
        DebugTimingScope span(kSpanColourWait, "TimingWait");
        WaitOutFrame(now, target);
    }

    if (!g_RunnerProcess.running)
    {
        Profiler::FrameEnd();
        return kDefaultRate;
    }
    CountFrame();
    // Tested after the wait and the count, so skipped frames are still paced and still appear in
    // the measured rate.
    if (g_RunnerSettings.wallpaper && SkipCoveredWallpaperFrame())
        return kDefaultRate;
    if (!RunLockedFrame())
        return kDefaultRate;
    return Run_FrameRate();
}
} // namespace

int32_t Run_FrameRate()
{
    if (!Run_GameClockPaces())
        return RoomRate();
    return static_cast<int32_t>(FrameClock_GetFPS(&g_GameClock));
}

void Run_ResetFrameTiming(int64_t now)
{
    // previousCall is left alone, so real-time sources still receive the time that passed before
    // the reset.
    g_FrameTiming.frameStart = now;
    g_FrameTiming.secondStart = now;
    g_FrameTiming.measuredRate = 0;
    g_FrameTiming.framesThisSecond = 0;
}

int32_t Run_PacedFrame()
{
    // Nothing is returned after the handler, so it must not come back.
    try
    {
        return FrameBody();
    }
    catch (const ZqTSLException& thrown)
    {
        // The frame lock's guard has released it while unwinding.
        HandleUncaughtException(thrown);
    }
}
