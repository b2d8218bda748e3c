/*
 * Moves pixels between textures and main memory. Reads go through a staging texture the CPU can
 * map; writes update the device texture directly. Both clip the rectangle to the texture with
 * ClipTo while the memory block keeps the layout of the full requested rectangle. The screen read
 * and the screenshot are built on GR_Surface_Read and must release or hand on the block it
 * returns.
 */
#include "graphics/backend/SurfaceReadBack.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/TBitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* kSourcePath = "graphics/backend/SurfaceReadBack.cpp";

// The part of a rectangle inside a texture: where it starts in the texture
// and in the rectangle, and its size.
struct Clip
{
    int32_t sourceX, sourceY;
    int32_t destX, destY;
    int32_t width, height;
};

// Length of the span that lies within 0 to limit. With limit 100, start -10 and span 50 give 40,
// start 80 and span 50 give 20, and start -10 and span 200 give 100. A span wholly outside gives
// zero or less, which ClipTo rejects.
int32_t ClippedSpan(int32_t start, int32_t span, int32_t limit)
{
    return start + span > limit ? limit - std::max(start, 0) : span + std::min(start, 0);
}

// Negative positions turn into an offset inside the rectangle: x = -10 gives sourceX 0 and destX
// 10. The result may be used only when this returns true.
bool ClipTo(const TextureRecord* t, int32_t x, int32_t y, int32_t w, int32_t h, Clip* out)
{
    if (w <= 0 || h <= 0)
        return false;
    *out = {std::max(x, 0), std::max(y, 0), -std::min(x, 0), -std::min(y, 0), ClippedSpan(x, w, t->width),
            ClippedSpan(y, h, t->height)};
    return out->width > 0 && out->height > 0;
}

// Graphics_EnsureTexture has to run before part is read; if there is still no part, the callers
// get null and give up.
GpuTexture2D* DeviceTexture(TextureRecord* t)
{
    Graphics_EnsureTexture(t, true, -1, nullptr, 0, 0);
    return t->part ? t->part->texture : nullptr;
}

// Uses the source's format because a region copy needs compatible formats on both sides. The
// caller owns the result and must release it.
GpuTexture2D* CreateStaging(const GpuTexture2D* source, int32_t w, int32_t h)
{
    GpuTexture2DDesc desc;
    desc.width = static_cast<uint32_t>(w);
    desc.height = static_cast<uint32_t>(h);
    desc.format = source->desc.format;
    desc.usage = GpuUsage::Staging;
    desc.cpuAccessFlags = GPU_CPU_ACCESS_READ;
    GpuTexture2D* staging = nullptr;
    Graphics_CheckHResult(g_GraphicsDisplay.device->CreateTexture2D(desc, nullptr, &staging),
                          "GR_D3D_Device->CreateTexture2D", kSourcePath, __LINE__);
    return staging;
}
} // namespace

// Returns a block of the full requested size, with the clipped pixels at their place in it; the
// copied sizes tell how much was filled. The caller frees the block with MemoryManager::Free. The
// size outputs are written only on success.
uint8_t* GR_Surface_ReadRect(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t* copiedWidth, int32_t* copiedHeight)
{
    // Draws still in the batch have to reach the texture before it is copied.
    Graphics::Flush();
    Clip clip;
    if (!texture || !g_GraphicsDisplay.device || !ClipTo(texture, x, y, width, height, &clip))
        return nullptr;
    GpuTexture2D* source = DeviceTexture(texture);
    if (!source)
        return nullptr;
    GpuTexture2D* staging = CreateStaging(source, width, height);
    if (!staging)
        return nullptr;
    // The right and bottom edges of the box are exclusive. The copy lands at the staging texture's
    // top left corner, so the rows read below start at 0 and not at destY.
    const GpuBox box{static_cast<uint32_t>(clip.sourceX), static_cast<uint32_t>(clip.sourceY), 0,
                     static_cast<uint32_t>(clip.sourceX + clip.width), static_cast<uint32_t>(clip.sourceY + clip.height), 1};
    GpuContext* context = g_GraphicsDisplay.context;
    context->CopySubresourceRegion(staging, 0, 0, source, &box);
    GpuMapped mapped;
    const GpuResult mapResult = context->Map(staging, GpuMap::Read, &mapped);
    Graphics_CheckHResult(mapResult, "GR_D3D_Context->Map", kSourcePath, __LINE__);
    // The staging texture is already owned at this point, so this exit must release it too.
    if (Gpu_Failed(mapResult))
    {
        staging->Release();
        return nullptr;
    }
    const size_t bpp = static_cast<size_t>(Graphics_TextureBytesPerTexel(texture->format));
    const size_t pitch = static_cast<size_t>(width) * bpp;
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(pitch * static_cast<size_t>(height), kSourcePath, __LINE__, true));
    const auto* rows = static_cast<const uint8_t*>(mapped.data);
    // Copied row by row because the mapped rowPitch may exceed the packed row. With x = -10, width
    // 50 and 4 bytes per texel, the block's rows are 200 bytes apart, and 160 bytes go in from
    // byte 40.
    for (int32_t row = 0; row < clip.height; ++row)
        std::memcpy(block + (static_cast<size_t>(clip.destY + row) * pitch) + static_cast<size_t>(clip.destX) * bpp,
                    rows + static_cast<size_t>(row) * mapped.rowPitch, static_cast<size_t>(clip.width) * bpp);
    // The mapped memory is invalid after this call, so all rows must have been copied by now.
    context->Unmap(staging);
    staging->Release();
    if (copiedWidth)
        *copiedWidth = clip.width;
    if (copiedHeight)
        *copiedHeight = clip.height;
    return block;
}

