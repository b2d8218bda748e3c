/*
 * Holds the display state the back end shares, and finds the monitor size from the window's
 * display first, then from a general query, then as 1024 by 768.
 */
#include "graphics/backend/GraphicsDisplay.h"

#include "base/window/MainWindowState.h"
#include "host/window/HostWindow.h"

GraphicsDisplay g_GraphicsDisplay;

namespace
{
constexpr int32_t kFallbackMonitorWidth = 1024;
constexpr int32_t kFallbackMonitorHeight = 768;
} // namespace

void Graphics_GetMonitorSize(int32_t* width, int32_t* height)
{
    int x = 0, y = 0;
    if (HostDisplay_GetBounds(HostWindow_GetDisplay(g_GraphicsDisplay.window), &x, &y, width, height))
        return;
    if (HostDisplay_GetSize(width, height))
        return;
    *width = kFallbackMonitorWidth;
    *height = kFallbackMonitorHeight;
}

void Graphics_ForgetPendingSize()
{
    // A width and height of -1 mean no size is waiting.
    g_MainWindow.pendingResize.width = -1;
    g_MainWindow.pendingResize.height = -1;
}
