/*
 * Creates the main window, places it on the screen and turns its host messages into input events
 * and window state. Window_Create settles the rectangle and style first, then creates the window
 * with WindowProc as its message handler; cursors and pads are set up only once the window exists.
 * WindowProc dispatches by message type to the small handlers above it, which forward keys,
 * buttons and touches to the IO functions. Nothing here resizes the display on a size or
 * activation message: the handlers fill g_MainWindow.pendingResize and start its countdown. Most
 * other state, such as focus, capture count and cursors, is shared through g_MainWindow too.
 */
#include "platform/window/MainWindow.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "host/window/HostKeyboard.h"
#include "host/window/HostKeys.h"
#include "platform/input/Gamepad_Joysticks.h"
#include "platform/input/Gamepad_StandardPads.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/IO_Main.h"
#include "platform/system/PauseEvent.h"
#include "platform/window/WindowIcon.h"
#include "platform/window/WindowPlacement.h"
#include "platform/window/Window_Monitors.h"

namespace {

// Starting value of pendingResize.countdown, so a reset is requested with a delay and not carried
// out inside the message handler.
constexpr int32_t kResizeCountdown = 10;

// Fills only the empty entries, so a repeated call keeps the cursors that already exist. The array
// index is the HostSystemCursor value itself, so the two must stay in step.
void LoadSystemCursors()
{
    for (int i = 0; i < kSystemCursorCount; ++i) {
        if (g_MainWindow.cursors[i] == nullptr)
            g_MainWindow.cursors[i] = HostCursor_CreateSystem(static_cast<HostSystemCursor>(i));
    }
}

// Clearing each entry lets LoadSystemCursors create it again later. currentCursor points at one of
// these cursors, so it must be cleared with them or it would dangle.
void FreeSystemCursors()
{
    for (HostCursor*& cursor : g_MainWindow.cursors) {
        HostCursor_Destroy(cursor);
        cursor = nullptr;
    }
    g_MainWindow.currentCursor = nullptr;
}

void OnSize(const HostMessage& message)
{
    if (Window_GetFullscreen() || message.sizeKind == HostSizeKind::Minimised)
        return;
    // One-shot flag: it swallows a single size message and resets itself, so the next one is
    // handled normally. Messages dropped by the test above do not use it up.
    if (g_MainWindow.ignoreNextSize != 0) {
        g_MainWindow.ignoreNextSize = 0;
        return;
    }
    PendingResize& pending = g_MainWindow.pendingResize;
    // A zero side makes both sides -1, which the display reset reads as no pending size; a
    // countdown still starts.
    const bool empty = message.x == 0 || message.y == 0;
    // The desktop reports every step of a drag as its own size change, so a
    // size that arrives while one is pending replaces its target.
    pending.width = empty ? -1 : message.x;
    pending.height = empty ? -1 : message.y;
    // A running countdown is left alone, so a long drag cannot keep pushing the reset back: later
    // sizes only change the target.
    if (pending.countdown == 0)
        pending.countdown = kResizeCountdown;
}

// Losing activation marks a pause event; gaining it may request a display reset. In full screen
// the window is also minimised when it goes inactive and restored when it comes back.
void OnActivate(const HostMessage& message)
{
    if (!message.active)
        PauseEvent_SetPending();
    // Another program may have taken the display while the window was away;
    // the display reset brings full screen back.
    if (message.active && g_GraphicsDisplay.fullscreenRequested != 0 && g_GraphicsDisplay.fullscreenActive == 0) {
        g_pMainConsole->Output("Trying to reset display as we're not in fullscreen\n");
        // Only the countdown is set, with no size, and unlike in OnSize it restarts even if one is
        // already running.
        g_MainWindow.pendingResize.countdown = kResizeCountdown;
    }
    if (Window_GetFullscreen())
        HostWindow_Show(g_MainWindow.handle, message.active ? HostShow::Restore : HostShow::Minimise);
}

// Ctrl and Alt are reported as the generic key and as their side's key.
int SideKeyOf(const HostMessage& message)
{
    if (message.key == HostVk::Control)
        return message.extended ? HostVk::RightControl : HostVk::LeftControl;
    if (message.key == HostVk::Alt)
        return message.extended ? HostVk::RightAlt : HostVk::LeftAlt;
    return 0;
}

int64_t OnKeyDown(const HostMessage& message)
{
    // Alt+F4 is left to the desktop, which closes the window.
    if (message.type == HostMsg::SysKeyDown && message.key == HostVk::F4)
        return 0;
    // Enter with Alt switches full screen when the game lets it (the menu
    // command that follows), and is then no Enter for the game: a menu
    // would take it as a confirmation.
    if (message.type == HostMsg::SysKeyDown && message.key == HostVk::Return && g_Options.switchFullScreenAltEnter != 0)
        return 0;
    // A left Ctrl press is reported twice, first as Control and then as LeftControl, so a check
    // for either key sees it.
    IO_OnKeyDown(message.key, message.repeat);
    if (const int side = SideKeyOf(message); side != 0)
        IO_OnKeyDown(side, message.repeat);
    return 0;
}

void OnKeyUp(const HostMessage& message)
{
    // The generic Shift, Ctrl or Alt stays down while the other side's key
    // is still held.
    if (!HostKeyboard_IsDown(message.key))
        IO_OnKeyUp(message.key);
    // The side's own key is released even when the generic one stays down: letting go of left Ctrl
    // while right Ctrl is held reports only LeftControl as up.
    if (const int side = SideKeyOf(message); side != 0)
        IO_OnKeyUp(side);
}

// Captures the mouse on the first button pressed, so that a drag leaving the window still delivers
// its moves and release. captureCount holds the number of buttons down; in wallpaper mode the
// short-circuit leaves it untouched.
void OnButtonDown(const HostMessage& message)
{
    if (!g_RunnerSettings.wallpaper && g_MainWindow.captureCount++ == 0)
        HostWindow_CaptureMouse(true);
    IO_OnMouseDown(message.button, message.x, message.y);
}

void OnButtonUp(const HostMessage& message)
{
    if (!g_RunnerSettings.wallpaper && --g_MainWindow.captureCount <= 0) {
        HostWindow_CaptureMouse(false);
        // A release without a matching press takes the count from 0 to -1. Without this reset the
        // next press would find -1 instead of 0 and would not capture the mouse.
        g_MainWindow.captureCount = 0;
    }
    IO_OnMouseUp(message.button, message.x, message.y);
}

// A slot is in use while its flags are negative. That is tested before the id because a freed slot
// holds id 0, which could otherwise match a real pointer.
int FindPointerSlot(int32_t pointerId)
{
    for (int i = 0; i < kPointerSlotCount; ++i) {
        const PointerSlot& slot = g_LivePointerSlots[i];
        if (slot.flags < 0 && slot.pointerId == pointerId)
            return i;
    }
    return -1;
}

int FindFreePointerSlot()
{
    for (int i = 0; i < kPointerSlotCount; ++i) {
        if (g_LivePointerSlots[i].flags >= 0)
            return i;
    }
    return -1;
}

// Keeps each touch in one slot from press to release, so its device index stays the same
// throughout. Returns 1 when the message was taken and 0 when no slot fits: all are full on a
// press, or the id is unknown on a move or release.
int64_t OnPointer(const HostMessage& message)
{
    const bool down = message.type == HostMsg::PointerDown;
    const int index = down ? FindFreePointerSlot() : FindPointerSlot(message.pointerId);
    if (index < 0)
        return 0;
    PointerSlot& slot = g_LivePointerSlots[index];
    slot.x = message.x;
    slot.y = message.y;
    slot.reserved = 0;
    const bool up = message.type == HostMsg::PointerUp;
    if (up) {
        // Zero flags free the slot for the next press. The position written above stays behind.
        slot.flags = 0;
        slot.pointerId = 0;
    } else {
        slot.flags = down ? kPointerWentDown : kPointerMoved;
        slot.pointerId = message.pointerId;
    }
    // Slots from kTouchDeviceCount upwards are tracked but raise no touch input.
    if (index < kTouchDeviceCount)
        IO_OnTouchDevice(index, message.x, message.y, !up);
    return 1;
}

} // namespace

