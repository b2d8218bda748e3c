/*
 * Carries out the game's requests on the main window and remembers them in g_WindowState. Simple
 * changes such as position, caption and cursor go to the host window straight away. Changes of
 * size, border or full-screen mode also start a countdown in g_MainWindow.pendingResize, after
 * which the display is rebuilt. In full screen, size and border requests are recorded but the
 * window is left alone. Wallpaper mode blocks moving and resizing.
 */
#include "platform/window/GameWindow.h"

#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "host/window/HostWindow.h"
#include "host/window/HostWindowShape.h"
#include "platform/input/IO_FrameState.h"
#include "platform/window/Window_ViewPorts.h"
#include "platform/window/MainWindow.h"
#include "platform/window/WindowPlacement.h"
#include "platform/window/WindowResize.h"

WindowState g_WindowState;

namespace {

constexpr int32_t kDisplayResetFrames = 10;
constexpr int32_t kCursorUnchanged = -1000;
constexpr int32_t kCursorHidden = -1;

// Shared by Window_SetPosition and Window_Center, so both ignore requests in full screen and
// wallpaper mode.
bool CanMove()
{
    return !g_WindowState.fullscreen && g_RunnerSettings.wallpaper == 0;
}

// Restarts the countdown at ten even when one is already running; the pending width and height are
// not touched.
void StartDisplayReset()
{
    g_MainWindow.pendingResize.countdown = kDisplayResetFrames;
}

// The system cursor (index into the window's cursor table) for a cursor
// code, kCursorHidden for none, kCursorUnchanged for codes that only store.
int32_t CursorIndexOf(int32_t code)
{
    // Six neighbouring codes share one cursor: -15, for example, gives No. The range is tested
    // before the switch, so none of them needs a case there.
    if (code <= -13 && code >= -18)
        return static_cast<int32_t>(HostSystemCursor::No);
    switch (code) {
    case 0:
    case -2:
        return static_cast<int32_t>(HostSystemCursor::Arrow);
    case -1:
    case -5:
        return kCursorHidden;
    case -3:
        return static_cast<int32_t>(HostSystemCursor::Cross);
    case -4:
        return static_cast<int32_t>(HostSystemCursor::IBeam);
    case -6:
        return static_cast<int32_t>(HostSystemCursor::SizeNESW);
    case -7:
        return static_cast<int32_t>(HostSystemCursor::SizeNS);
    case -8:
        return static_cast<int32_t>(HostSystemCursor::SizeNWSE);
    case -9:
        return static_cast<int32_t>(HostSystemCursor::SizeWE);
    case -10:
        return static_cast<int32_t>(HostSystemCursor::UpArrow);
    case -11:
        return static_cast<int32_t>(HostSystemCursor::Wait);
    case -12:
    case -21:
        return static_cast<int32_t>(HostSystemCursor::Hand);
    case -19:
        return static_cast<int32_t>(HostSystemCursor::AppStarting);
    case -22:
        return static_cast<int32_t>(HostSystemCursor::SizeAll);
    default:
        return kCursorUnchanged;
    }
}

// The host call takes the four limits together, so changing one sends the other three again from
// the stored state.
void ApplySizeLimits()
{
    const WindowState& s = g_WindowState;
    HostWindow_SetSizeLimits(g_MainWindow.handle, s.minWidth, s.minHeight, s.maxWidth, s.maxHeight);
}

int32_t ViewMouse(int32_t n, bool wantX)
{
    const int32_t x = g_InputFrame.deviceX[0];
    const int32_t y = g_InputFrame.deviceY[0];
    // Starts as the raw device position, so that is what comes back when the view record cannot
    // map the point.
    WindowPoint mapped{x, y};
    Window_ScreenToRoomInView(n, x, y, &mapped);
    return wantX ? mapped.x : mapped.y;
}

WindowPoint ClientSize()
{
    // Zero stays the answer if the host call writes nothing.
    int width = 0;
    int height = 0;
    HostWindow_GetClientSize(g_MainWindow.handle, &width, &height);
    return WindowPoint{width, height};
}

WindowPoint ClientOrigin()
{
    int x = 0;
    int y = 0;
    HostWindow_GetPosition(g_MainWindow.handle, &x, &y);
    return WindowPoint{x, y};
}

} // namespace

