// The swap chain of a window: its back buffer is the window's default
// framebuffer, presented with a buffer swap.
#pragma once

#include "host/gpu/GpuObjects.h"
#include "host/gpu/GpuOutput.h"
#include "host/gpu/GpuTypes.h"

#include <cstdint>

struct SDL_Window;
class GpuDevice;

class GpuSwapChain
{
public:
    GpuSwapChain(GpuDevice* device, SDL_Window* window, uint32_t width, uint32_t height);
    ~GpuSwapChain();
    GpuSwapChain(const GpuSwapChain&) = delete;
    GpuSwapChain& operator=(const GpuSwapChain&) = delete;

    // The back buffer, with one more reference for the caller.
    GpuResult GetBuffer(GpuTexture2D** out);
    // Back buffers taken earlier keep their old size: take the buffer again.
    GpuResult ResizeBuffers(uint32_t width, uint32_t height);
    GpuResult SetFullscreenState(bool fullscreen);
    // syncInterval 0 presents at once, n waits for the n-th vertical blank
    // where the display lets swaps wait. At most kMaxFrameLatency presented
    // frames are still being drawn: the next present waits for the oldest.
    GpuResult Present(uint32_t syncInterval);
    // The display the window is on; fails when it cannot be told.
    GpuResult GetContainingOutput(GpuOutput* out) const;
    // True when presenting with a sync interval waits for the display.
    bool SwapWaits() const { return m_swapWaits; }
    // True when the back buffer can stand in for a texture of its size
    // (GpuContext::SetWindowStandIn): an offscreen surface, which a swap
    // leaves as it is, still of the size it was made with, whose pixels keep
    // an alpha channel of 8 bits (asked of the driver once).
    bool BackBufferStandsIn();

    static constexpr uint32_t kMaxFrameLatency = 3;

private:
    GpuDevice* m_device;
    SDL_Window* m_window;
    GpuTexture2D* m_backBuffer = nullptr;
    bool m_swapWaits = false;
    int m_interval = -1; // last swap interval set, -1 before the first present
    GLsync m_frames[kMaxFrameLatency] = {};
    uint32_t m_nextFrame = 0;
    uint32_t m_madeWidth;
    uint32_t m_madeHeight;
    int m_standsIn = -1; // BackBufferStandsIn apart from the size, -1 until asked
};
