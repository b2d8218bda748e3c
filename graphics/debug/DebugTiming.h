// Frame timing for the debug overlay's bar: the runner's stages mark their
// time as spans (a start, an end, a colour and a label) that may nest. A
// frame of timing begins with the first span after the previous overlay
// frame and holds a "Total" span over everything; the overlay ends it.
#pragma once

#include <cstdint>

struct DebugTimingSpan
{
    int64_t start = 0; // microseconds
    int64_t end = 0;
    uint32_t colour = 0; // vertex colour: alpha in the top byte over 0xBBGGRR
    const char* label = nullptr;
};

// Spans recorded in one frame, and open spans nested at most; a span past
// either is not recorded, and its end closes nothing.
constexpr int32_t kDebugTimingMaxSpans = 1024;
constexpr int32_t kDebugTimingMaxOpen = 620;

// Starts a frame: no span open, the span list emptied, the back end's frame
// counters at 0, then "Total" opened as the first span. Other spans are
// recorded only while the overlay shows the timing bar.
void DebugTiming_BeginFrame();
// Begins a frame when none has begun.
void DebugTiming_EnsureFrame();
void DebugTiming_Begin(uint32_t colour, const char* label);
// Closes the innermost open span; nothing when none is open.
void DebugTiming_End();

// The frame as recorded so far, for the overlay.
bool DebugTiming_FrameBegun();
int64_t DebugTiming_FrameStart();
int32_t DebugTiming_SpanCount();
const DebugTimingSpan* DebugTiming_Spans();
// Ends the frame: no span open, a new frame begins with the next span.
void DebugTiming_EndFrame();

// A span over a C++ scope.
class DebugTimingScope
{
public:
    DebugTimingScope(uint32_t colour, const char* label) { DebugTiming_Begin(colour, label); }
    ~DebugTimingScope() { DebugTiming_End(); }
    DebugTimingScope(const DebugTimingScope&) = delete;
    DebugTimingScope& operator=(const DebugTimingScope&) = delete;
};

// The spans of the runner's stages.
constexpr uint32_t kSpanColourTotal = 0xFF000080;
constexpr uint32_t kSpanColourCollector = 0xFFFF0000;
constexpr uint32_t kSpanColourIO = 0xFF00FF00;
constexpr uint32_t kSpanColourUpdate = 0xFF0000FF;
constexpr uint32_t kSpanColourDraw = 0xFF00FFFF;
constexpr uint32_t kSpanColourScroll = 0xFF008080;
constexpr uint32_t kSpanColourWait = 0xFF804040;
