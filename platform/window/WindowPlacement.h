// Where the main window may go on the desktop: inside the usable area of its
// display (the desktop less its panels), frame and title bar included, so
// that no size the game asks for puts the window off the screen.
#pragma once

#include "platform/window/MainWindow.h"

#include <cstdint>

struct WindowArea
{
    int32_t x, y, width, height;
};

// The desktop's frame round the client area.
struct WindowFrame
{
    int32_t top, left, bottom, right;
};

struct WindowOrigin
{
    int32_t x, y;
};

// The client size asked for, shrunk keeping its aspect ratio where the
// window with its frame would not fit the area.
WindowSize Window_FitToArea(int32_t width, int32_t height, const WindowArea& area, const WindowFrame& frame);
// The client's top-left that centres the window with its frame in the area;
// a window larger than the area keeps its title bar at the area's top left.
WindowOrigin Window_CentreInArea(WindowSize client, const WindowArea& area, const WindowFrame& frame);

// The client's top-left moved as little as it takes for the window with its
// frame to lie inside the area (its title bar first, where it is larger).
WindowOrigin Window_KeepInArea(WindowOrigin client, WindowSize size, const WindowArea& area, const WindowFrame& frame);

// The usable area of the display the main window is on (the first display
// before there is a window); false when no real display answers, as under
// the offscreen driver, where window sizes stay as asked.
bool Window_GetUsableArea(WindowArea* area);
// The frame round the main window: what the desktop reports, else a title
// bar of kWindowFrameHeight.
WindowFrame Window_GetFrame();
