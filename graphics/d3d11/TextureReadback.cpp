/*
 * Copies a rectangle of a device texture into a staging texture, then row by row into a new memory
 * block that the caller must free. The version for texture records first sees to it that a device
 * texture exists and then takes the same path. A null result covers both bad arguments and device
 * failures.
 */
#include "graphics/d3d11/TextureReadback.h"

#include "graphics/d3d11/GraphicsCheck.h"
#include "graphics/d3d11/GraphicsDisplay.h"
#include "graphics/d3d11/Textures.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Platform/MemoryManager.h"

#include <cstring>

namespace
{
constexpr const char* kSourcePath = "graphics/d3d11/TextureReadback.cpp";
}

uint8_t* Graphics_ReadDeviceRect(GpuTexture2D* source, int32_t x, int32_t y, int32_t width, int32_t height)
{
    GpuDevice* device = g_GraphicsDisplay.device;
    GpuContext* context = g_GraphicsDisplay.context;
    // The sums are made in 64 bits so that a large x plus width cannot wrap and pass the test.
    // Passing it also keeps the box edges below within the texture's size.
    if (source == nullptr || device == nullptr || context == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        uint64_t(x) + uint64_t(width) > source->desc.width || uint64_t(y) + uint64_t(height) > source->desc.height)
        return nullptr;
    // A CPU-readable copy of just the rectangle.
    GpuTexture2DDesc desc = source->desc;
    // The staging texture is as large as the rectangle and not the source, so the copy lands at
    // its origin, 0, 0.
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.mipLevels = 1;
    desc.sampleCount = 1;
    desc.sampleQuality = 0;
    desc.usage = GpuUsage::Staging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = GPU_CPU_ACCESS_READ;
    desc.miscFlags = 0;
    GpuTexture2D* staging = nullptr;
    GpuResult hr = device->CreateTexture2D(desc, nullptr, &staging);
    Graphics_CheckHResult(hr, "CreateTexture2D", kSourcePath, __LINE__);
    // Tested separately because the check above does not give this function a result to act on.
    if (hr != GPU_OK || staging == nullptr)
        return nullptr;
    const GpuBox box{static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, static_cast<uint32_t>(x + width),
                     static_cast<uint32_t>(y + height), 1};
    context->CopySubresourceRegion(staging, 0, 0, source, &box);
    GpuMapped mapped;
    hr = context->Map(staging, GpuMap::Read, &mapped);
    Graphics_CheckHResult(hr, "Map", kSourcePath, __LINE__);
    uint8_t* rows = nullptr;
    // When mapping fails, rows stays null and the staging texture is still released below.
    if (hr == GPU_OK && mapped.data != nullptr)
    {
        const size_t rowBytes = size_t(width) * 4;
        rows = static_cast<uint8_t*>(MemoryManager::Alloc(rowBytes * size_t(height), kSourcePath, __LINE__, false));
        const auto* from = static_cast<const uint8_t*>(mapped.data);
        // The mapped rows may be padded: a width of 3 needs 12 bytes, but rowPitch can be larger.
        // Copying row by row drops the padding, which one memcpy of the whole block would keep.
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(rows + rowBytes * size_t(row), from + size_t(mapped.rowPitch) * size_t(row), rowBytes);
        // The mapped pointer is not valid after this, so the rows must have been copied out by
        // now.
        context->Unmap(staging);
    }
    staging->Release();
    return rows;
}

uint8_t* Graphics_ReadTextureRect(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (texture == nullptr || g_GraphicsDisplay.device == nullptr)
        return nullptr;
    // The device copy is made on first use, as drawing would make it.
    if (texture->part == nullptr || texture->part->texture == nullptr)
        Graphics::PrepareTexture(texture);
    // Preparing can leave the record without a part. A part without a texture needs no test here,
    // since Graphics_ReadDeviceRect returns null for a null source.
    if (texture->part == nullptr)
        return nullptr;
    return Graphics_ReadDeviceRect(texture->part->texture, x, y, width, height);
}
