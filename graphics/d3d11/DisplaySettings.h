// The display state that frame pacing reads and the present uses.
#pragma once

#include <cstdint>

struct DisplaySettings
{
    float refreshRate = 60.0f;
    uint8_t vsync = 1;
    uint8_t timingMethodSleep = 0; // display_set_timing_method(0)
    // Set after repeated missed vertical blanks. Starts set while the present
    // does not wait for the vertical blank, so that frames are slept instead.
    uint8_t sleepFallback = 1;
    int32_t swapInterval = 0;      // written by the frame each frame
};

extern DisplaySettings g_DisplaySettings;
