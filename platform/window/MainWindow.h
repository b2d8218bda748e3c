// The runner's main window: creation from the game header's size and display
// flags, its window procedure (window messages into input events and window
// state; the state and the display-flag bits that shape the window are
// base/window/MainWindowState.h), and the pending-resize request that the
// frame applies.
#pragma once

#include "host/window/HostWindow.h"

#include <cstdint>

struct WindowSize
{
    int32_t width;
    int32_t height;
};

// Room the desktop needs around a window for its title bar and frame.
constexpr int32_t kWindowFrameHeight = 30;

// Fits the requested client size on a screen: a window wider than the screen
// takes its width, then (unless borderless) one taller than the screen less
// the frame takes that height; with WINDOW_FLAG_KEEP_ASPECT the other side
// scales along.
WindowSize Window_FitToScreen(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight,
                              uint32_t displayFlags, int32_t frameHeight);

// Creates the main window for the game header's display flags and caption.
// A failure is logged and leaves g_MainWindow.handle null.
void Window_Create(int32_t width, int32_t height);
int64_t WindowProc(HostWindow* window, const HostMessage& message);
void Window_Destroy(HostWindow* window);
void Window_BringToFront();
// Shows the current cursor, or none when the game's options hide it.
void Window_ApplyCursor();
void Window_PostQuit();
