// Custom vertex formats made by scripts (id bit 0x1000000). The format table
// and its builtins are not built yet: VertexFormat_Find knows no format.
#pragma once

#include "host/gpu/GpuTypes.h"

#include <cstdint>

constexpr uint32_t kVertexFormatCustomBit = 0x1000000;

// Usage-mask bits (1 << usage) the batcher chooses its shaders by.
enum VertexUsageMask : uint32_t
{
    VF_USAGE_POSITION = 2,
    VF_USAGE_COLOUR = 4,
    VF_USAGE_NORMAL = 8,
    VF_USAGE_TEXCOORD = 16,
};

struct VertexElement
{
    uint32_t offset;
    int32_t type;  // 1..4 floats, 5 colour, 6 four unsigned bytes
    int32_t usage; // semantic kind 1..14
    uint32_t bit;
};

struct VertexFormat
{
    int32_t id;
    int32_t elementCount;
    VertexElement* elements;
    GpuInputElementDesc* inputElements;
    uint32_t allElementsMask;
    uint32_t stride;
    uint32_t usageMask;
};

VertexFormat* VertexFormat_Find(uint32_t id);
