// The debug overlay: the frame-timing bar, the frames-per-second line and
// the texture-group listing drawn over a frame before it is presented.
#pragma once

// At graphics start-up: resets the overlay's state.
void DebugOverlay_Init();
// Starts the timing of a frame.
void DebugTiming_BeginFrame();
// Draws the overlay into the frame, once per frame before presenting.
void DebugOverlay_Frame();
// The real frame rate: a second divided by the length of the last frame's
// timed span (from the frame's start to its overlay), read as fps_real.
float DebugOverlay_RealFrameRate();
