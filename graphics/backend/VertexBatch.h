// Vertex batching: callers reserve vertices keyed by primitive type,
// texture and vertex format; requests with the same key and no pending
// state change join one batch, drawn with one call from a ring of dynamic
// vertex buffers.
#pragma once

#include "host/gpu/GpuObjects.h"

#include <cstdint>

struct TextureRecord;

enum PrimitiveType : int
{
    PRIM_POINTLIST = 1,
    PRIM_LINELIST = 2,
    PRIM_LINESTRIP = 3,
    PRIM_TRIANGLELIST = 4,
    PRIM_TRIANGLESTRIP = 5,
    PRIM_TRIANGLEFAN = 6,
};

enum ClearFlag : uint32_t
{
    CLEAR_COLOUR = 1,
    CLEAR_DEPTH_STENCIL = 2,
};

constexpr uint32_t kVertexRingMinBytes = 0x90000;

namespace Graphics
{
void* AllocVerts(int primitive, TextureRecord* texture, uint32_t formatId, int count);
void UnallocVerts(int count);
void Flush();
void Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t flags);
} // namespace Graphics

void Graphics_DrawBuffer(int primitive, int count, uint32_t offset, uint32_t formatId, GpuBuffer* buffer);
// Draws `quads` four-vertex quads of the buffer as triangle lists through
// the shared quad indices.
void Graphics_DrawQuads(int quads, uint32_t offset, uint32_t formatId, GpuBuffer* buffer, GpuBuffer* indices);
void Graphics_EndFrameBatchStats();
void Graphics_ReleaseVertexResources();

// Draw statistics, read and reset by the overlay each frame.
uint32_t Graphics_GetDrawCount();
void Graphics_ResetDrawCount();
void Graphics_CountDraw();

// The batch as it stands (tests and texture release).
int Graphics_BatchPrimitive();
int Graphics_BatchCount();
int Graphics_BatchCapacity();
TextureRecord* Graphics_BatchTexture();
void Graphics_ForgetBatchTexture(const TextureRecord* texture);

// Stride of a vertex format id: built-in ids are their stride.
uint32_t VertexFormat_Stride(uint32_t formatId);
uint32_t VertexRing_MinBufferSize();
bool VertexFormat_HasPositionAndColour(uint32_t usageMask);
bool Primitive_IsNotFan(int primitive);

uint32_t Colour_CombineAlpha(uint32_t colour, uint32_t alphaByte);
uint32_t Colour_AlphaToByte(double alpha);
