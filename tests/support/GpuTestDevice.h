// A GPU device on a hidden SDL window for tests (SDL_VIDEODRIVER=offscreen).
#pragma once

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

struct GpuTestDevice
{
    SDL_Window* window = nullptr;
    GpuDevice* device = nullptr;
    GpuContext* context = nullptr;

    bool Open(int width = 64, int height = 64);
    void Close();

    // Reads level 0 of a texture back as rows top first.
    std::vector<uint8_t> ReadBack(GpuTexture2D* texture);
};
