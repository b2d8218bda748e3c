/*
 * Makes, fills, draws and releases GPU vertex buffers that live outside the batch, and turns the
 * elements of a custom vertex format into an input layout description. A buffer is created,
 * updated and then submitted; a null buffer pointer in the record is the sign that creation did
 * not succeed.
 */
#include "graphics/backend/VertexBufferDevice.h"

#include "base/memory/MemoryManager.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/VertexFormat.h"

namespace
{
constexpr const char* kSourcePath = "graphics/backend/VertexBufferDevice.cpp";

// Type 5 reads four bytes as fractions, 255 becoming 1.0, while type 6 keeps them as integers.
// Type 4 has no case of its own and shares the default of four floats.
GpuFormat ElementFormat(int32_t type)
{
    switch (type)
    {
    case 1: return GpuFormat::R32_Float;
    case 2: return GpuFormat::R32G32_Float;
    case 3: return GpuFormat::R32G32B32_Float;
    case 5: return GpuFormat::R8G8B8A8_UNorm;
    case 6: return GpuFormat::R8G8B8A8_UInt;
    default: return GpuFormat::R32G32B32A32_Float;
    }
}
} // namespace

const char* VertexSemantic_Name(int kind)
{
    static const char* const kNames[] = {"INVALID",  "POSITION",   "COLOR",     "NORMAL", "TEXCOORD",
                                         "BLENDWEIGHT", "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL",
                                         "TESSFACTOR", "POSITIONT", "FOG",       "DEPTH",  "SAMPLE"};
    return kind >= 0 && kind <= 14 ? kNames[kind] : kNames[0];
}

// `capacity` counts vertices: 100 at stride 24 make 2,400 bytes. An existing buffer pointer is
// overwritten without a release, so pass a record that holds none.
void VertexBuffer_CreateD3DBuffer(VertexBufferGPU& gpu, uint32_t formatId, uint32_t capacity, uint32_t flags)
{
    gpu.formatId = formatId;
    gpu.stride = VertexFormat_Stride(formatId);
    gpu.flags = flags;
    gpu.size = capacity * gpu.stride;
    if (!g_GraphicsDisplay.device)
        return;
    GpuBufferDesc desc{gpu.size, GpuUsage::Default, GPU_BIND_VERTEX_BUFFER, 0};
    if (flags & 2)
        desc.usage = GpuUsage::Dynamic, desc.cpuAccessFlags = GPU_CPU_ACCESS_WRITE;
    Graphics_CheckHResult(g_GraphicsDisplay.device->CreateBuffer(desc, nullptr, &gpu.buffer), "GR_D3D_Device->CreateBuffer",
                          kSourcePath, __LINE__);
}

void VertexBuffer_UpdateD3DBuffer(VertexBufferGPU& gpu, const void* data, uint32_t length)
{
    if (!gpu.buffer)
        return;
    // The box is in bytes, and its right edge is clamped so that the copy cannot run past the
    // buffer.
    const GpuBox box{0, 0, 0, length < gpu.size ? length : gpu.size, 1, 1};
    g_GraphicsDisplay.context->UpdateSubresource(gpu.buffer, &box, data);
}

void VertexBuffer_Submit(int primitive, int count, uint32_t offset, uint32_t formatId, TextureRecord* texture,
                         const VertexBufferGPU* gpu)
{
    if (!gpu)
        return;
    // Vertices batched earlier have to be drawn first to keep the drawing order; Flush also
    // applies the dirty render states this draw needs.
    Graphics::Flush();
    Graphics::SetTexture(Shader_GetBaseTextureStage(), texture);
    Graphics_DrawBuffer(primitive, count, offset, formatId, gpu->buffer);
    Graphics_CountDraw();
}

void VertexBuffer_ReleaseD3DBuffer(VertexBufferGPU& gpu)
{
    if (gpu.buffer)
        gpu.buffer->Release();
    gpu.buffer = nullptr;
}

void VertexFormat_BuildInputElements(VertexFormat& format)
{
    VertexFormat_FreeInputElements(format);
    if (format.elementCount <= 0)
        return;
    const auto count = static_cast<uint32_t>(format.elementCount);
    format.inputElements = static_cast<GpuInputElementDesc*>(
        MemoryManager::Alloc(count * sizeof(GpuInputElementDesc), kSourcePath, __LINE__, true));
    for (uint32_t i = 0; i < count; ++i)
    {
        const VertexElement& e = format.elements[i];
        uint32_t index = 0;
        // Numbers repeated usages in element order: usages 1, 4, 4 become POSITION 0, TEXCOORD 0
        // and TEXCOORD 1, which keeps their semantics distinct.
        for (uint32_t j = 0; j < i; ++j)
            index += format.elements[j].usage == e.usage ? 1 : 0;
        format.inputElements[i] = {VertexSemantic_Name(e.usage), index, ElementFormat(e.type), 0, e.offset};
    }
}

void VertexFormat_FreeInputElements(VertexFormat& format)
{
    MemoryManager::Free(format.inputElements);
    format.inputElements = nullptr;
}
