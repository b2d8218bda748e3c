// The parts of a window's shape and place that games change while it is
// open: its frame, its size limits, and the pointer's place over it.
#pragma once

struct HostWindow;

// Shows or hides the caption and frame; the client area stays where it is.
void HostWindow_SetBordered(HostWindow* window, bool bordered);
// Size limits of the client area for resizing by the user; 0 leaves that
// side unlimited.
void HostWindow_SetSizeLimits(HostWindow* window, int minWidth, int minHeight, int maxWidth, int maxHeight);
// Moves the pointer to a client position of the window.
void HostWindow_WarpMouse(HostWindow* window, int x, int y);
// The pointer's position on the desktop.
void HostMouse_GetDesktopPosition(int* x, int* y);
// Moves the pointer to a desktop position.
void HostMouse_SetDesktopPosition(int x, int y);
// Whether the window shows its caption and frame.
bool HostWindow_IsBordered(HostWindow* window);
