// The device side of script vertex buffers: their GPU buffer record, its
// upload and its draw, and the input elements of custom vertex formats.
#pragma once

#include "host/gpu/GpuObjects.h"

#include <cstdint>

struct TextureRecord;
struct VertexFormat;

// A device vertex buffer with what it was made for.
struct VertexBufferGPU
{
    uint32_t formatId = 0;
    uint32_t stride = 0;
    uint32_t flags = 0; // 2: dynamic, written by the CPU
    uint32_t size = 0;
    GpuBuffer* buffer = nullptr;
};

void VertexBuffer_CreateD3DBuffer(VertexBufferGPU& gpu, uint32_t formatId, uint32_t capacity, uint32_t flags);
void VertexBuffer_UpdateD3DBuffer(VertexBufferGPU& gpu, const void* data, uint32_t length);
void VertexBuffer_Submit(int primitive, int count, uint32_t offset, uint32_t formatId, TextureRecord* texture,
                         const VertexBufferGPU* gpu);
void VertexBuffer_ReleaseD3DBuffer(VertexBufferGPU& gpu);
// Releases the device buffers of every script vertex buffer (shutdown).
void VertexBuffer_ReleaseAllGPU();

void VertexFormat_BuildInputElements(VertexFormat& format);
void VertexFormat_FreeInputElements(VertexFormat& format);
// The semantic name of a usage kind ("INVALID" outside 1..14).
const char* VertexSemantic_Name(int kind);
