/*
 * Holds one copy of the vertex rows; each install replaces it whole.
 */
#include "runtime/Buffer/BufferVertexRows.h"

namespace
{
constinit BufferVertexRows s_rows{};
} // namespace

void BufferVertexRows_Install(const BufferVertexRows& rows) { s_rows = rows; }

const BufferVertexRows& BufferVertexRows_Installed() { return s_rows; }