uint8_t* GR_Surface_Read(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return GR_Surface_ReadRect(texture, x, y, width, height, nullptr, nullptr);
}

// Expects pixels packed as width by height, even where the rectangle hangs over the edge; the
// parts outside the texture are skipped.
void GR_Surface_WriteRect(const uint8_t* pixels, TextureRecord* texture, int32_t x, int32_t y, int32_t width,
                          int32_t height)
{
    Clip clip;
    if (!pixels || !texture || !g_GraphicsDisplay.device || !ClipTo(texture, x, y, width, height, &clip))
        return;
    GpuTexture2D* dest = DeviceTexture(texture);
    if (!dest)
        return;
    // Keeps the order of events: draws queued before the write must not see the new pixels or land
    // on top of them.
    Graphics::Flush();
    const size_t bpp = static_cast<size_t>(Graphics_TextureBytesPerTexel(texture->format));
    const uint32_t pitch = static_cast<uint32_t>(width * bpp);
    GpuContext* context = g_GraphicsDisplay.context;
    if (clip.width == width && clip.height == height && x >= 0 && y >= 0)
    {
        const GpuBox box{static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, static_cast<uint32_t>(x + width),
                         static_cast<uint32_t>(y + height), 1};
        context->UpdateSubresource(dest, 0, &box, pixels, pitch);
        return;
    }
    // A clipped rectangle is sent as boxes one texel high. The source pointer skips destY rows and
    // destX texels, while the pitch remains that of the unclipped rectangle.
    for (int32_t row = 0; row < clip.height; ++row)
    {
        const uint32_t top = static_cast<uint32_t>(clip.sourceY + row);
        const GpuBox box{static_cast<uint32_t>(clip.sourceX), top, 0, static_cast<uint32_t>(clip.sourceX + clip.width),
                         top + 1, 1};
        context->UpdateSubresource(dest, 0, &box,
                                   pixels + static_cast<size_t>(clip.destY + row) * pitch + clip.destX * bpp, pitch);
    }
}

// The outputs are written only when pixels are returned, and they give the requested size, not the
// clipped one. The block passes to the caller.
uint8_t* Graphics_ReadScreenPixels(int32_t width, int32_t height, int32_t x, int32_t y, int32_t* widthOut,
                                   int32_t* heightOut, int32_t* formatOut)
{
    TextureRecord* screen = g_GraphicsDisplay.screenTexture;
    if (!screen)
        return nullptr;
    uint8_t* pixels = GR_Surface_Read(screen, x, y, width, height);
    if (pixels)
    {
        *widthOut = width;
        *heightOut = height;
        *formatOut = screen->format;
    }
    return pixels;
}

TBitmap* GR_Surface_Screenshot_Part(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!g_GraphicsDisplay.device || !GR_Surface_Exists(id))
        return nullptr;
    TextureRecord* texture = GR_Surface_GetTextureRecord(id);
    if (!texture)
        return nullptr;
    // The row copies below assume 4 bytes per texel, so other formats are turned away here.
    if (texture->format != kTextureFormatRGBA8)
    {
        g_pDebugConsole->Output("GR_Surface_Screenshot_Part - can't add surface with format %s, must be %s\n",
                                GR_Surface_FormatName(texture->format), GR_Surface_FormatName(kTextureFormatRGBA8));
        return nullptr;
    }
    // Only logged: a partly outside rectangle still yields a bitmap of the requested size, while
    // an empty one makes the read return null.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture->width || y + height > texture->height)
        g_pDebugConsole->Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x,
                                y, width, height);
    uint8_t* pixels = GR_Surface_Read(texture, x, y, width, height);
    if (!pixels)
        return nullptr;
    auto* bitmap = new TBitmap;
    bitmap->SetFormat(7);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Each row is locked on its own, as its address comes from the bitmap; a row for which Lock
    // gives no address is skipped.
    for (int32_t row = 0; row < height; ++row)
    {
        uint8_t* destination = nullptr;
        bitmap->Lock(row, &destination, nullptr);
        if (destination)
            std::memcpy(destination, pixels + row * rowBytes, rowBytes);
        bitmap->Unlock();
    }
    // The bitmap now has its own copy of the rows, so the block can go. The caller takes over the
    // bitmap.
    MemoryManager::Free(pixels);
    return bitmap;
}