void Window_ApplyCursor()
{
    HostCursor_Apply(g_Options.showCursor == 1 ? g_MainWindow.currentCursor : nullptr);
}

// With the aspect kept, 1600x1200 on a 1280x720 screen with a frame of 30 first becomes 1280x960,
// then, as only 690 rows remain, 920x690. Results are cut to whole pixels. Each side is scaled
// before the other is overwritten, because the ratio needs the old value.
WindowSize Window_FitToScreen(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight,
                              uint32_t displayFlags, int32_t frameHeight)
{
    const bool keepAspect = (displayFlags & WINDOW_FLAG_KEEP_ASPECT) != 0;
    if (screenWidth < width) {
        if (keepAspect)
            height = static_cast<int32_t>(static_cast<double>(height) * screenWidth / width);
        width = screenWidth;
    }
    if ((displayFlags & WINDOW_FLAG_BORDERLESS) == 0) {
        const int32_t remainder = screenHeight - frameHeight;
        if (remainder < height) {
            if (keepAspect)
                width = static_cast<int32_t>(static_cast<double>(width) * remainder / height);
            height = remainder;
        }
    }
    return WindowSize{width, height};
}

namespace
{

// In wallpaper mode the window covers the chosen monitor rectangle, whatever
// size the game asks for; false when no display can be listed.
bool PlaceWallpaper()
{
    HostRect displays[kHostDisplayMax];
    const int count = HostDisplays_List(displays, kHostDisplayMax);
    HostRect rect{};
    if (!Window_ChooseWallpaperRect(displays, count, g_RunnerSettings.monitorMode, g_RunnerSettings.monitorIndex,
                                    &rect))
        return false;
    g_MainWindow.x = rect.left;
    g_MainWindow.y = rect.top;
    g_MainWindow.width = rect.right - rect.left;
    g_MainWindow.height = rect.bottom - rect.top;
    // The windowed size in g_WindowState follows the monitor rectangle as well, so both records
    // agree.
    g_WindowState.windowedWidth = g_MainWindow.width;
    g_WindowState.windowedHeight = g_MainWindow.height;
    return true;
}

// The window's place on the screen: centred, fitted to the usable area where
// the display tells it.
void PlaceWindow(int32_t width, int32_t height, uint32_t flags)
{
    // Without a readable display the window keeps the size asked for; on a
    // real display it fits the usable area, clear of the desktop's panels.
    int32_t screenWidth = width;
    // These defaults make the fit a no-op: the frame added here is subtracted again in
    // Window_FitToScreen, leaving exactly the requested height.
    int32_t screenHeight = height + kWindowFrameHeight;
    int displayWidth = 0;
    int displayHeight = 0;
    WindowArea usable{};
    const bool hasUsable = Window_GetUsableArea(&usable);
    if (hasUsable) {
        screenWidth = usable.width;
        screenHeight = usable.height;
    } else if (HostDisplay_GetSize(&displayWidth, &displayHeight)) {
        screenWidth = displayWidth;
        screenHeight = displayHeight;
    }
    const WindowSize size = Window_FitToScreen(width, height, screenWidth, screenHeight, flags, kWindowFrameHeight);
    g_MainWindow.width = size.width;
    g_MainWindow.height = size.height;
    // Centres on a screen whose origin is 0,0 and ignores the frame; it stands only when there is
    // no usable area.
    g_MainWindow.x = (screenWidth - size.width) / 2;
    g_MainWindow.y = (screenHeight - size.height) / 2;
    if (hasUsable) {
        // The usable area may start away from 0,0, and its title bar needs room. For 1280x720 in a
        // 1920x1040 area at 0,0 this gives x 320 and y 175: 145 above the frame plus its 30.
        const WindowOrigin at = Window_CentreInArea(size, usable, WindowFrame{kWindowFrameHeight, 0, 0, 0});
        g_MainWindow.x = at.x;
        g_MainWindow.y = at.y;
    }
}

} // namespace

