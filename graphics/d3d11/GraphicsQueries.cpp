/*
 * Reads single pixels, the magnification filter, the cursor position and the display sizes, and
 * sets vsync and the cursor. Reading a pixel is the long path: batched drawing is flushed, one
 * texel of the current target is copied into a staging texture, and that is mapped for the CPU.
 * The other functions go straight to shared state or the host.
 */
#include "graphics/d3d11/GraphicsQueries.h"

#include "graphics/d3d11/DisplaySettings.h"
#include "graphics/d3d11/GraphicsDisplay.h"
#include "graphics/d3d11/RenderStateManager.h"
#include "graphics/d3d11/Textures.h"
#include "graphics/d3d11/VertexBatch.h"
#include "host/window/HostWindowShape.h"
#include "runner/Win32/ForgeloomM/MainWindow.h"
#include "runtime/Code/RValue.h"

#include <cstring>

void Graphics_SetVSync(bool vsync)
{
    g_DisplaySettings.vsync = vsync ? 1 : 0;
}

namespace
{
// Copies one texel of a render target into a staging texture and reads it.
bool ReadTexel(GpuTexture2D* source, int x, int y, uint32_t* texel)
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    // Starting from the source's description keeps its format, which the copy below needs to
    // match.
    GpuTexture2DDesc desc = source->desc;
    // Negative values are rejected before the casts, which would turn them into huge unsigned
    // numbers.
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= desc.width || static_cast<uint32_t>(y) >= desc.height)
        return false;
    desc.width = 1;
    desc.height = 1;
    desc.mipLevels = 1;
    desc.sampleCount = 1;
    desc.sampleQuality = 0;
    desc.usage = GpuUsage::Staging;
    // A staging texture cannot be bound to the pipeline, so the source's bind flags must not be
    // carried over.
    desc.bindFlags = 0;
    desc.cpuAccessFlags = GPU_CPU_ACCESS_READ;
    desc.miscFlags = 0;
    GpuTexture2D* staging = nullptr;
    if (d.device->CreateTexture2D(desc, nullptr, &staging) != GPU_OK)
        return false;
    // The far edges are exclusive: texel 5, 7 gives a box from 5, 7, 0 to 6, 8, 1.
    const GpuBox box = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0,
                        static_cast<uint32_t>(x) + 1, static_cast<uint32_t>(y) + 1, 1};
    d.context->CopySubresourceRegion(staging, 0, 0, source, &box);
    GpuMapped mapped;
    const bool ok = d.context->Map(staging, GpuMap::Read, &mapped) == GPU_OK && mapped.data != nullptr;
    if (ok)
    {
        std::memcpy(texel, mapped.data, sizeof *texel);
        d.context->Unmap(staging);
    }
    // Reached whether or not the mapping worked, so the temporary texture is not leaked.
    staging->Release();
    return ok;
}
} // namespace

bool Graphics_ReadPixel(int x, int y, RValue* value)
{
    // Set first, so that each failing path below leaves a valid number, 0, in the result.
    RValue_FromReal(value, 0.0);
    if (!g_GraphicsDisplay.device)
        return false;
    // The format test matters because the texel is read as exactly four bytes into a uint32_t.
    TextureRecord* target = Graphics_GetTarget(Graphics_GetTargetLevel(), 0);
    if (target == nullptr || target->part == nullptr || target->part->texture == nullptr ||
        target->format != kTextureFormatRGBA8)
        return false;
    // Whatever is still batched belongs in the picture being read.
    Graphics::Flush();
    uint32_t texel = 0;
    if (!ReadTexel(target->part->texture, x, y, &texel))
        return false;
    // A double holds any 32-bit unsigned value exactly, so no colour bits are lost.
    RValue_FromReal(value, static_cast<double>(texel));
    return true;
}

bool Graphics_IsInterpolating()
{
    // The filter of sampler 0 answers for the whole renderer.
    return RenderStateManager::GetSamplerState(0, SS_MAGFILTER) == 1;
}

int Graphics_GetCursorX()
{
    int x = 0, y = 0;
    HostMouse_GetDesktopPosition(&x, &y);
    return x;
}

int Graphics_GetCursorY()
{
    int x = 0, y = 0;
    HostMouse_GetDesktopPosition(&x, &y);
    return y;
}

void Graphics_SetCursorPos(int x, int y)
{
    // Without focus the request is dropped, so the pointer is not pulled away from another window.
    if (g_MainWindow.focus)
        HostMouse_SetDesktopPosition(x, y);
}

int Graphics_GetDesktopWidth() { return g_GraphicsDisplay.desktopWidth; }
int Graphics_GetDesktopHeight() { return g_GraphicsDisplay.desktopHeight; }
int Graphics_GetWindowWidth() { return g_GraphicsDisplay.windowWidth; }
int Graphics_GetWindowHeight() { return g_GraphicsDisplay.windowHeight; }

void Graphics_NoOp() {}
