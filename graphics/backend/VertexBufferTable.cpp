/*
 * Keeps the table of script vertex buffers and moves each through its life: created, filled
 * between Begin and End, optionally frozen, drawn and deleted. An unfrozen buffer is drawn by
 * copying its vertices into the shared batch, in pieces if it is large; a frozen one has given up
 * its CPU data and is drawn from its device buffer.
 */
#include "graphics/backend/VertexBufferTable.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/VertexFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Owns the records. Null marks a free slot, and records never move to another index, since scripts
// hold the index as their handle.
std::vector<VertexBufferRecord*> g_VertexBuffers;

void ReleaseGPU(VertexBufferRecord& vb)
{
    if (!vb.gpu)
        return;
    VertexBuffer_ReleaseD3DBuffer(*vb.gpu);
    delete vb.gpu;
    vb.gpu = nullptr;
}

// Vertices that can be drawn separately: whole primitives only.
int VerticesPerPrimitive(int primitive)
{
    switch (primitive)
    {
    case PRIM_POINTLIST: return 1;
    case PRIM_LINELIST: return 2;
    case PRIM_TRIANGLELIST: return 3;
    // Strips and fans share vertices between neighbouring primitives, so cutting one would lose
    // triangles or lines at the cut.
    default: return 0;
    }
}

void CopyIntoBatch(int primitive, TextureRecord* texture, const VertexFormat& format, const uint8_t* from, int count)
{
    void* to = Graphics::AllocVerts(primitive, texture, static_cast<uint32_t>(format.id), count);
    std::memcpy(to, from, static_cast<size_t>(count) * format.stride);
}
} // namespace

VertexBufferRecord* VertexBuffer_Get(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_VertexBuffers.size())
        return nullptr;
    return g_VertexBuffers[static_cast<size_t>(index)];
}

int32_t VertexBuffer_Create(uint32_t capacity)
{
    auto slot = std::find(g_VertexBuffers.begin(), g_VertexBuffers.end(), nullptr);
    if (slot == g_VertexBuffers.end())
    {
        const size_t old = g_VertexBuffers.size();
        // With all 32 slots taken the table grows to 64 and the new buffer gets index 32. The
        // resize invalidates `slot`, so it is found again from the old size.
        g_VertexBuffers.resize(old == 0 ? 32 : old * 2, nullptr);
        slot = g_VertexBuffers.begin() + static_cast<std::ptrdiff_t>(old);
    }
    auto* vb = new VertexBufferRecord{};
    vb->data = static_cast<uint8_t*>(std::malloc(capacity));
    vb->capacity = capacity;
    *slot = vb;
    return static_cast<int32_t>(slot - g_VertexBuffers.begin());
}

bool VertexBuffer_Delete(int32_t index)
{
    VertexBufferRecord* vb = VertexBuffer_Get(index);
    if (!vb)
        return false;
    ReleaseGPU(*vb);
    std::free(vb->data);
    delete vb;
    // The slot becomes free for VertexBuffer_Create, so a stale index may later name a different
    // buffer.
    g_VertexBuffers[static_cast<size_t>(index)] = nullptr;
    return true;
}

// Starts the buffer over but keeps its memory, so refilling it needs no new allocation until it
// outgrows the old capacity.
void VertexBuffer_Begin(VertexBufferRecord& vb, const VertexFormat& format)
{
    vb.writtenMask = 0;
    vb.buildingFormatId = format.id;
    vb.length = 0;
    vb.vertexCount = 0;
    vb.elementCounter = 0;
    vb.elementsPerVertex = static_cast<uint32_t>(format.elementCount);
}

void VertexBuffer_End(VertexBufferRecord& vb)
{
    vb.writtenMask = 0;
    vb.formatId = vb.buildingFormatId;
    vb.buildingFormatId = -1;
}

