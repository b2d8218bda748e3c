// Whether the game's window is shown (window_get_visible); mouse events are
// not dispatched while it is hidden.
#pragma once

#include <cstdint>

// Initially 1.
extern uint8_t g_WindowVisible;
