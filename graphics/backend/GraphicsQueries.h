// Small questions and settings of the display that builtins and the runner
// ask between frames: vsync, one pixel of the current target, filtering,
// the desktop cursor and the stored sizes.
#pragma once

#include <cstdint>

struct RValue;

void Graphics_SetVSync(bool vsync);
// Reads the pixel at (x, y) of colour target 0 of the current target level
// as a number; on failure the value is the number 0 and the result false.
bool Graphics_ReadPixel(int x, int y, RValue* value);
bool Graphics_IsInterpolating();
int Graphics_GetCursorX();
int Graphics_GetCursorY();
// Moves the desktop cursor, only while the main window has the focus.
void Graphics_SetCursorPos(int x, int y);
int Graphics_GetDesktopWidth();
int Graphics_GetDesktopHeight();
int Graphics_GetWindowWidth();
int Graphics_GetWindowHeight();
// Kept as a call site for the options file, shutdown and one audio builtin.
void Graphics_NoOp();
