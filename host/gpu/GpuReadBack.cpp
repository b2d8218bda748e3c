/*
 * Reads a texture back by copying it into a temporary staging texture, mapping that and returning
 * its bytes.
 */
#include "host/gpu/GpuReadBack.h"

std::vector<uint8_t> Gpu_ReadTexture(GpuDevice* device, GpuContext* context, GpuTexture2D* texture,
                                     uint32_t* rowPitch)
{
    GpuTexture2DDesc desc = texture->desc;
    desc.usage = GpuUsage::Staging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = GPU_CPU_ACCESS_READ;
    desc.mipLevels = 1;
    desc.sampleCount = 1;
    GpuTexture2D* staging = nullptr;
    if (device->CreateTexture2D(desc, nullptr, &staging) != GPU_OK)
        return {};
    context->CopyResource(staging, texture);
    GpuMapped mapped;
    context->Map(staging, GpuMap::Read, &mapped);
    const auto* bytes = static_cast<const uint8_t*>(mapped.data);
    // Copied out while still mapped, as the pointer must not be used after Unmap; depthPitch
    // serves as the byte count of the whole level.
    std::vector<uint8_t> out(bytes, bytes + mapped.depthPitch);
    if (rowPitch != nullptr)
        *rowPitch = mapped.rowPitch;
    context->Unmap(staging);
    staging->Release();
    return out;
}
