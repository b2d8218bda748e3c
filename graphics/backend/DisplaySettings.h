// The display state that frame pacing reads and the present uses: vsync,
// the timing method, the refresh rates and the vertical-blank pacing record.
#pragma once

#include <cstdint>

constexpr int kVBlankRingSize = 60;

// Vertical-blank pacing: frame-end times, the drift carried between frames
// and a ring of the last 60 vertical-blank waits.
struct VBlankPacing
{
    int64_t previousFrameEnd = -1;
    int64_t lastFrameEnd = -1;
    int64_t drift = 0;
    int64_t waits[kVBlankRingSize] = {};
    int32_t oldest = 0;
    int32_t next = 0;
    int32_t longWaits = 0; // waits in the ring longer than 1.1 refresh periods
};

struct DisplaySettings
{
    float refreshRate = 60.0f;       // refresh rate in use
    float compositionRate = 60.0f;   // the rate the display's compositor reports
    uint8_t vsync = 1;
    uint8_t timingMethodSleep = 0;   // display_set_timing_method(0)
    uint8_t sleepFallback = 0;       // set when vertical-blank waits cannot be used
    int32_t swapInterval = 0;        // vblank count, written by the frame each frame
    int32_t targetFps = 60;          // written by the frame each frame
    int32_t monitor = -1;            // display the window was last seen on
    VBlankPacing pacing;
    int64_t lastPacingTime = 0;      // microseconds the last present spent pacing
    int64_t lastPresentTime = 0;     // microseconds of the last present without pacing
};

extern DisplaySettings g_DisplaySettings;
