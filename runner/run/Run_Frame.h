// One turn of the main loop: the paced wait, the per-second frame count and,
// under the frame lock, the audio tick, the graphics frame around the step,
// the room change and the debugger poll. The timing state it keeps is
// base/time/FrameTiming.h.
#pragma once

#include <cstdint>

// Frame limiting (the debugger's profiler switches it off).
extern uint8_t g_FrameLimiting;

// The frame; returns the rate of Run_FrameRate, or 60 when the frame was
// skipped or the game ended.
int32_t Run_PacedFrame();
// The rate the game runs at: the game clock's in game-clock mode, else the
// room speed (at least 1), else 60. A game-clock game whose data gave no
// game speed runs at the room speed while its clock has no fixed rate.
int32_t Run_FrameRate();
// Starts the frame and second counts afresh at now.
void Run_ResetFrameTiming(int64_t now);
