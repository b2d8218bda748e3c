// The vertex buffers that scripts name by index, as the byte-buffer
// builtins read them. The vertex-buffer table is not built yet: no index
// names a vertex buffer.
#pragma once

#include <cstdint>

struct VertexBufferRecord
{
    uint8_t* data;       // the vertex bytes
    int32_t vertexCount;
    int32_t formatId;    // -1 when none
    uint8_t frozen;      // set once frozen for drawing
};

// The vertex buffer at index, or null.
VertexBufferRecord* VertexBuffer_Get(int32_t index);
