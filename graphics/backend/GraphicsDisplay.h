// The process's display state: the device, its immediate context, the swap
// chain and back buffer, and the sizes and modes the back end reads. Device
// and swap-chain creation fill it in; display resets change it. Also the
// monitor's size, and dropping the pending window size the swap chain took.
#pragma once

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"

#include <cstdint>

struct TextureRecord;
struct TexturePage;
struct HostWindow;
class GpuSwapChain;

// Start-up display flags the device reads.
enum DisplayStartFlag : uint32_t
{
    DISPLAY_START_FULLSCREEN = 0x1,
    DISPLAY_START_VSYNC = 0x2,
    DISPLAY_START_INTERPOLATE = 0x8,
    DISPLAY_START_FLAG_4 = 0x10,
};

struct GraphicsDisplay
{
    GpuDevice* device = nullptr;
    GpuContext* context = nullptr;
    GpuSwapChain* swapChain = nullptr;
    GpuFeatureLevel featureLevel = GpuFeatureLevel::Level11_0;
    GpuAdapterDesc adapter;
    GpuTexture2D* backBuffer = nullptr;
    GpuRenderTargetView* backBufferView = nullptr;
    HostWindow* window = nullptr;
    uint32_t startFlags = 0;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t displayWidth = 0;   // the region drawing covers
    int32_t displayHeight = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    int32_t lastWindowedWidth = 0;
    int32_t lastWindowedHeight = 0;
    int32_t requestedWindowedWidth = -1; // remembered when the game starts fullscreen
    int32_t requestedWindowedHeight = -1;
    uint8_t fullscreenRequested = 0;
    uint8_t fullscreenActive = 0;
    uint8_t keepPosition = 0;
    uint8_t resizing = 0;       // while the swap chain is resized
    uint8_t deviceReady = 0;
    uint8_t deviceLost = 0;
    uint8_t interpolate = 0;
    uint8_t startFlag4 = 0;
    int32_t msaaLevel = 0;
    uint32_t msaaSupported = 0; // bits 2, 4, 8 and 16
    int32_t frameStarted = 0;
    uint8_t windowShown = 0;    // the first present has shown the window
    TextureRecord* whiteTexture = nullptr;
    TextureRecord* screenTexture = nullptr;
    // One opaque white pixel on a texture page: untextured shapes draw with
    // it so that one set of shaders serves every draw.
    int32_t whiteTexturePage = -1;
    TexturePage* whiteTexturePageRecord = nullptr;
};

extern GraphicsDisplay g_GraphicsDisplay;

// Size of the monitor the window is on.
void Graphics_GetMonitorSize(int32_t* width, int32_t* height);
// Drops the pending window size once the swap chain has it.
void Graphics_ForgetPendingSize();
