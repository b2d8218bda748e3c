/*
 * Computes window positions and sizes from a usable area and a frame. The first three functions
 * are pure arithmetic on client coordinates, with the frame added around them; the last two ask
 * the host for the area and frame they take.
 */
#include "platform/window/WindowPlacement.h"

#include "base/window/MainWindowState.h"
#include "host/window/HostWindow.h"

#include <algorithm>

WindowSize Window_FitToArea(int32_t width, int32_t height, const WindowArea& area, const WindowFrame& frame)
{
    const int32_t roomWidth = area.width - frame.left - frame.right;
    const int32_t roomHeight = area.height - frame.top - frame.bottom;
    if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0 || (width <= roomWidth && height <= roomHeight))
        return WindowSize{width, height};
    // The tighter side sets the scale: 1600x1200 in a room of 1280x600 gives 0.8 and 0.5, so the
    // result is 800x600. The floor of 1 keeps an extreme shape from losing a side.
    const double scale = std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
    return WindowSize{std::max(1, static_cast<int32_t>(width * scale)), std::max(1, static_cast<int32_t>(height * scale))};
}

WindowOrigin Window_CentreInArea(WindowSize client, const WindowArea& area, const WindowFrame& frame)
{
    const int32_t outerWidth = client.width + frame.left + frame.right;
    const int32_t outerHeight = client.height + frame.top + frame.bottom;
    return WindowOrigin{area.x + std::max(0, (area.width - outerWidth) / 2) + frame.left,
                        area.y + std::max(0, (area.height - outerHeight) / 2) + frame.top};
}

WindowOrigin Window_KeepInArea(WindowOrigin client, WindowSize size, const WindowArea& area, const WindowFrame& frame)
{
    // The lower bound is applied last, so it wins when the window is too large: with bounds 0 and
    // -200, a position of 50 becomes 0.
    const auto keep = [](int32_t at, int32_t lowest, int32_t highest) { return std::max(lowest, std::min(at, highest)); };
    return WindowOrigin{
        keep(client.x, area.x + frame.left, area.x + area.width - frame.right - size.width),
        keep(client.y, area.y + frame.top, area.y + area.height - frame.bottom - size.height)};
}

bool Window_GetUsableArea(WindowArea* area)
{
    if (!HostVideo_HasDisplay())
        return false;
    // A negative display index falls back to display 0.
    const int display = std::max(HostWindow_GetDisplay(g_MainWindow.handle), 0);
    int x = 0, y = 0, w = 0, h = 0;
    if (!HostDisplay_GetUsableBounds(display, &x, &y, &w, &h))
        return false;
    *area = WindowArea{x, y, w, h};
    return true;
}

WindowFrame Window_GetFrame()
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!HostWindow_GetFrame(g_MainWindow.handle, &top, &left, &bottom, &right))
        return WindowFrame{kWindowFrameHeight, 0, 0, 0};
    return WindowFrame{top, left, bottom, right};
}