void Window_Create(int32_t width, int32_t height)
{
    DInput_CreatePadPool();
    const uint32_t flags = g_GameHeader.displayFlags;
    g_pDebugConsole->Output("AdjustWindowRectEx\n");
    // If no display can be listed, this is false and the window gets the ordinary placement and
    // style.
    const bool wallpaper = g_RunnerSettings.wallpaper != 0 && PlaceWallpaper();
    if (!wallpaper)
        PlaceWindow(width, height, flags);

    const bool resizable = (flags & WINDOW_FLAG_RESIZABLE) != 0;
    // The styles are stored because display resets switch between them when full screen is entered
    // or left.
    g_MainWindow.windowedStyle = HostWindowStyle{resizable, false};
    g_MainWindow.borderlessStyle = HostWindowStyle{resizable, true};
    g_MainWindow.fullscreenStyle = HostWindowStyle{false, true};
    // Later choices override earlier ones: borderless over windowed, full screen over both,
    // wallpaper over all.
    HostWindowStyle style = g_MainWindow.windowedStyle;
    if ((flags & WINDOW_FLAG_BORDERLESS) != 0)
        style = g_MainWindow.borderlessStyle;
    if ((flags & WINDOW_FLAG_FULLSCREEN) != 0)
        style = g_MainWindow.fullscreenStyle;
    if (wallpaper)
        style = HostWindowStyle{false, true, true};

    // The host layer registers the window's class as it creates the window.
    g_pDebugConsole->Output("RegisterClassEx\n");
    g_pDebugConsole->Output("CreateWindowEx\n");
    g_MainWindow.handle = HostWindow_Create("", g_MainWindow.x, g_MainWindow.y, g_MainWindow.width, g_MainWindow.height,
                                            style, WindowProc);
    // Returning here leaves the icon, caption, cursors and DInput_Init undone, so callers must
    // check the handle.
    if (g_MainWindow.handle == nullptr) {
        g_pSecondMainConsole->Output("Failed to create mainwindow\n");
        return;
    }
    g_MainWindow.windowDestroyed = 0;
    if (!Window_LoadIcon(g_MainWindow.handle)) {
        g_pSecondMainConsole->Output("Unable to load icon\n");
        g_pSecondMainConsole->Output("Unable to load small icon\n");
    }
    Window_SetCaption(g_GameHeader.displayName != nullptr ? g_GameHeader.displayName : "", true);

    LoadSystemCursors();
    const bool showCursor = (flags & WINDOW_FLAG_SHOW_CURSOR) != 0 && g_Options.showCursor == 1;
    // The cursor entries must be loaded before this line picks the first; a null current cursor
    // shows none.
    g_MainWindow.currentCursor = showCursor ? g_MainWindow.cursors[0] : nullptr;
    Window_ApplyCursor();
    DInput_Init();
}

