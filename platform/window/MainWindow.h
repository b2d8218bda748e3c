// The runner's main window: creation from the game header's size and display
// flags, its window procedure (window messages into input events and window
// state), and the pending-resize request that the frame applies.
#pragma once

#include "host/window/HostWindow.h"

#include <cstdint>

constexpr int kSystemCursorCount = 14;

// Display-flag bits of the game header that shape the window.
constexpr uint32_t WINDOW_FLAG_FULLSCREEN = 0x1;
constexpr uint32_t WINDOW_FLAG_KEEP_ASPECT = 0x10;
constexpr uint32_t WINDOW_FLAG_SHOW_CURSOR = 0x20;
constexpr uint32_t WINDOW_FLAG_RESIZABLE = 0x40;
constexpr uint32_t WINDOW_FLAG_BORDERLESS = 0x4000;

// A client size change the frame applies after `countdown` frames.
struct PendingResize
{
    int32_t countdown = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct MainWindowState
{
    HostWindow* handle = nullptr;
    uint8_t windowDestroyed = 0;
    uint8_t focus = 0;          // 1 while the window has the keyboard focus
    int32_t x = 0;              // client origin on the desktop
    int32_t y = 0;
    int32_t width = 0;          // client size asked for
    int32_t height = 0;
    // Styles the window layer switches between.
    HostWindowStyle windowedStyle;
    HostWindowStyle borderlessStyle;
    HostWindowStyle fullscreenStyle;
    // Arrow (also the default), cross, I-beam, size NE-SW, N-S, NW-SE, W-E,
    // up arrow, wait, hand, no, app-starting, help, size-all.
    HostCursor* cursors[kSystemCursorCount] = {};
    HostCursor* currentCursor = nullptr; // null: no cursor
    int32_t captureCount = 0;
    int32_t lastMouseX = 0;     // client position of the last move (debugger pick)
    int32_t lastMouseY = 0;
    PendingResize pendingResize;
};

extern MainWindowState g_MainWindow;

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
