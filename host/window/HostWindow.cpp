/*
 * Puts SDL2 windows, cursors and display queries behind plain functions. A window is reachable in
 * two ways: through a list in creation order, whose head is the primary window, and through a
 * pointer stored on the SDL window, which turns the window id of an SDL event back into a
 * HostWindow. A message that names such a window then reaches its procedure through
 * HostMessage_Dispatch. Creating a window or asking for the desktop size starts video on demand,
 * while the other display queries report failure until video is up. Failures of video start and
 * window creation leave their text in one shared string.
 */
#include "host/window/HostWindow.h"

#include "host/gpu/GpuDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Owns its SDL window: HostWindow_Destroy ends both together. The procedure may be null, in which
// case dispatching to the window gives 0.
struct HostWindow
{
    SDL_Window* sdl;
    HostWindowProc proc;
    HostWindow* next; // creation order, for HostWindow_Primary
};

struct HostCursor
{
    SDL_Cursor* cursor;
};

namespace {

// HostWindow_Create stores under this key and HostWindow_FromSdlId reads with it, so the two must
// agree.
constexpr const char* kWindowDataKey = "HostWindow";

// Head of the creation-order list; null while no window exists.
HostWindow* s_windows = nullptr;
// A copy, because SDL's own error text is overwritten by later SDL calls. Success does not clear
// it, so it means something only after a failure.
std::string s_lastError;

// A kind without an SDL counterpart leaves the switch and gets the arrow, so the result is a valid
// SDL cursor for any input.
SDL_SystemCursor ToSdlCursor(HostSystemCursor kind)
{
    switch (kind) {
    case HostSystemCursor::Cross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case HostSystemCursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case HostSystemCursor::SizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case HostSystemCursor::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case HostSystemCursor::SizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case HostSystemCursor::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case HostSystemCursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case HostSystemCursor::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case HostSystemCursor::No:
        return SDL_SYSTEM_CURSOR_NO;
    case HostSystemCursor::AppStarting:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case HostSystemCursor::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case HostSystemCursor::Arrow:
    case HostSystemCursor::UpArrow: // SDL has no up-arrow or help cursor
    case HostSystemCursor::Help:
        break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

bool HostVideo_Init()
{
    constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // SDL_WasInit returns the subset that is running. Comparing with the whole mask makes a state
    // with events up but video down go on to the initialisation.
    if (SDL_WasInit(kSubsystems) == kSubsystems)
        return true;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        s_lastError = SDL_GetError();
        return false;
    }
    // The OpenGL library stays loaded while video runs, so destroying the last
    // window (between restart turns) does not unload and reload the driver.
    if (SDL_GL_LoadLibrary(nullptr) != 0)
        s_lastError = SDL_GetError();
    // A missing OpenGL library does not fail the start: video is up, and the reason stays readable
    // through HostVideo_LastError.
    return true;
}

// SDL_Quit ends all subsystems whatever their reference counts. The window list is not touched
// here, which is why the windows have to be destroyed first.
void HostVideo_Quit()
{
    SDL_Quit();
}

const char* HostVideo_DriverName()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

bool HostVideo_IsDisplayless(const char* driver)
{
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool HostVideo_FellBackToNoDisplay()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as no request, so a displayless driver is then still
    // reported as a fallback.
    const bool askedForOne = asked != nullptr && asked[0] != '\0';
    return !askedForOne && SDL_WasInit(SDL_INIT_VIDEO) != 0 && HostVideo_IsDisplayless(HostVideo_DriverName());
}

// The pointer refers to the shared string and holds until the next failure rewrites it.
const char* HostVideo_LastError()
{
    return s_lastError.c_str();
}

HostWindow* HostWindow_Create(const char* title, int x, int y, int width, int height, HostWindowStyle style,
                              HostWindowProc proc)
{
    if (!HostVideo_Init())
        return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (style.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (style.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (style.desktop)
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    // The window's pixel format follows the attributes of the device's
    // context (an offscreen window takes its surface's format here).
    Gpu_PrepareWindowAttributes();
    // The type is read when the window is made, so the hint is set only
    // around this one.
    if (style.desktop)
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DESKTOP");
    // No hidden flag is passed, so the window appears at once. The desktop hint has to be in place
    // before this call and is reset after it, or later windows would get the desktop type too.
    SDL_Window* sdl = SDL_CreateWindow(title != nullptr ? title : "", x, y, width, height, flags);
    if (style.desktop)
        SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
    if (sdl == nullptr) {
        s_lastError = SDL_GetError();
        return nullptr;
    }
    auto* window = new HostWindow{sdl, proc, nullptr};
    // Events are matched to the window through this pointer; without it HostWindow_FromSdlId would
    // give null for a window that exists.
    SDL_SetWindowData(sdl, kWindowDataKey, window);
    // Walks the links rather than the windows, so an empty list needs no special case: with A and
    // B listed, tail ends at B's next field, and with none it stays at s_windows.
    HostWindow** tail = &s_windows;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = window;
    return window;
}

void HostWindow_Destroy(HostWindow* window)
{
    if (window == nullptr)
        return;
    // Queued messages hold raw window pointers, so they are dropped before the memory goes. SDL
    // events still waiting carry just an id, which no longer resolves once the SDL window is
    // destroyed.
    HostMessage_ForgetWindow(window);
    // Unlinking the head makes the next oldest window the primary one: with A, B, C listed,
    // destroying A leaves B as primary.
    for (HostWindow** link = &s_windows; *link != nullptr; link = &(*link)->next) {
        if (*link == window) {
            *link = window->next;
            break;
        }
    }
    SDL_DestroyWindow(window->sdl);
    delete window;
}

SDL_Window* HostWindow_Sdl(HostWindow* window)
{
    return window != nullptr ? window->sdl : nullptr;
}

HostWindow* HostWindow_Primary()
{
    return s_windows;
}

// Gives null for an id whose window is gone, and for an SDL window that was not made by
// HostWindow_Create.
HostWindow* HostWindow_FromSdlId(uint32_t windowId)
{
    SDL_Window* sdl = SDL_GetWindowFromID(windowId);
    if (sdl == nullptr)
        return nullptr;
    return static_cast<HostWindow*>(SDL_GetWindowData(sdl, kWindowDataKey));
}

int64_t HostMessage_Dispatch(const HostMessage& message)
{
    if (message.window == nullptr || message.window->proc == nullptr)
        return 0;
    // The window is not read again after this call, so a procedure may destroy its own window
    // while handling a message.
    return message.window->proc(message.window, message);
}

void HostWindow_SetTitle(HostWindow* window, const char* title)
{
    if (window != nullptr)
        SDL_SetWindowTitle(window->sdl, title != nullptr ? title : "");
}

// The text belongs to SDL or is a literal; the caller must not free it.
const char* HostWindow_GetTitle(HostWindow* window)
{
    return window != nullptr ? SDL_GetWindowTitle(window->sdl) : "";
}

// Both pointers are written before the window is checked, so they must not be null; a null window
// gives 0 x 0. The size is in SDL's window units, which can differ from pixels on a high-density
// display.
void HostWindow_GetClientSize(HostWindow* window, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (window != nullptr)
        SDL_GetWindowSize(window->sdl, width, height);
}

void HostWindow_SetClientSize(HostWindow* window, int width, int height)
{
    if (window != nullptr)
        SDL_SetWindowSize(window->sdl, width, height);
}

void HostWindow_GetPosition(HostWindow* window, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (window != nullptr)
        SDL_GetWindowPosition(window->sdl, x, y);
}

void HostWindow_SetPosition(HostWindow* window, int x, int y)
{
    if (window != nullptr)
        SDL_SetWindowPosition(window->sdl, x, y);
}

bool HostWindow_HasFocus(HostWindow* window)
{
    return window != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void HostWindow_Focus(HostWindow* window)
{
    if (window != nullptr)
        SDL_SetWindowInputFocus(window->sdl);
}

void HostWindow_InjectFocus(HostWindow* window, bool gained)
{
    if (window == nullptr)
        return;
    // The event joins SDL's queue behind those already waiting, and names the window by id like a
    // real one. SDL's own focus flag does not change, so HostWindow_HasFocus keeps its answer.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window->sdl);
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}

bool HostWindow_IsMaximised(HostWindow* window)
{
    return window != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool HostWindow_IsMinimised(HostWindow* window)
{
    return window != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

void HostWindow_Show(HostWindow* window, HostShow command)
{
    if (window == nullptr)
        return;
    switch (command) {
    case HostShow::Show:
        SDL_ShowWindow(window->sdl);
        break;
    case HostShow::Hide:
        SDL_HideWindow(window->sdl);
        break;
    case HostShow::Minimise:
        SDL_MinimizeWindow(window->sdl);
        break;
    case HostShow::Restore:
        SDL_RestoreWindow(window->sdl);
        break;
    case HostShow::BringToFront:
        // SDL does not raise a hidden window, so showing it comes first.
        SDL_ShowWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
        break;
    }
}

bool HostWindow_SetIcon(HostWindow* window, const uint8_t* rgba, int width, int height)
{
    if (window == nullptr || rgba == nullptr || width <= 0 || height <= 0)
        return false;
    // The surface borrows the caller's pixels without copying; the const_cast merely satisfies
    // SDL's signature. Rows must be tightly packed: 32 pixels wide means 128 bytes a row.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    SDL_SetWindowIcon(window->sdl, surface);
    // SDL keeps its own converted copy of the icon, so the surface can go now and the caller's
    // pixels need to last just for this call.
    SDL_FreeSurface(surface);
    return true;
}

void HostWindow_CaptureMouse(bool capture)
{
    // Not every video driver can capture; the buttons still work without it.
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void HostWindow_GetMousePosition(HostWindow* window, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (window == nullptr)
        return;
    int globalX = 0;
    int globalY = 0;
    int windowX = 0;
    int windowY = 0;
    // Subtracting desktop positions also works while the pointer is outside the window: pointer
    // (500, 300) and window (600, 100) give (-100, 200).
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(window->sdl, &windowX, &windowY);
    *x = globalX - windowX;
    *y = globalY - windowY;
}

HostCursor* HostCursor_CreateSystem(HostSystemCursor kind)
{
    SDL_Cursor* cursor = SDL_CreateSystemCursor(ToSdlCursor(kind));
    if (cursor == nullptr)
        return nullptr;
    return new HostCursor{cursor};
}

// If this cursor is the one in use, SDL switches to its default cursor.
void HostCursor_Destroy(HostCursor* cursor)
{
    if (cursor == nullptr)
        return;
    SDL_FreeCursor(cursor->cursor);
    delete cursor;
}

void HostCursor_Apply(HostCursor* cursor)
{
    // Hiding keeps the chosen SDL cursor; a later call with a cursor has to switch visibility back
    // on, hence the SDL_ENABLE below.
    if (cursor == nullptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SetCursor(cursor->cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

bool HostDisplay_GetSize(int* width, int* height)
{
    *width = 0;
    *height = 0;
    SDL_DisplayMode mode{};
    // Starts video if needed, unlike the refresh and bounds queries. Display 0 is the primary one,
    // and a failure leaves 0 x 0.
    if (!HostVideo_Init() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

float HostDisplay_GetRefreshRate()
{
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(0, &mode) != 0)
        return 0.0f;
    return static_cast<float>(mode.refresh_rate);
}

int HostWindow_GetDisplay(HostWindow* window)
{
    return window != nullptr ? SDL_GetWindowDisplayIndex(window->sdl) : -1;
}

// On false the outputs are left as they were. The negative check accepts the -1 of
// HostWindow_GetDisplay as a plain failure.
bool HostDisplay_GetBounds(int display, int* x, int* y, int* width, int* height)
{
    SDL_Rect rect{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || display < 0 || SDL_GetDisplayBounds(display, &rect) != 0)
        return false;
    *x = rect.x;
    *y = rect.y;
    *width = rect.w;
    *height = rect.h;
    return true;
}

// An empty rectangle also counts as unreadable, so on success the width and height are at least 1.
bool HostDisplay_GetUsableBounds(int display, int* x, int* y, int* width, int* height)
{
    SDL_Rect rect{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || display < 0 || SDL_GetDisplayUsableBounds(display, &rect) != 0 ||
        rect.w <= 0 || rect.h <= 0)
        return false;
    *x = rect.x;
    *y = rect.y;
    *width = rect.w;
    *height = rect.h;
    return true;
}

bool HostWindow_GetFrame(HostWindow* window, int* top, int* left, int* bottom, int* right)
{
    *top = *left = *bottom = *right = 0;
    // Four zero borders count as not told: a top of 30 with the rest 0 gives true, while a
    // frameless window gives false.
    return window != nullptr && SDL_GetWindowBordersSize(window->sdl, top, left, bottom, right) == 0 &&
           *top + *left + *bottom + *right > 0;
}

float HostDisplay_GetCurrentRefresh(int display)
{
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0.0f;
    return static_cast<float>(mode.refresh_rate);
}

// Differs from the current rate while a fullscreen window runs the display in another mode.
float HostDisplay_GetDesktopRefresh(int display)
{
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0)
        return 0.0f;
    return static_cast<float>(mode.refresh_rate);
}

// Not simply the opposite of HostVideo_IsDisplayless: before video starts, both are false for the
// driver name.
bool HostVideo_HasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    const std::string name = driver;
    return name != "offscreen" && name != "dummy";
}

// Applies the frame and resizing alone; the desktop setting takes effect when a window is created.
void HostWindow_SetStyle(HostWindow* window, HostWindowStyle style)
{
    if (window == nullptr)
        return;
    SDL_SetWindowBordered(window->sdl, style.borderless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window->sdl, style.resizable ? SDL_TRUE : SDL_FALSE);
}
