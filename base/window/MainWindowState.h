// The main window's state: its handle, focus, client place and size, styles,
// cursors and the pending resize, and the display-flag bits that shape the
// window (the window itself is platform/window/MainWindow.h).
#pragma once

#include "host/window/HostWindow.h"

#include <cstdint>

// Display-flag bits of the game header that shape the window.
constexpr uint32_t WINDOW_FLAG_FULLSCREEN = 0x1;
constexpr uint32_t WINDOW_FLAG_KEEP_ASPECT = 0x10;
constexpr uint32_t WINDOW_FLAG_SHOW_CURSOR = 0x20;
constexpr uint32_t WINDOW_FLAG_RESIZABLE = 0x40;
constexpr uint32_t WINDOW_FLAG_BORDERLESS = 0x4000;

constexpr int kSystemCursorCount = 14;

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
    // The first size report is the window being made, not a change.
    uint8_t ignoreNextSize = 1;
};

extern MainWindowState g_MainWindow;
