/*
 * Carries out display resets: it moves the window between windowed and full screen, recreates the
 * swap chain at the new size and refits the drawing region. Graphics_ResetDisplay wraps
 * Graphics_ApplyDisplayReset, which decides what changes and hands over to ApplyWindowed or
 * ApplyFullscreen. The input is the pending size in g_MainWindow together with the requested and
 * active full-screen flags in g_GraphicsDisplay. Window_ApplyPendingSize is the light step that
 * resizes the window without touching the swap chain.
 */
#include "platform/window/WindowResize.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "host/window/HostWindow.h"
#include "platform/window/Window_Monitors.h"
#include "platform/window/MainWindow.h"
#include "platform/window/WindowPlacement.h"

#include <algorithm>

namespace
{
struct Size
{
    int32_t width;
    int32_t height;
};

GraphicsDisplay& D()
{
    return g_GraphicsDisplay;
}

PendingResize& Pending()
{
    return g_MainWindow.pendingResize;
}

// Both sides must be positive; the -1 that OnSize stores for an empty window therefore counts as
// nothing pending.
bool HasPending()
{
    return Pending().width > 0 && Pending().height > 0;
}

void ClearAll()
{
    Graphics::Clear(0, 1.0f, 0, CLEAR_COLOUR | CLEAR_DEPTH_STENCIL);
}

// Places a client area of the size in the middle of the window's monitor
// (of its usable area, title bar on the screen, when a real display has one).
void CentreOnMonitor(Size size)
{
    // Full screen skips the usable area, since it has to cover the panels too, and centres on the
    // full display bounds below.
    if (WindowArea area{}; !D().fullscreenRequested && Window_GetUsableArea(&area)) {
        const WindowOrigin at = Window_CentreInArea({size.width, size.height}, area, Window_GetFrame());
        HostWindow_SetPosition(D().window, at.x, at.y);
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    const int display = std::max(HostWindow_GetDisplay(D().window), 0);
    if (!HostDisplay_GetBounds(display, &x, &y, &w, &h))
        return;
    HostWindow_SetPosition(D().window, x + (w - size.width) / 2, y + (h - size.height) / 2);
}

void ApplyWindowed(bool keepPosition)
{
    GraphicsDisplay& d = D();
    // Without a pending size the last windowed size is used again, which is how leaving full
    // screen restores the earlier window.
    Size size{d.lastWindowedWidth, d.lastWindowedHeight};
    if (HasPending())
    {
        size = {Pending().width, Pending().height};
        d.lastWindowedWidth = size.width;
        d.lastWindowedHeight = size.height;
    }
    d.backBufferWidth = d.windowWidth = size.width;
    d.backBufferHeight = d.windowHeight = size.height;
    Graphics_CreateSwapChain(d.window, d.backBufferWidth, d.backBufferHeight, d.startFlags);
    // The back buffer is the window's own surface, so the window takes the
    // size whether or not it keeps its place (after leaving fullscreen).
    HostWindow_SetClientSize(d.window, size.width, size.height);
    if (!keepPosition)
    {
        g_pDebugConsole->Output("Resizing window...");
        CentreOnMonitor(size);
    }
    // A window that ended up on no display comes back onto the nearest one.
    Window_KeepOnMonitor();
}

void ApplyFullscreen(bool keepPosition, bool staying)
{
    GraphicsDisplay& d = D();
    // The swap chain ignores a pending size here; it is kept as the size to return to in windowed
    // mode. The caller has already set the back buffer to the monitor size.
    if (HasPending() && !staying)
    {
        d.lastWindowedWidth = Pending().width;
        d.lastWindowedHeight = Pending().height;
    }
    if (!keepPosition)
    {
        g_pDebugConsole->Output("Resizing fullscreen window...");
        CentreOnMonitor({d.backBufferWidth, d.backBufferHeight});
    }
    Graphics_CreateSwapChain(d.window, d.backBufferWidth, d.backBufferHeight, d.startFlags);
}

const HostWindowStyle& WindowedStyle()
{
    return (D().startFlags & WINDOW_FLAG_BORDERLESS) ? g_MainWindow.borderlessStyle : g_MainWindow.windowedStyle;
}
} // namespace

void Window_ApplyPendingSize()
{
    GraphicsDisplay& d = D();
    if (d.fullscreenRequested || d.fullscreenActive || !HasPending() || !d.window)
        return;
    HostWindow_SetClientSize(d.window, Pending().width, Pending().height);
    // windowWidth and windowHeight are not raised here, so the clamp holds the drawing region
    // back: with a window width of 800, a pending 1000 still draws 800 wide until the full reset.
    Graphics_SetDisplaySize(Pending().width, Pending().height);
}

bool Graphics_ResetDisplay()
{
    // Surfaces go first, before the swap chain is replaced, and the render state is applied last,
    // after the reset and clear.
    GR_Surface_FreeAll();
    Graphics_ApplyDisplayReset();
    ClearAll();
    if (g_fFormat2)
        RenderStateManager::FlushAll();
    else
        Graphics_ResetDeviceState();
    return true;
}

void Graphics_ApplyDisplayReset()
{
    GraphicsDisplay& d = D();
    g_DisplaySettings.sleepFallback = 0;

    bool leaving = false;
    bool staying = false;
    // A negative requestedWindowedWidth means no start size is waiting. The other branch sets it
    // to -1, so it runs once per stored size.
    if (d.fullscreenRequested || d.requestedWindowedWidth < 0)
    {
        leaving = d.fullscreenActive;
        staying = d.fullscreenRequested && d.fullscreenActive;
    }
    else
    {
        // Started fullscreen, now windowed: the size asked for at start.
        if (!HasPending())
        {
            Pending().width = d.requestedWindowedWidth;
            Pending().height = d.requestedWindowedHeight;
        }
        d.requestedWindowedWidth = d.requestedWindowedHeight = -1;
        leaving = true;
    }

    // Full screen without a pending size compares the back buffer with itself, so keepPosition is
    // set and the window is not centred.
    const Size target = HasPending() && !staying ? Size{Pending().width, Pending().height}
                                                 : Size{d.backBufferWidth, d.backBufferHeight};
    if ((target.width == d.backBufferWidth && target.height == d.backBufferHeight) || staying)
        d.keepPosition = 1;

    if (!d.fullscreenRequested)
    {
        // The style changes before the size is set, as the frame depends on it.
        if (leaving)
            HostWindow_SetStyle(d.window, WindowedStyle());
        ApplyWindowed(d.keepPosition != 0);
    }
    else
    {
        // Already in full screen, the style and monitor size stand, and only the swap chain is
        // rebuilt.
        if (!staying)
        {
            HostWindow_SetStyle(d.window, g_MainWindow.fullscreenStyle);
            Size monitor{};
            Graphics_GetMonitorSize(&monitor.width, &monitor.height);
            d.backBufferWidth = d.windowWidth = d.desktopWidth = monitor.width;
            d.backBufferHeight = d.windowHeight = d.desktopHeight = monitor.height;
        }
        ApplyFullscreen(d.keepPosition != 0, staying);
    }

    // keepPosition holds for one reset only; a caller may set it beforehand.
    d.keepPosition = 0;
    Graphics_RecreateScreenTexture();
    // Must follow the branches above, since the clamp reads the window size they set.
    Graphics_SetDisplaySize(d.backBufferWidth, d.backBufferHeight);
    ClearAll();
    // A size that arrived while staying in full screen was not consumed, so it is left pending.
    if (!staying)
        Graphics_ForgetPendingSize();
}

void Graphics_SetDisplaySize(int32_t width, int32_t height)
{
    GraphicsDisplay& d = D();
    width = std::min(width, d.windowWidth);
    height = std::min(height, d.windowHeight);
    if (width == d.displayWidth && height == d.displayHeight)
        return;
    d.displayWidth = width;
    d.displayHeight = height;
    if (d.device)
    {
        // Flushing first lets drawing already batched go out under the old viewport.
        Graphics::Flush();
        Graphics::SetViewport(0, 0, width, height);
    }
    Graphics_SetView2D(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void Graphics_GetDisplaySize(int32_t* width, int32_t* height)
{
    *width = D().displayWidth;
    *height = D().displayHeight;
}
