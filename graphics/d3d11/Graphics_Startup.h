// Entry points of the graphics back end that the runner's start-up, splash
// and shutdown call: device creation for the main window, the frame bracket,
// and the tables freed at shutdown. The device is not created here yet: the
// calls succeed without drawing anything.
#pragma once

#include <cstdint>

struct HostWindow;

// Creates the device and swap chain for the window; false when it cannot.
bool GR_D3D_Init(HostWindow* window, int32_t width, int32_t height, uint32_t displayFlags);
// Builds the 24-step circle tables of the primitive drawer.
void Primitives_Init();
// Clears the current target to an ARGB colour.
void GR_Draw_Clear(uint32_t colour);
void VertexFormat_FreeAll();
void RenderState_FreeAll();

namespace Graphics
{
// Begins a frame on the device; false when there is none.
bool StartFrame();
// Ends the frame, presenting it when asked.
void EndFrame(bool present);
bool GetInterpolation();
} // namespace Graphics
