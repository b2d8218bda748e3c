#include "base/time/FrameTiming.h"

#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameClock.h"

#include <cmath>

FrameTiming g_FrameTiming;
int32_t g_DrawFrameCount = 0;

namespace
{
// Set when the game data gave no usable game speed: the room speed then
// paces a game-clock game whose clock has no fixed rate.
bool s_roomPacesGameClock = false;
} // namespace

bool Run_GameClockPaces()
{
    return g_fFormat2 && !(s_roomPacesGameClock && g_GameClock.fixedRate <= 0.0);
}

void Run_SetGameSpeed(float framesPerSecond)
{
    s_roomPacesGameClock = !(std::isfinite(framesPerSecond) && framesPerSecond > 0.0f);
    FrameClock_SetRate(&g_GameClock, s_roomPacesGameClock ? 0.0 : static_cast<double>(framesPerSecond));
}