void VertexBuffer_Reserve(VertexBufferRecord& vb, uint32_t stride)
{
    if (vb.capacity >= vb.length + stride)
        return;
    // With capacity 256, length 240 and stride 24, the new capacity is 256 + 128 + 24 = 408. If
    // realloc fails, the old block and capacity both stay valid.
    const uint32_t capacity = vb.capacity + vb.capacity / 2 + stride;
    auto* data = static_cast<uint8_t*>(std::realloc(vb.data, capacity));
    if (!data)
        return;
    vb.data = data;
    vb.capacity = capacity;
}

bool VertexBuffer_Freeze(VertexBufferRecord& vb)
{
    auto* gpu = new VertexBufferGPU{};
    VertexBuffer_CreateD3DBuffer(*gpu, static_cast<uint32_t>(vb.formatId), static_cast<uint32_t>(vb.vertexCount), 0);
    if (!gpu->buffer)
    {
        delete gpu;
        vb.gpu = nullptr;
        vb.frozen = 0;
        return false;
    }
    VertexBuffer_UpdateD3DBuffer(*gpu, vb.data, vb.length);
    vb.gpu = gpu;
    vb.frozen = 1;
    // Freed only after the upload; a failed creation returns earlier with the data intact, so the
    // buffer can still be drawn through the batch.
    std::free(vb.data);
    vb.data = nullptr;
    return true;
}

int VertexBuffer_PieceSize(int primitive, uint32_t stride)
{
    const int perPrimitive = VerticesPerPrimitive(primitive);
    if (perPrimitive == 0 || stride == 0)
        return 0;
    // At stride 36 both limits give 16,384 vertices; a triangle list then rounds down to 16,383,
    // so that no triangle is cut in two.
    const int piece = std::min(static_cast<int>(kVertexRingMinBytes / stride), kVertexSubmitMaxVerts);
    return piece - piece % perPrimitive;
}

void VertexBuffer_Draw(VertexBufferRecord& vb, int primitive, TextureRecord* texture)
{
    if (vb.frozen)
    {
        // The device buffer is gone after a graphics shutdown: nothing is left to draw.
        if (vb.gpu)
            VertexBuffer_Submit(primitive, vb.vertexCount, 0, static_cast<uint32_t>(vb.formatId), texture, vb.gpu);
        return;
    }
    const VertexFormat* format = VertexFormat_Find(static_cast<uint32_t>(vb.formatId));
    if (!format)
    {
        ReportError("vertex_submit: vertex format invalid");
        return;
    }
    if (!Shader_IsUserShaderCurrent() && !VertexFormat_HasPositionAndColour(format->usageMask))
    {
        ReportError("vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need "
                    "position and colour)");
        return;
    }
    const uint64_t bytes = static_cast<uint64_t>(vb.vertexCount) * format->stride;
    if (vb.vertexCount <= 0 || format->stride == 0)
        return;
    // Any primitive type may take this path, as the buffer goes in whole. From either limit
    // upwards it has to be split, which strips and fans do not allow.
    if (bytes < kVertexRingMinBytes && vb.vertexCount < kVertexSubmitMaxVerts)
    {
        CopyIntoBatch(primitive, texture, *format, vb.data, vb.vertexCount);
        return;
    }
    const int piece = VertexBuffer_PieceSize(primitive, format->stride);
    if (piece == 0)
    {
        g_pDebugConsole->Output("vertex_submit()::size exceeds maximum allowable size\n");
        return;
    }
    const uint8_t* from = vb.data;
    // A triangle list of 30,000 vertices at stride 36 goes out as 16,383 and then 13,617.
    for (int remaining = vb.vertexCount; remaining > 0;)
    {
        const int n = std::min(remaining, piece);
        CopyIntoBatch(primitive, texture, *format, from, n);
        from += static_cast<size_t>(n) * format->stride;
        remaining -= n;
    }
}

// The records stay in the table with `frozen` still set, so their indices remain valid and drawing
// them does nothing.
void VertexBuffer_ReleaseAllGPU()
{
    for (VertexBufferRecord* vb : g_VertexBuffers)
        if (vb)
            ReleaseGPU(*vb);
}
