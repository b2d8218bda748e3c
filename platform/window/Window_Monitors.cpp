/*
 * Works out how rectangles lie on the attached displays. It picks the monitor area for wallpaper
 * mode, lists the displays against a given region and brings a stray window back into view. Each
 * public function that needs the displays lists them afresh, so a changed monitor layout is picked
 * up on the next call.
 */
#include "platform/window/Window_Monitors.h"

#include "base/options/RunnerSettings.h"
#include "host/window/HostDisplays.h"
#include "platform/window/GameWindow.h"

#include <algorithm>
#include <cmath>

namespace {

struct Box
{
    double left;
    double top;
    double right;
    double bottom;
};

Box ToBox(const HostRect& rect)
{
    return Box{static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.right),
               static_cast<double>(rect.bottom)};
}

// Boxes that merely touch have a width or height of 0 and do not overlap.
double OverlapArea(const Box& a, const Box& b)
{
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0.0 && h > 0.0 ? w * h : 0.0;
}

// The gap along an axis is 0 where the boxes overlap on it. A window starting at x 2000 beside a
// display ending at 1920, level with it, is 80 away.
double Distance(const Box& a, const Box& b)
{
    const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
    const double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(dx, dy);
}

// The display that holds most of the box, else the nearest one; -1 when
// there is none.
int ChooseDisplay(const Box& window, const HostRect* displays, int count, bool* overlaps)
{
    int best = -1;
    double bestArea = 0.0;
    for (int i = 0; i < count; ++i) {
        const double area = OverlapArea(window, ToBox(displays[i]));
        // The strict comparison gives a tie to the earlier display.
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    *overlaps = best >= 0;
    if (best >= 0)
        return best;
    double nearest = 0.0;
    for (int i = 0; i < count; ++i) {
        const double distance = Distance(window, ToBox(displays[i]));
        // best < 0 accepts the first display whatever its distance, so nearest needs no large
        // starting value.
        if (best < 0 || distance < nearest) {
            nearest = distance;
            best = i;
        }
    }
    return best;
}

// The display list puts the primary display first.
constexpr int kPrimaryDisplay = 0;

// Reads displays[0] at once, so count must be at least 1; Window_ChooseWallpaperRect checks that
// first.
HostRect Union(const HostRect* displays, int count)
{
    HostRect all = displays[0];
    for (int i = 1; i < count; ++i) {
        all.left = std::min(all.left, displays[i].left);
        all.top = std::min(all.top, displays[i].top);
        all.right = std::max(all.right, displays[i].right);
        all.bottom = std::max(all.bottom, displays[i].bottom);
    }
    return all;
}

} // namespace

// Returns eight values per display, in list order: the part shared with the region as left, top,
// right, bottom, then the display's own four edges. A display outside the region keeps its place
// with four zeros, so the index of a display stays its position times eight.
std::vector<double> Window_EnumMonitors(double x1, double y1, double x2, double y2)
{
    HostRect displays[kHostDisplayMax];
    const int count = HostDisplays_List(displays, kHostDisplayMax);
    const Box area{x1, y1, x2, y2};
    std::vector<double> values;
    values.reserve(static_cast<size_t>(count) * 8);
    for (int i = 0; i < count; ++i) {
        const Box display = ToBox(displays[i]);
        if (OverlapArea(area, display) > 0.0)
            values.insert(values.end(), {std::max(area.left, display.left), std::max(area.top, display.top),
                                         std::min(area.right, display.right),
                                         std::min(area.bottom, display.bottom)});
        else
            values.insert(values.end(), {0.0, 0.0, 0.0, 0.0});
        values.insert(values.end(), {display.left, display.top, display.right, display.bottom});
    }
    return values;
}

void Window_KeepOnMonitor()
{
    HostRect displays[kHostDisplayMax];
    const int count = HostDisplays_List(displays, kHostDisplayMax);
    const int32_t width = Window_GetWindowedWidth();
    const int32_t height = Window_GetWindowedHeight();
    int32_t x = Window_GetX();
    int32_t y = Window_GetY();
    const Box window{static_cast<double>(x), static_cast<double>(y), static_cast<double>(x + width),
                     static_cast<double>(y + height)};
    bool overlaps = false;
    const int chosen = ChooseDisplay(window, displays, count, &overlaps);
    // Any overlap, however small, leaves the window where it is.
    if (chosen < 0 || overlaps)
        return;
    const HostRect& display = displays[chosen];
    // Each axis is moved only if the window lies wholly outside the display on it. With a display
    // from 0 to 1920, a window 800 wide at x 2000 moves to 1120, flush with the right edge, and
    // its y stays if it was level.
    if (x + width <= display.left)
        x = display.left;
    else if (x >= display.right)
        x = display.right - width;
    if (y + height <= display.top)
        y = display.top;
    else if (y >= display.bottom)
        y = display.bottom - height;
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
}

// An index outside the list, such as 2 with two displays, falls back to the primary display, as
// does a mode other than the two tested. With no displays, out is left unwritten.
bool Window_ChooseWallpaperRect(const HostRect* displays, int count, int32_t mode, int32_t index, HostRect* out)
{
    if (count <= 0)
        return false;
    if (mode == MONITOR_SPAN)
        *out = Union(displays, count);
    else if (mode == MONITOR_INDEX && index >= 0 && index < count)
        *out = displays[index];
    else
        *out = displays[kPrimaryDisplay];
    return true;
}
