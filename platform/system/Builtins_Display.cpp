/*
 * Connects script calls about the display and the main window to the window, graphics and host
 * layers, and lists them in one table. A call runs one small function that converts its arguments
 * with the Arg_ getters and calls the layer below; a numeric getter then writes its answer through
 * Number, while the setters defined here leave the result alone. The timing method, the sleep
 * margin and the pending resize are globals declared elsewhere, so a change made here is seen by
 * the other code that reads them.
 */
#include "platform/system/Builtins_Display.h"

#include "base/options/Options.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsQueries.h"
#include "graphics/drawing/ValueBuilders.h"
#include "host/window/HostDisplays.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_FrameState.h"
#include "platform/window/Window_ViewPorts.h"
#include "platform/window/Window_Visible.h"
#include "runtime/code/ArgGetters.h"

#include <algorithm>
#include <vector>

namespace
{

// Expands to the signature the table rows need: r takes the result, a points at the arguments and
// argc counts them. Bodies cast an unused r or a to void to avoid warnings, and argc carries
// maybe_unused for the same reason.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, [[maybe_unused]] int argc, RValue* a)

// The old content of r is destroyed first, since once it is overwritten nothing is left to release
// it by.
void Number(RValue& r, double value)
{
    RValue_Destroy(&r);
    RValue_FromReal(&r, value);
}

int32_t I(const RValue* a, int i)
{
    return Arg_GetInt32(a, i);
}

BUILTIN(F_DisplayGetWidth) { (void)a; Number(r, Graphics_GetDesktopWidth()); }
BUILTIN(F_DisplayGetHeight) { (void)a; Number(r, Graphics_GetDesktopHeight()); }
BUILTIN(F_DisplayGetFrequency) { (void)a; Number(r, HostDisplay_GetRefreshRate()); }
BUILTIN(F_DisplayGetOrientation) { (void)a; Number(r, 0); }

// Registered with one argument but reads the vsync switch as a second; a call
// with one argument keeps the vsync setting in use.
BUILTIN(F_DisplayReset)
{
    (void)r;
    // Only the low byte of the level is passed on: 4 stays 4, but 256 becomes 0.
    Graphics_SetMSAA(I(a, 0) & 0xFF);
    if (argc >= 2)
        Graphics_SetVSync(Arg_GetBool(a, 1));
    // Nothing is resized in this call; it only sets the countdown for the code that reads it.
    g_MainWindow.pendingResize.countdown = 1;
}

BUILTIN(F_DisplayMouseGetX) { (void)a; Number(r, Graphics_GetCursorX()); }
BUILTIN(F_DisplayMouseGetY) { (void)a; Number(r, Graphics_GetCursorY()); }
BUILTIN(F_DisplayMouseSet) { (void)r; Graphics_SetCursorPos(I(a, 0), I(a, 1)); }

// The script's numbers run opposite to the flag: 0 sets timingMethodSleep to 1, and 1 sets it to
// 0. Any other number leaves the method as it was.
BUILTIN(F_DisplaySetTimingMethod)
{
    (void)r;
    const int32_t method = I(a, 0);
    if (method == 0 || method == 1)
        g_DisplaySettings.timingMethodSleep = method == 0 ? 1 : 0;
}
// Undoes the reversal, so a flag of 1 reads back as method 0.
BUILTIN(F_DisplayGetTimingMethod) { (void)a; Number(r, g_DisplaySettings.timingMethodSleep ? 0 : 1); }
BUILTIN(F_DisplaySetSleepMargin) { (void)r; g_SleepMargin = I(a, 0); }
BUILTIN(F_DisplayGetSleepMargin) { (void)a; Number(r, g_SleepMargin); }

// The switches the window layer has no use for answer 0.
BUILTIN(F_Zero) { (void)a; Number(r, 0); }

// Scripts can read this flag, but window_set_visible is bound to Builtin_DoNothing and does not
// change it.
BUILTIN(F_WindowGetVisible) { (void)a; Number(r, g_WindowVisible); }
BUILTIN(F_WindowSetFullscreen) { (void)r; Window_SetFullscreen(Arg_GetBool(a, 0)); }
BUILTIN(F_WindowGetFullscreen) { (void)a; Number(r, Window_GetFullscreen() ? 1 : 0); }
BUILTIN(F_WindowSetShowBorder) { (void)r; Window_SetShowBorder(Arg_GetBool(a, 0)); }
BUILTIN(F_WindowGetShowBorder) { (void)a; Number(r, Window_GetShowBorder() ? 1 : 0); }
BUILTIN(F_WindowSetCaption) { (void)r; Window_SetCaption(Arg_GetString(a, 0), false); }
// Does for a string what Number does for reals: destroy the old result, then store the new one.
BUILTIN(F_WindowGetCaption)
{
    (void)a;
    RValue_Destroy(&r);
    RValue_InitString(&r, Window_GetCaption());
}
BUILTIN(F_WindowSetCursor) { (void)r; Window_SetCursor(I(a, 0)); }
BUILTIN(F_WindowGetCursor) { (void)a; Number(r, Window_GetCursor()); }
// The top byte is forced to 0xFF, so a script's 255 goes to the window as 0xFF0000FF. The getter
// masks that byte off again, and the script sees 24 bits.
BUILTIN(F_WindowSetColour) { (void)r; Window_SetColour(Arg_GetUInt32(a, 0) | 0xFF000000u); }
BUILTIN(F_WindowGetColour) { (void)a; Number(r, Window_GetColour() & 0xFFFFFFu); }
BUILTIN(F_WindowSetMinWidth) { (void)r; Window_SetMinWidth(I(a, 0)); }
BUILTIN(F_WindowSetMaxWidth) { (void)r; Window_SetMaxWidth(I(a, 0)); }
BUILTIN(F_WindowSetMinHeight) { (void)r; Window_SetMinHeight(I(a, 0)); }
BUILTIN(F_WindowSetMaxHeight) { (void)r; Window_SetMaxHeight(I(a, 0)); }
BUILTIN(F_WindowSetPosition) { (void)r; Window_SetPosition(I(a, 0), I(a, 1)); }
BUILTIN(F_WindowSetSize) { (void)r; Window_SetSize(I(a, 0), I(a, 1)); }
BUILTIN(F_WindowSetRectangle) { (void)r; Window_SetRectangle(I(a, 0), I(a, 1), I(a, 2), I(a, 3)); }
BUILTIN(F_WindowCenter) { (void)r; (void)a; Window_Center(); }
BUILTIN(F_WindowGetX) { (void)a; Number(r, Window_GetX()); }
BUILTIN(F_WindowGetY) { (void)a; Number(r, Window_GetY()); }
BUILTIN(F_WindowGetWidth) { (void)a; Number(r, Window_GetWidth()); }
BUILTIN(F_WindowGetHeight) { (void)a; Number(r, Window_GetHeight()); }

// Per display: the part of (x1, y1, x2, y2) on it (zeros when none), then
// the display's own rectangle.
BUILTIN(F_WindowGetVisibleRects)
{
    // The arguments are two corners, not a position and a size.
    const HostRect want{I(a, 0), I(a, 1), I(a, 2), I(a, 3)};
    HostRect displays[kHostDisplayMax];
    const int count = HostDisplays_List(displays, kHostDisplayMax);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
    {
        const HostRect& d = displays[i];
        // The overlap runs from the larger left and top to the smaller right and bottom. Asking
        // for 100, 100, 2100, 500 on a display at 0, 0, 1920, 1080 gives 100, 100, 1920, 500.
        HostRect cut{std::max(want.left, d.left), std::max(want.top, d.top), std::min(want.right, d.right),
                     std::min(want.bottom, d.bottom)};
        // Edges that merely touch count as no overlap: a cut from 1920 to 1920 becomes four zeros.
        if (cut.left >= cut.right || cut.top >= cut.bottom)
            cut = HostRect{0, 0, 0, 0};
        // Eight numbers go in per display even without an overlap, so display i starts at index 8
        // * i.
        for (int32_t v : {cut.left, cut.top, cut.right, cut.bottom, d.left, d.top, d.right, d.bottom})
            values.push_back(v);
    }
    RValue_CreateRealArray(&r, values);
}

BUILTIN(F_WindowMouseGetX) { (void)a; Number(r, Window_GetMouseX()); }
BUILTIN(F_WindowMouseGetY) { (void)a; Number(r, Window_GetMouseY()); }
BUILTIN(F_WindowMouseSet) { (void)r; Window_SetMousePosition(I(a, 0), I(a, 1)); }

// The pointer through view n; 0 when that view cannot map it.
void ViewMouse(RValue& r, int32_t n, bool wantX)
{
    WindowPoint room{0, 0};
    if (!Window_ScreenToRoomInView(n, Window_GetMouseX(), Window_GetMouseY(), &room))
        room = WindowPoint{0, 0};
    // Both axes are mapped on each call, and wantX picks the one to return.
    Number(r, wantX ? room.x : room.y);
}
BUILTIN(F_WindowViewMouseGetX) { ViewMouse(r, I(a, 0), true); }
BUILTIN(F_WindowViewMouseGetY) { ViewMouse(r, I(a, 0), false); }
BUILTIN(F_WindowViewsMouseGetX) { (void)a; Number(r, IO_DeviceMouseX(0)); }
BUILTIN(F_WindowViewsMouseGetY) { (void)a; Number(r, IO_DeviceMouseY(0)); }

// Each row holds the script name, the function and the declared argument count. Apart from the
// second argument of display_reset, the functions here index a without looking at argc, so a count
// must cover the highest index read: window_set_rectangle reads a[0] to a[3] and declares 4. Both
// spellings of colour share one function.
constexpr DrawingBuiltin kTable[] = {
    {"display_get_width", F_DisplayGetWidth, 0},
    {"display_get_height", F_DisplayGetHeight, 0},
    {"display_get_frequency", F_DisplayGetFrequency, 0},
    {"display_get_orientation", F_DisplayGetOrientation, 0},
    {"display_reset", F_DisplayReset, 1},
    {"display_mouse_get_x", F_DisplayMouseGetX, 0},
    {"display_mouse_get_y", F_DisplayMouseGetY, 0},
    {"display_mouse_set", F_DisplayMouseSet, 2},
    {"display_set_windows_alternate_sync", F_Zero, 1},
    {"display_set_ui_visibility", F_Zero, 1},
    {"display_set_timing_method", F_DisplaySetTimingMethod, 1},
    {"display_get_timing_method", F_DisplayGetTimingMethod, 0},
    {"display_set_sleep_margin", F_DisplaySetSleepMargin, 1},
    {"display_get_sleep_margin", F_DisplayGetSleepMargin, 0},
    {"window_set_visible", Builtin_DoNothing, 1},
    {"window_get_visible", F_WindowGetVisible, 0},
    {"window_set_fullscreen", F_WindowSetFullscreen, 1},
    {"window_get_fullscreen", F_WindowGetFullscreen, 0},
    {"window_set_showicons", Builtin_DoNothing, 1},
    {"window_get_showicons", F_Zero, 0},
    {"window_set_stayontop", Builtin_DoNothing, 1},
    {"window_get_stayontop", F_Zero, 0},
    {"window_set_sizeable", Builtin_DoNothing, 1},
    {"window_get_sizeable", F_Zero, 0},
    {"window_set_showborder", F_WindowSetShowBorder, 1},
    {"window_get_showborder", F_WindowGetShowBorder, 0},
    {"window_set_caption", F_WindowSetCaption, 1},
    {"window_get_caption", F_WindowGetCaption, 0},
    {"window_set_cursor", F_WindowSetCursor, 1},
    {"window_get_cursor", F_WindowGetCursor, 0},
    {"window_set_color", F_WindowSetColour, 1},
    {"window_set_colour", F_WindowSetColour, 1},
    {"window_get_color", F_WindowGetColour, 0},
    {"window_get_colour", F_WindowGetColour, 0},
    {"window_set_min_width", F_WindowSetMinWidth, 1},
    {"window_set_max_width", F_WindowSetMaxWidth, 1},
    {"window_set_min_height", F_WindowSetMinHeight, 1},
    {"window_set_max_height", F_WindowSetMaxHeight, 1},
    {"window_set_position", F_WindowSetPosition, 2},
    {"window_set_size", F_WindowSetSize, 2},
    {"window_set_rectangle", F_WindowSetRectangle, 4},
    {"window_center", F_WindowCenter, 0},
    {"window_default", Builtin_DoNothing, 0},
    {"window_get_x", F_WindowGetX, 0},
    {"window_get_y", F_WindowGetY, 0},
    {"window_get_width", F_WindowGetWidth, 0},
    {"window_get_height", F_WindowGetHeight, 0},
    {"window_get_visible_rects", F_WindowGetVisibleRects, 4},
    {"window_mouse_get_x", F_WindowMouseGetX, 0},
    {"window_mouse_get_y", F_WindowMouseGetY, 0},
    {"window_mouse_set", F_WindowMouseSet, 2},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1},
    {"window_view_mouse_set", Builtin_DoNothing, 3},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0},
    {"window_views_mouse_set", Builtin_DoNothing, 2},
};

} // namespace

// The span points into kTable, which lives as long as the program, so the caller may keep it.
std::span<const DrawingBuiltin> Builtins_DisplayTable()
{
    return kTable;
}
