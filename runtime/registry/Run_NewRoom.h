// The new-room code: -1 while no room change is pending; any other value is
// the change that the frame carries out after the step.
#pragma once

#include <cstdint>

constexpr int32_t ROOM_CHANGE_NONE = -1;
constexpr int32_t ROOM_CHANGE_END_GAME = -100;
constexpr int32_t ROOM_CHANGE_RESTART = -200;
constexpr int32_t ROOM_CHANGE_ABORT = -400;

extern int32_t g_NewRoom;
