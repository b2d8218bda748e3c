#include "graphics/debug/DebugTiming.h"

#include "base/options/Options.h"
#include "base/time/Timing.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/GraphicsOverlay.h"

namespace {

struct TimingFrame
{
    DebugTimingSpan spans[kDebugTimingMaxSpans];
    int32_t count = 0;
    DebugTimingSpan* open[kDebugTimingMaxOpen] = {};
    int32_t depth = 0;
    // Spans not recorded (past the open stack's depth or the span list, or
    // while the bar is hidden), whose ends close nothing rather than an outer
    // span early.
    int32_t unrecorded = 0;
    int64_t start = 0;
    bool begun = false;
};

// Preallocated: the frame's timing allocates nothing.
TimingFrame s_frame;

// Opens a span that starts at the given time.
void Open(uint32_t colour, const char* label, int64_t start)
{
    TimingFrame& f = s_frame;
    if (f.depth >= kDebugTimingMaxOpen || f.count >= kDebugTimingMaxSpans) {
        ++f.unrecorded;
        return;
    }
    DebugTimingSpan& span = f.spans[f.count++];
    f.open[f.depth++] = &span;
    span.start = start;
    span.colour = colour;
    span.label = label;
}

} // namespace

void DebugTiming_BeginFrame()
{
    TimingFrame& f = s_frame;
    f.begun = true;
    f.depth = 0;
    f.unrecorded = 0;
    f.start = Timing_GetTime();
    f.count = 0;
    g_GraphicsFrameCounters = GraphicsFrameCounters{};
    // fps_real is measured on "Total", whether the bar is shown or not.
    Open(kSpanColourTotal, "Total", f.start);
}

void DebugTiming_EnsureFrame()
{
    if (!s_frame.begun)
        DebugTiming_BeginFrame();
}

void DebugTiming_Begin(uint32_t colour, const char* label)
{
    DebugTiming_EnsureFrame();
    // The stages' spans are only timed while the bar shows them: reading the
    // clock is not free.
    if ((g_DebugFlags & kDebugOverlayFps) == 0) {
        ++s_frame.unrecorded;
        return;
    }
    Open(colour, label, Timing_GetTime());
}

void DebugTiming_End()
{
    TimingFrame& f = s_frame;
    if (f.unrecorded > 0) {
        --f.unrecorded;
        return;
    }
    if (f.depth > 0)
        f.open[--f.depth]->end = Timing_GetTime();
}

bool DebugTiming_FrameBegun()
{
    return s_frame.begun;
}

int64_t DebugTiming_FrameStart()
{
    return s_frame.start;
}

int32_t DebugTiming_SpanCount()
{
    return s_frame.count;
}

const DebugTimingSpan* DebugTiming_Spans()
{
    return s_frame.spans;
}

void DebugTiming_EndFrame()
{
    s_frame.depth = 0;
    s_frame.unrecorded = 0;
    s_frame.begun = false;
}
