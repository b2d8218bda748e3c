// Top-level windows on SDL2, with the cursor, icon and display queries the
// runner needs. Every window has a procedure that receives its messages
// (host/window/HostMessages.h).
#pragma once

#include "host/window/HostMessages.h"

#include <cstdint>

struct SDL_Window;
struct HostWindow;
struct HostCursor;

using HostWindowProc = int64_t (*)(HostWindow* window, const HostMessage& message);

struct HostWindowStyle
{
    bool resizable = false;  // the user may resize and maximise it
    bool borderless = false; // no caption or frame
    // A desktop background (wallpaper): below every other window and out of
    // the task bar, as the desktop's own window type where there is one.
    bool desktop = false;
};

// Starts the video and event subsystems once; false when no video driver works.
bool HostVideo_Init();
// Ends SDL; every window must have been destroyed.
void HostVideo_Quit();
// Name of the video driver in use ("x11", "wayland", "offscreen"...); empty
// before HostVideo_Init.
const char* HostVideo_DriverName();
// True for the drivers that show nothing ("offscreen", "dummy").
bool HostVideo_IsDisplayless(const char* driver);
// True when video runs on a driver that shows nothing although none was
// asked for with SDL_VIDEODRIVER: SDL falls back to one by itself when no
// display answers.
bool HostVideo_FellBackToNoDisplay();

// Creates a shown window whose client area is width x height at (x, y), ready
// for an OpenGL context. Null on failure (HostVideo_LastError says why).
HostWindow* HostWindow_Create(const char* title, int x, int y, int width, int height, HostWindowStyle style,
                              HostWindowProc proc);
void HostWindow_Destroy(HostWindow* window);
const char* HostVideo_LastError();

SDL_Window* HostWindow_Sdl(HostWindow* window);
// The window that receives messages with no window of their own (the first
// one created that still exists), or null.
HostWindow* HostWindow_Primary();
HostWindow* HostWindow_FromSdlId(uint32_t windowId);

void HostWindow_SetTitle(HostWindow* window, const char* title);
const char* HostWindow_GetTitle(HostWindow* window);
void HostWindow_GetClientSize(HostWindow* window, int* width, int* height);
void HostWindow_SetClientSize(HostWindow* window, int width, int height);
void HostWindow_GetPosition(HostWindow* window, int* x, int* y);
void HostWindow_SetPosition(HostWindow* window, int x, int y);
bool HostWindow_HasFocus(HostWindow* window);
// Gives the window the keyboard focus.
void HostWindow_Focus(HostWindow* window);
// Tells the window through the event queue that it gained or lost the
// keyboard focus, as a desktop would. A display without a desktop never
// moves the focus itself.
void HostWindow_InjectFocus(HostWindow* window, bool gained);
bool HostWindow_IsMaximised(HostWindow* window);
bool HostWindow_IsMinimised(HostWindow* window);

enum class HostShow
{
    Show,
    Hide,
    Minimise,
    Restore,
    BringToFront, // show, raise above other windows and take the focus
};
void HostWindow_Show(HostWindow* window, HostShow command);

// Sets the window icon from 32-bit RGBA pixels (bytes R, G, B, A per pixel).
bool HostWindow_SetIcon(HostWindow* window, const uint8_t* rgba, int width, int height);

// Keeps mouse events coming while a button is held outside the window.
void HostWindow_CaptureMouse(bool capture);
// Pointer position relative to the window's client area.
void HostWindow_GetMousePosition(HostWindow* window, int* x, int* y);

enum class HostSystemCursor
{
    Arrow,
    Cross,
    IBeam,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    UpArrow,
    Wait,
    Hand,
    No,
    AppStarting,
    Help,
    SizeAll,
};
HostCursor* HostCursor_CreateSystem(HostSystemCursor kind);
void HostCursor_Destroy(HostCursor* cursor);
// Shows the cursor over the runner's windows; null hides it.
void HostCursor_Apply(HostCursor* cursor);

// Size of the primary display's desktop; false when it cannot be read.
bool HostDisplay_GetSize(int* width, int* height);
// Refresh rate of the primary display's current mode; 0 when unknown.
float HostDisplay_GetRefreshRate();

// The display the window is mostly on; -1 when it cannot be told.
int HostWindow_GetDisplay(HostWindow* window);
// The desktop rectangle of a display; false when it cannot be read.
bool HostDisplay_GetBounds(int display, int* x, int* y, int* width, int* height);
// The part of a display's desktop that windows may take (without the
// desktop's panels and docks); false when it cannot be read.
bool HostDisplay_GetUsableBounds(int display, int* x, int* y, int* width, int* height);
// The frame the desktop draws round the window's client area (its title bar
// on top); false with zeros while the desktop has not told it.
bool HostWindow_GetFrame(HostWindow* window, int* top, int* left, int* bottom, int* right);
// Refresh rates of a display, 0 when unknown: the mode it runs now, and the
// mode its desktop is set to.
float HostDisplay_GetCurrentRefresh(int display);
float HostDisplay_GetDesktopRefresh(int display);
// True when the video driver shows windows on a real display (not the
// offscreen or dummy driver).
bool HostVideo_HasDisplay();

// Gives the window another windowed style (frame, resizing).
void HostWindow_SetStyle(HostWindow* window, HostWindowStyle style);