// Replaces the whole record, so the caption, limits and cursor code return to their defaults, and
// sets up the view ports again. The host window itself is not touched.
void WindowState_Reset()
{
    g_WindowState = WindowState{};
    Window_InitViewPorts();
}

int32_t Window_GetWidth()
{
    return ClientSize().x;
}

int32_t Window_GetHeight()
{
    return ClientSize().y;
}

int32_t Window_GetX()
{
    return ClientOrigin().x;
}

int32_t Window_GetY()
{
    return ClientOrigin().y;
}

int32_t Window_GetWindowedWidth()
{
    return g_WindowState.windowedWidth;
}

int32_t Window_GetWindowedHeight()
{
    return g_WindowState.windowedHeight;
}

void Window_SetPosition(int32_t x, int32_t y)
{
    // The window layer places windows by their client area.
    if (CanMove())
        HostWindow_SetPosition(g_MainWindow.handle, x, y);
}

// The window takes the new client size at once; the graphics back end
// follows with the back buffer over the next frames of the countdown.
void Window_SetSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    // Recorded before the exits below, so the request is kept even in wallpaper mode and full
    // screen.
    g_WindowState.requestedWidth = width;
    g_WindowState.requestedHeight = height;
    // A wallpaper keeps covering the monitor it was placed on.
    if (g_RunnerSettings.wallpaper != 0)
        return;
    // On a real display the window fits the usable area and stays inside it.
    if (WindowArea area{}; !g_WindowState.fullscreen && Window_GetUsableArea(&area)) {
        // From here on width and height hold the fitted size. The windowed size, the pending size
        // and the client size all take it, while requestedWidth and requestedHeight keep the
        // numbers passed in.
        const WindowFrame frame = Window_GetFrame();
        const WindowSize fitted = Window_FitToArea(width, height, area, frame);
        width = fitted.width;
        height = fitted.height;
        WindowOrigin at{};
        HostWindow_GetPosition(g_MainWindow.handle, &at.x, &at.y);
        // The position is worked out for the fitted size, not the current one, and the window is
        // moved before it is resized.
        const WindowOrigin kept = Window_KeepInArea(at, fitted, area, frame);
        if (kept.x != at.x || kept.y != at.y)
            HostWindow_SetPosition(g_MainWindow.handle, kept.x, kept.y);
    }
    // The windowed size stays as it was in full screen, so room scaling does not pick up this
    // request.
    if (g_WindowState.fullscreen)
        return;
    // The room is scaled for the size the game asked for, also when the
    // window was made at that size.
    g_WindowState.windowedWidth = width;
    g_WindowState.windowedHeight = height;
    // The client area already has this size, so no display reset is started; the windowed size
    // above has still been updated.
    if (Window_GetWidth() == width && Window_GetHeight() == height)
        return;
    PendingResize& pending = g_MainWindow.pendingResize;
    // A countdown standing at 1 is left to run out. Any other value, such as 0 or 4, is set to 10.
    if (pending.countdown != 1)
        pending.countdown = kDisplayResetFrames;
    pending.width = width;
    pending.height = height;
    // The display reset that follows keeps the window where it is.
    g_GraphicsDisplay.keepPosition = 1;
    HostWindow_SetClientSize(g_MainWindow.handle, width, height);
    Window_ApplyPendingSize();
}

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The position goes first, so that Window_SetSize checks the new place against the usable area
    // and can shift the window back inside.
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
}

// In the middle of the usable area, the title bar on the screen.
void Window_Center()
{
    if (!CanMove())
        return;
    const WindowSize client{Window_GetWidth(), Window_GetHeight()};
    WindowArea area{};
    if (Window_GetUsableArea(&area)) {
        const WindowOrigin at = Window_CentreInArea(client, area, Window_GetFrame());
        HostWindow_SetPosition(g_MainWindow.handle, at.x, at.y);
        return;
    }
    // Without a usable area the whole display is used and the frame is not counted: a 640x480
    // client on a 1920x1080 display goes to (640, 300). A client larger than the display gets a
    // negative origin.
    int displayWidth = 0;
    int displayHeight = 0;
    if (HostDisplay_GetSize(&displayWidth, &displayHeight))
        HostWindow_SetPosition(g_MainWindow.handle, (displayWidth - client.width) / 2, (displayHeight - client.height) / 2);
}

