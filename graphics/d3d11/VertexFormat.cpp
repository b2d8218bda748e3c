/*
 * Finds no format for any id, so callers must handle null.
 */
#include "graphics/d3d11/VertexFormat.h"

VertexFormat* VertexFormat_Find(uint32_t)
{
    return nullptr;
}
