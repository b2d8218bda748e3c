// What the layers below the rooms read of the current room: whether one is
// running, its size and speed, the view being drawn and the settings of its
// views. The rooms install theirs at start-up; the defaults answer as if no
// room ran.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

// Installed by LayerHooks_Views() (runner/layerhooks/LayerHooks_Views.cpp).
struct RoomQueries
{
    bool (*hasRoom)() = [] { return false; };
    // 0 without a room.
    int32_t (*width)() = [] { return 0; };
    int32_t (*height)() = [] { return 0; };
    int32_t (*speed)() = [] { return 0; };
    // The view being drawn or updated (view_current); 0 outside.
    int32_t (*currentView)() = [] { return 0; };
    // Whether view n (0 .. 7) of the current room is shown and draws to the
    // application surface.
    bool (*viewOnSurface)(int32_t n) = [](int32_t) { return false; };
    // The camera id of view n (0 .. 7) of the current room; -1 for none.
    int32_t (*viewCamera)(int32_t n) = [](int32_t) { return -1; };
};
