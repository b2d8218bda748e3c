// The debug overlay drawn over each presented frame, as the back end sees
// it: set up with the device, drawn before each present, and the frame rate
// it measures. The overlay installs itself at start-up; the fallback is no
// overlay: nothing drawn, a frame rate of 0.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

// What the overlay shows: bits of g_DebugFlags (base/options/Options.h).
constexpr int32_t kDebugOverlayPanel = 0x1;
constexpr int32_t kDebugOverlayFps = 0x2;
constexpr int32_t kDebugOverlayButtons = 0x8;
constexpr int32_t kDebugOverlayAudio = 0x10;
constexpr int32_t kDebugOverlaySyncGroups = 0x20;
constexpr int32_t kDebugOverlayTextureGroups = 0x80;

void GraphicsOverlay_NoOverlay();
float GraphicsOverlay_NoFrameRate();

// Installed by LayerHooks_Process() (runner/layerhooks/LayerHooks_Process.cpp).
struct GraphicsOverlay
{
    void (*init)() = GraphicsOverlay_NoOverlay;
    void (*frame)() = GraphicsOverlay_NoOverlay;
    float (*realFrameRate)() = GraphicsOverlay_NoFrameRate;
};
