/*
 * Brings up SDL's video subsystem, a hidden OpenGL window and a GPU device on it, one after
 * another, and tears them down in reverse.
 */
#include "tests/support/GpuTestDevice.h"

#include "host/gpu/GpuFormats.h"
#include "host/gpu/GpuReadBack.h"

#include <SDL2/SDL.h>

bool GpuTestDevice::Open(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    Gpu_PrepareWindowAttributes();
    window = SDL_CreateWindow("gpu test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    return Gpu_CreateDevice(window, &device, &context, nullptr) == GPU_OK;
}

void GpuTestDevice::Close()
{
    // The device was made on the window, so it goes first; the context is only cleared, not
    // released on its own.
    if (device)
        device->Release();
    device = nullptr;
    context = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> GpuTestDevice::ReadBack(GpuTexture2D* texture)
{
    return Gpu_ReadTexture(device, context, texture);
}