bool Window_GetFullscreen()
{
    return g_WindowState.fullscreen;
}

void Window_SetFullscreen(bool on)
{
    if (g_WindowState.fullscreen == on)
        return;
    // The client size is saved on entry only, before the flag changes, so it is still the size the
    // window had outside full screen.
    if (on) {
        g_WindowState.preFullscreenWidth = Window_GetWidth();
        g_WindowState.preFullscreenHeight = Window_GetHeight();
    }
    g_WindowState.fullscreen = on;
    g_GraphicsDisplay.fullscreenRequested = on ? 1 : 0;
    // Nothing is switched here; the request flag and the countdown leave the change to the display
    // reset.
    StartDisplayReset();
}

bool Window_GetShowBorder()
{
    // Until the game has chosen, the answer comes from the window itself, and bordered is not
    // consulted.
    return g_WindowState.borderChosen ? g_WindowState.bordered : HostWindow_IsBordered(g_MainWindow.handle);
}

void Window_SetShowBorder(bool show)
{
    if (Window_GetShowBorder() == show)
        return;
    // Stored before the full-screen exit, so Window_GetShowBorder reports the new choice although
    // the window has not been changed.
    g_WindowState.borderChosen = true;
    g_WindowState.bordered = show;
    if (g_WindowState.fullscreen)
        return;
    HostWindow_SetBordered(g_MainWindow.handle, show);
    StartDisplayReset();
}

void Window_SetMinWidth(int32_t width)
{
    g_WindowState.minWidth = width;
    ApplySizeLimits();
}

void Window_SetMaxWidth(int32_t width)
{
    g_WindowState.maxWidth = width;
    ApplySizeLimits();
}

void Window_SetMinHeight(int32_t height)
{
    g_WindowState.minHeight = height;
    ApplySizeLimits();
}

void Window_SetMaxHeight(int32_t height)
{
    g_WindowState.maxHeight = height;
    ApplySizeLimits();
}

const char* Window_GetCaption()
{
    // The pointer belongs to the stored caption and may become invalid when the caption is next
    // set.
    return g_WindowState.caption.c_str();
}

void Window_SetCaption(const char* text, bool force)
{
    // Only the window kinds that show a caption take a new one from the game.
    if (!force && g_HeaderModeValue != 2 && g_HeaderModeValue != 3)
        return;
    // A null text clears the caption.
    g_WindowState.caption = text != nullptr ? text : "";
    HostWindow_SetTitle(g_MainWindow.handle, g_WindowState.caption.c_str());
}

uint32_t Window_GetColour()
{
    return g_WindowState.colour & 0xFFFFFFu;
}

void Window_SetColour(uint32_t colour)
{
    // The alpha byte is forced on for storage and masked off by Window_GetColour: 0x0000FF is kept
    // as 0xFF0000FF and read back as 0x0000FF.
    g_WindowState.colour = colour | 0xFF000000u;
}

int32_t Window_GetCursor()
{
    return g_WindowState.cursor;
}

void Window_SetCursor(int32_t code)
{
    // Kept for any code, so Window_GetCursor returns what was given. Code 5, for example, has no
    // case in CursorIndexOf: it is stored while the shown cursor stays.
    g_WindowState.cursor = code;
    const int32_t index = CursorIndexOf(code);
    if (index == kCursorUnchanged)
        return;
    // A null cursor stands for hidden. It must be picked out first, because kCursorHidden is -1
    // and would index before the table.
    g_MainWindow.currentCursor = index == kCursorHidden ? nullptr : g_MainWindow.cursors[index];
    Window_ApplyCursor();
}

int32_t Window_GetMouseX()
{
    return g_InputFrame.deviceX[0];
}

int32_t Window_GetMouseY()
{
    return g_InputFrame.deviceY[0];
}

void Window_SetMousePosition(int32_t x, int32_t y)
{
    if (g_MainWindow.focus != 0)
        HostWindow_WarpMouse(g_MainWindow.handle, x, y);
}

int32_t Window_ViewMouseX(int32_t n)
{
    return ViewMouse(n, true);
}

int32_t Window_ViewMouseY(int32_t n)
{
    return ViewMouse(n, false);
}

bool Window_HasFocus()
{
    return HostWindow_HasFocus(g_MainWindow.handle);
}
