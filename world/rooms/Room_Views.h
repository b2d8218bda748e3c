// Bringing the current room's views up to date before it is drawn (camera
// updates, or following without cameras), publishing their ports to the
// window's view mapping with the port scale factors, and sizing the window
// for a room.
#pragma once

#include <cstdint>

// The view being drawn or updated (view_current); 0 outside.
extern int32_t g_ViewCurrent;

void Room_UpdateViews();
// Sizes the window's client area for the current room: the bounding box
// of the visible ports from (0, 0), or the room, clamped to the display.
void Room_SetWindowSize();
