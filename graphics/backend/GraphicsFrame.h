// The device side of each frame: starting it on the screen texture, ending
// it, drawing the screen texture to the back buffer, pacing to the vertical
// blank and presenting.
#pragma once

#include <cstdint>

namespace Graphics
{
// Begins a frame on the device; false when there is none.
bool StartFrame();
// Ends the frame and presents it, or only paces when present is false;
// false when there is no device.
bool EndFrame(bool present);
} // namespace Graphics

void Graphics_BeginFrame();
// The frame under way will be presented (the room is drawn only in such
// frames): its drawing may go straight into the window, which keeps the
// last presented picture until this is said.
void Graphics_FrameWillShow();
void Graphics_EndFrameDevice();
void Graphics_DrawScreenTexture();
bool Graphics_Present();
// Paces the frame on the swap chain's display; true when the present should
// still synchronise with the vertical blank.
bool Graphics_WaitForFrame();

// What the back end did this frame, shown on the debug overlay's fps line:
// textures bound to a sampler stage and vertex batches submitted. The
// overlay's frame timing sets both to 0 when a frame begins.
struct GraphicsFrameCounters
{
    int32_t textureBinds = 0;
    int32_t vertexBatches = 0;
};
extern GraphicsFrameCounters g_GraphicsFrameCounters;
