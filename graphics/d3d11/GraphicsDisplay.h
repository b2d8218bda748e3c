// The process's display state: the device, its immediate context, the back
// buffer and the sizes and options the back end reads. Device and swap-chain
// creation fill it in.
#pragma once

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"

#include <cstdint>

struct TextureRecord;

struct GraphicsDisplay
{
    GpuDevice* device = nullptr;
    GpuContext* context = nullptr;
    GpuFeatureLevel featureLevel = GpuFeatureLevel::Level11_0;
    GpuTexture2D* backBuffer = nullptr;
    GpuRenderTargetView* backBufferView = nullptr;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    uint8_t deviceReady = 0;
    uint8_t deviceLost = 0;
    uint8_t interpolate = 0;
    int32_t msaaLevel = 0;
    TextureRecord* whiteTexture = nullptr;
    TextureRecord* screenTexture = nullptr;
};

extern GraphicsDisplay g_GraphicsDisplay;
