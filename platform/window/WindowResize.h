// Display resets: window size changes and switches between windowed and
// fullscreen, applied through the frame's display-reset countdown, and the
// display size (the region drawing covers).
#pragma once

#include <cstdint>

// Resizes the window to the pending client size, keeping its corner
// (windowed only); the pending size stays for the full reset.
void Window_ApplyPendingSize();
// Frees every surface, applies the reset and re-applies the render state.
bool Graphics_ResetDisplay();
// Applies pending size and fullscreen changes and recreates the swap chain.
void Graphics_ApplyDisplayReset();
// Clamps to the window client size; a change resets viewport and 2D view.
void Graphics_SetDisplaySize(int32_t width, int32_t height);
void Graphics_GetDisplaySize(int32_t* width, int32_t* height);
