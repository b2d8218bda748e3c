/*
 * Answers null for every index, so callers must handle that result.
 */
#include "graphics/d3d11/VertexBufferTable.h"

VertexBufferRecord* VertexBuffer_Get(int32_t) { return nullptr; }
