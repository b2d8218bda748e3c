// The frame loop's timing state that the layers below the runner read: the
// frame times, the count of drawn steps and whether the game clock paces the
// frame.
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
// Steps that reached the scroll stage; game preparation resets it.
extern int32_t g_DrawFrameCount;

// True in game-clock mode while the game clock paces the frame; false when
// the room speed does (outside game-clock mode, or in a game-clock game
// whose data gave no game speed).
bool Run_GameClockPaces();
// The game data's game speed for the game clock. A speed that is not a
// positive finite number leaves the clock without a fixed rate and lets the
// room speed pace the frame, so that such a game never runs unpaced.
void Run_SetGameSpeed(float framesPerSecond);
