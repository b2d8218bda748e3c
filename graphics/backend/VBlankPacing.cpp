/*
 * Holds frames to their target length by sleeping to just before the deadline and then waiting for
 * a vertical blank. VBlankPacing_SyncInterval runs the wait and picks the present interval, while
 * VBlankPacing_WaitForFrame carries the timing error into the next frame as drift. Measured blank
 * waits go into a ring in the shared DisplaySettings. Too many long ones, or a source that won't
 * open, set sleepFallback, which bypasses this path until VBlankPacing_NoteDisplay sees another
 * monitor. Times are in microseconds.
 */
#include "graphics/backend/VBlankPacing.h"

#include "base/console/Console.h"
#include "base/time/Timing.h"
#include "runtime/objects/ObjectPoolDrain.h"

#include <algorithm>

namespace
{
constexpr int64_t kWakeBeforeDeadline = 1500; // microseconds left for the blank wait
constexpr float kMaxSleep = 1000000.0f;
constexpr float kLongWaitFactor = 1.1f;
constexpr int32_t kLongWaitLimit = 10;
constexpr float kRefreshTolerance = 1.01f;

void FallBackToSleep(DisplaySettings& display, const char* message)
{
    g_pDebugConsole->Output("%s", message);
    display.sleepFallback = 1;
    VBlankPacing_ClearRing(display.pacing);
}

// Records one wait; the ring keeps the last 60 and counts the long ones.
void RecordWait(DisplaySettings& display, int64_t wait, float period)
{
    VBlankPacing& p = display.pacing;
    // At 60 Hz a period of 16667 gives a limit near 18333.
    const float limit = kLongWaitFactor * period;
    const int32_t after = (p.next + 1) % kVBlankRingSize;
    // One slot stays empty so that equal indices can only mean an empty ring; when it is full, the
    // oldest wait leaves and takes its count along.
    if (p.oldest == after)
    {
        if (static_cast<float>(p.waits[p.oldest]) > limit)
            --p.longWaits;
        p.oldest = (p.oldest + 1) % kVBlankRingSize;
    }
    p.waits[p.next] = wait;
    if (static_cast<float>(wait) > limit)
        ++p.longWaits;
    p.next = after;
    if (p.longWaits >= kLongWaitLimit)
        FallBackToSleep(display, "Vsync wait times out of bounds - reverting to sleep based timing\n");
}

// Sleeps to just before the deadline, then waits for the blank.
void SleepAndWait(DisplaySettings& display, int64_t elapsed, int64_t frameTime, float period, VBlankSource& source)
{
    const VBlankPacing& p = display.pacing;
    // At 60 fps with 4000 elapsed and no drift, 16666 - 1500 - 4000 leaves 11166; a late frame
    // goes negative and clamps to 0.
    float sleep = static_cast<float>(frameTime - kWakeBeforeDeadline - elapsed + p.drift);
    sleep = std::clamp(sleep, 0.0f, kMaxSleep);
    const int64_t rest = ObjectPools_DrainFor(static_cast<int64_t>(sleep));
    Timing_Sleep(static_cast<uint64_t>(rest), true);
    if (!source.Open())
    {
        FallBackToSleep(display,
                        "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
        return;
    }
    const int64_t start = Timing_GetTime();
    source.Wait();
    RecordWait(display, Timing_GetTime() - start, period);
}
} // namespace

bool VBlankPacing_WaitForFrame(DisplaySettings& display, bool resetPending, VBlankSource& source)
{
    VBlankPacing& p = display.pacing;
    // Read before -1 is replaced below, so the first call leaves drift alone.
    const int64_t previousEnd = p.lastFrameEnd;
    const int64_t now = Timing_GetTime();
    if (p.lastFrameEnd == -1)
        p.lastFrameEnd = now;
    const auto frameTime = static_cast<int64_t>(1000000.0 / std::max(display.targetFps, 1));
    const float period = 1000000.0f / (display.refreshRate > 0.0f ? display.refreshRate : 60.0f);

    bool result = true;
    if (resetPending)
        result = false;
    else if (display.swapInterval >= 1 && now - p.lastFrameEnd - p.drift < frameTime)
    {
        SleepAndWait(display, now - p.lastFrameEnd, frameTime, period, source);
        result = false;
    }

    p.previousFrameEnd = previousEnd;
    p.lastFrameEnd = Timing_GetTime();
    if (previousEnd != -1)
    {
        const auto bound = static_cast<int64_t>(period);
        // A frame of 17000 against 16666 adds -334, which shortens the next sleep. The bound of
        // one period keeps a long stall from being made up over many frames.
        p.drift = std::clamp(previousEnd + p.drift - p.lastFrameEnd + frameTime, -bound, bound);
    }
    return result;
}

uint32_t VBlankPacing_SyncInterval(DisplaySettings& display, VBlankSource& source)
{
    if (display.timingMethodSleep || display.sleepFallback)
        return display.vsync ? 1 : 0;
    const int64_t start = Timing_GetTime();
    const bool waitInPresent = VBlankPacing_WaitForFrame(display, false, source);
    display.lastPacingTime = Timing_GetTime() - start;
    // Yields 0 only for a swapInterval of 0, since a false result here already implies at least 1.
    return !waitInPresent || display.swapInterval != 0 ? 1 : 0;
}

void VBlankPacing_ClearRing(VBlankPacing& pacing)
{
    // The stored waits can stay, as RecordWait writes a slot before the indices expose it.
    pacing.oldest = 0;
    pacing.next = 0;
    pacing.longWaits = 0;
}

void VBlankPacing_NoteDisplay(DisplaySettings& display, int32_t monitor)
{
    if (monitor == display.monitor)
        return;
    display.monitor = monitor;
    display.sleepFallback = 0;
    VBlankPacing_ClearRing(display.pacing);
}

void VBlankPacing_TrackRefresh(DisplaySettings& display, float compositionRate, float modeRate)
{
    if (compositionRate > 0.0f)
        display.compositionRate = display.refreshRate = compositionRate;
    if (modeRate > 0.0f)
    {
        const float ratio = std::max(modeRate, display.refreshRate) / std::min(modeRate, display.refreshRate);
        if (ratio > kRefreshTolerance)
            display.refreshRate = modeRate;
    }
    // The slower rate wins: composition at 60 with a mode of 144 ends at 60.
    display.refreshRate = std::min(display.refreshRate, display.compositionRate);
}
