// One turn of the main loop: the paced wait, the per-second frame count and,
// under the frame lock, the audio tick, the graphics frame around the step,
// the room change and the debugger poll.
#pragma once

#include <cstdint>

// Frame timing state, microseconds unless said otherwise.
struct FrameTiming
{
    int64_t previousCall = 0;     // when the last frame began
    int64_t frameStart = 0;       // when the last wait ended
    int64_t secondStart = 0;
    int32_t framesThisSecond = 0;
    int32_t measuredRate = 0;     // frames of the last whole second (fps)
    int32_t targetRate = 60;      // what this frame paced to
    int64_t profilerOverhead = 0; // the profiler's own time in the previous frame
    uint64_t wallpaperFrames = 0;
    uint8_t wallpaperCovered = 0;
};

extern FrameTiming g_FrameTiming;
// Frame limiting (the debugger's profiler switches it off).
extern uint8_t g_FrameLimiting;

// The frame; returns the rate of Run_FrameRate, or 60 when the frame was
// skipped or the game ended.
int32_t Run_PacedFrame();
// The rate the game runs at: the game clock's in game-clock mode, else the
// room speed (at least 1), else 60. A game-clock game whose data gave no
// game speed runs at the room speed while its clock has no fixed rate.
int32_t Run_FrameRate();
// True in game-clock mode while the game clock paces the frame; false when
// the room speed does (outside game-clock mode, or in a game-clock game
// whose data gave no game speed).
bool Run_GameClockPaces();
// The game data's game speed for the game clock. A speed that is not a
// positive finite number leaves the clock without a fixed rate and lets the
// room speed pace the frame, so that such a game never runs unpaced.
void Run_SetGameSpeed(float framesPerSecond);
// Starts the frame and second counts afresh at now.
void Run_ResetFrameTiming(int64_t now);
