// The game clock: game time that either follows real time or advances by a
// fixed step per frame at the rate game_set_speed sets.
#pragma once

#include <cstdint>

struct FrameClock
{
    int64_t accumulated = 0; // microseconds of game time
    int64_t lastTick = 0;
    uint8_t paused = 0;
    double fixedRate = 0.0; // frames per second; <= 0 follows real time
    int64_t lastDelta = 0;
};

// The one game clock.
extern FrameClock g_GameClock;

void FrameClock_Reset(FrameClock* clock);
void FrameClock_SetRate(FrameClock* clock, double rate);
void FrameClock_Tick(FrameClock* clock);
double FrameClock_GetFPS(const FrameClock* clock);
