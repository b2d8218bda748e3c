// The device, its immediate context and the swap chain of the main window:
// start-up, swap-chain creation and resizing, recovery from a lost device,
// shutdown, and the display options kept with them.
#pragma once

#include <cstdint>

struct HostWindow;

// Start-up entry: creates the device for the window at the game's size and
// sets the drawing state up; false when no device could be made.
bool Graphics_Init(HostWindow* window, int32_t width, int32_t height, uint32_t flags);
bool Graphics_InitDisplay(HostWindow* window, int32_t width, int32_t height, uint32_t flags);
// Hardware first, then a software rasteriser; the device stays null when
// neither can be made.
void Graphics_CreateDevice();
// Creates the swap chain, or resizes the one there is, and binds its back
// buffer.
void Graphics_CreateSwapChain(HostWindow* window, int32_t width, int32_t height, uint32_t flags);
// Rebuilds the device and every built-in device object after a loss.
void Graphics_ResetDevice();
void Graphics_Shutdown();

// Keeps the level only when it is a sample count the device supports; else 0.
void Graphics_SetMSAA(int32_t level);
