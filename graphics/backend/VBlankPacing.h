// Frame pacing on the display's vertical blank: the sleep to just before
// the frame deadline, the wait for the blank, the watch over waits that run
// long (falling back to sleep-based timing), and the choice of the refresh
// rate in use.
#pragma once

#include "graphics/backend/DisplaySettings.h"

#include <cstdint>

// Where vertical blanks come from: the display of the swap chain's window.
class VBlankSource
{
public:
    virtual ~VBlankSource() = default;
    // Finds the display; false when the window's display cannot be used.
    virtual bool Open() = 0;
    // Blocks until the next vertical blank of the opened display.
    virtual void Wait() = 0;
};

// Paces the frame: returns true when the present should still synchronise
// with the vertical blank (nothing was waited here). resetPending: a display
// reset runs this frame, so nothing is paced.
bool VBlankPacing_WaitForFrame(DisplaySettings& display, bool resetPending, VBlankSource& source);

// The present's sync interval: with sleep timing vsync alone decides;
// otherwise the frame is paced first (its time kept in lastPacingTime).
uint32_t VBlankPacing_SyncInterval(DisplaySettings& display, VBlankSource& source);

// Forgets the waits and the long-wait count.
void VBlankPacing_ClearRing(VBlankPacing& pacing);

// A move to another display brings vertical-blank timing back.
void VBlankPacing_NoteDisplay(DisplaySettings& display, int32_t monitor);

// The refresh rate in use from the compositor's rate and the display mode's
// frequency (each 0 when unknown).
void VBlankPacing_TrackRefresh(DisplaySettings& display, float compositionRate, float modeRate);
