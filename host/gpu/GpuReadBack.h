// Reading a texture's pixels back to memory through a staging copy.
#pragma once

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"

#include <cstdint>
#include <vector>

// The texture's first level as mapped: rows of rowPitch bytes, top first;
// empty when the staging copy cannot be made.
std::vector<uint8_t> Gpu_ReadTexture(GpuDevice* device, GpuContext* context, GpuTexture2D* texture,
                                     uint32_t* rowPitch = nullptr);
