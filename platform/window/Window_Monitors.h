// The displays of the desktop as the window sees them: which part of a
// rectangle lies on each, and keeping the window on one of them.
#pragma once

#include "host/window/HostDisplays.h"

#include <cstdint>
#include <vector>

// Per display, eight values: the part of the rectangle on the display
// (left, top, right, bottom; all 0 when they do not overlap), then the
// display's own rectangle.
std::vector<double> Window_EnumMonitors(double x1, double y1, double x2, double y2);
// Moves a window that lies on no display onto the nearest one.
void Window_KeepOnMonitor();
// The desktop rectangle a wallpaper window covers, by monitor mode
// (MonitorMode): the primary display, display `index` where it exists (else
// the primary), or all displays together. False without displays.
bool Window_ChooseWallpaperRect(const HostRect* displays, int count, int32_t mode, int32_t index, HostRect* out);