// Returns 1 for SetCursor and for pointer messages that found a slot, otherwise 0.
int64_t WindowProc(HostWindow*, const HostMessage& message)
{
    switch (message.type) {
    case HostMsg::Close:
        g_pSecondMainConsole->Output("###game_end###254\n");
        // Closing only posts a quit message; the window still exists until Window_Destroy is
        // called. MessagePump_Drain picks up the quit and clears the running flag.
        HostMessage_PostQuit();
        return 0;
    case HostMsg::Size:
        OnSize(message);
        return 0;
    case HostMsg::Activate:
        OnActivate(message);
        return 0;
    case HostMsg::ActivateApp:
        // Cleared on both gaining and losing the application focus: a key released while another
        // program is active sends no release here and would otherwise seem held.
        IO_ClearKeyboard();
        IO_ClearMouseDevice(0);
        g_MainWindow.focus = message.active ? 1 : 0;
        return 0;
    case HostMsg::SetFocus:
    case HostMsg::KillFocus:
        g_MainWindow.focus = message.type == HostMsg::SetFocus ? 1 : 0;
        return 0;
    case HostMsg::SetCursor:
        Window_ApplyCursor();
        return 1;
    case HostMsg::KeyDown:
    case HostMsg::SysKeyDown:
        return OnKeyDown(message);
    case HostMsg::KeyUp:
    case HostMsg::SysKeyUp:
        OnKeyUp(message);
        return 0;
    case HostMsg::Char:
        IO_OnChar(message.codeUnit);
        return 0;
    case HostMsg::SysCommand:
        // Completes Alt+Enter: OnKeyDown drops the key press under the same option, and this
        // command does the switch.
        if (message.key == HostVk::Return && g_Options.switchFullScreenAltEnter != 0)
            Window_SetFullscreen(!Window_GetFullscreen());
        return 0;
    case HostMsg::MouseMove:
        g_MainWindow.lastMouseX = message.x;
        g_MainWindow.lastMouseY = message.y;
        IO_OnMouseMove(message.x, message.y);
        return 0;
    case HostMsg::ButtonDown:
        OnButtonDown(message);
        return 0;
    case HostMsg::ButtonUp:
        OnButtonUp(message);
        return 0;
    case HostMsg::MouseWheel:
        // Only the sign counts, so one message gives one wheel step however large its delta, and
        // zero gives none.
        if (message.wheelDelta > 0)
            IO_OnWheelUp();
        else if (message.wheelDelta < 0)
            IO_OnWheelDown();
        return 0;
    case HostMsg::DeviceChange:
        XInput_Rescan();
        if (!g_RunnerSettings.noDirectInput)
            DInput_Rescan();
        return 0;
    case HostMsg::PointerDown:
    case HostMsg::PointerUpdate:
    case HostMsg::PointerUp:
        return OnPointer(message);
    case HostMsg::Quit:
        break;
    }
    return 0;
}

void Window_Destroy(HostWindow* window)
{
    HostWindow_Destroy(window);
    FreeSystemCursors();
    // Buttons held as the window goes may never report a release, and a leftover count would stop
    // the next window from capturing.
    g_MainWindow.captureCount = 0;
}

void Window_BringToFront()
{
    HostWindow_Show(g_MainWindow.handle, HostShow::BringToFront);
}

void Window_PostQuit()
{
    HostMessage_PostQuit();
}
