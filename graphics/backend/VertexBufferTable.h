// The vertex buffers that scripts build and draw, named by index: their
// records and table, the element slots the writers fill, freezing into a
// device buffer, and submission through the batch or straight from the
// device buffer.
#pragma once

#include "graphics/backend/VertexBufferDevice.h"

#include <cstdint>

struct TextureRecord;
struct VertexFormat;

struct VertexBufferRecord
{
    uint8_t* data = nullptr;       // the vertices at the format's stride; null once frozen
    uint32_t capacity = 0;         // bytes of data (kept after freezing)
    uint32_t length = 0;           // bytes used
    uint32_t elementCounter = 0;   // elements of the current vertex written by the fast writers
    uint32_t elementsPerVertex = 0;
    uint32_t writtenMask = 0;      // element bits of the current vertex; 0 between vertices
    int32_t vertexCount = 0;       // complete vertices
    uint8_t frozen = 0;
    // Between vertex_begin and vertex_end. The format is looked up by id at
    // each write, since a script may delete it meanwhile.
    int32_t buildingFormatId = -1;
    int32_t formatId = -1;         // format of the last vertex_end
    VertexBufferGPU* gpu = nullptr; // made by freezing
};

constexpr uint32_t kVertexBufferDefaultSize = 32768;
constexpr uint32_t kVertexBufferMinSize = 256;
constexpr uint32_t kVertexBufferMaxSize = 0x40000000;
// A batch allocation takes at most this many vertices.
constexpr int kVertexSubmitMaxVerts = 16384;

// The vertex buffer at index, or null.
VertexBufferRecord* VertexBuffer_Get(int32_t index);
// A new empty buffer of capacity bytes in the lowest free slot; its index.
int32_t VertexBuffer_Create(uint32_t capacity);
// Frees the buffer in any state; false for a bad index.
bool VertexBuffer_Delete(int32_t index);
void VertexBuffer_Begin(VertexBufferRecord& vb, const VertexFormat& format);
void VertexBuffer_End(VertexBufferRecord& vb);
// Room for bytes more at the end of the data: grows by half plus a vertex.
void VertexBuffer_Reserve(VertexBufferRecord& vb, uint32_t stride);
// Freezes an ended buffer into a device buffer; false on failure (the
// buffer keeps its data).
bool VertexBuffer_Freeze(VertexBufferRecord& vb);
// Vertices per batch allocation when a buffer is drawn in pieces: whole
// primitives only, 0 for the types that cannot be split.
int VertexBuffer_PieceSize(int primitive, uint32_t stride);
// Draws the buffer as primitives of the type. Raises a script error for a
// missing or unsuitable format; a split that whole primitives do not allow
// prints a debug line and draws nothing.
void VertexBuffer_Draw(VertexBufferRecord& vb, int primitive, TextureRecord* texture);
