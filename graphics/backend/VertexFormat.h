// Custom vertex formats made by scripts: their records, the table that finds
// them by id (id bit 0x1000000), and the format being built between
// vertex_format_begin and vertex_format_end.
#pragma once

#include "host/gpu/GpuTypes.h"

#include <cstdint>

constexpr uint32_t kVertexFormatCustomBit = 0x1000000;
constexpr int kVertexFormatMaxElements = 32;

// Usage-mask bits (1 << usage) the batcher chooses its shaders by.
enum VertexUsageMask : uint32_t
{
    VF_USAGE_POSITION = 2,
    VF_USAGE_COLOUR = 4,
    VF_USAGE_NORMAL = 8,
    VF_USAGE_TEXCOORD = 16,
};

// Element types and the usages the named builders add.
enum VertexElementType : int32_t
{
    VET_FLOAT1 = 1,
    VET_FLOAT2 = 2,
    VET_FLOAT3 = 3,
    VET_FLOAT4 = 4,
    VET_COLOUR = 5,
    VET_UBYTE4 = 6,
};

enum VertexElementUsage : int32_t
{
    VEU_POSITION = 1,
    VEU_COLOUR = 2,
    VEU_NORMAL = 3,
    VEU_TEXCOORD = 4,
    VEU_BLENDWEIGHT = 5,
    VEU_BLENDINDICES = 6,
    VEU_SAMPLE = 14,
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

// Bytes of an element type (0 for an unknown type).
uint32_t VertexElement_Size(int32_t type);

VertexFormat* VertexFormat_Find(uint32_t id);

// Building. Begin fails (false) while another format is being built.
bool VertexFormat_Begin();
bool VertexFormat_IsBuilding();
// False when no room is left (32 elements).
bool VertexFormat_HasRoom();
void VertexFormat_AddElement(int32_t type, int32_t usage);
// Files the format being built and returns its id; -1 when none is built.
int32_t VertexFormat_End();
// Flushes the batch, then frees the format of this id (none: nothing).
void VertexFormat_Delete(int32_t id);
