/*
 * Registers the buffer builtins in three runs, with the vertex-buffer rows between the two parts
 * of the main table. Those rows are fetched here, so they must be installed beforehand.
 */
#include "runtime/buffers/Buffer_RegisterBuiltins.h"

#include "runtime/buffers/BufferMutex.h"
#include "runtime/buffers/BufferVertexRows.h"
#include "runtime/buffers/Builtins_Buffer.h"

void Buffer_RegisterBuiltins()
{
    BufferMutex_Get();
    const BufferVertexRows& vertexRows = HookTable<BufferVertexRows>::Current();
    Function_AddRows(g_BufferBuiltins, g_BufferVertexRowsAt, 1);
    Function_AddRows(vertexRows.rows, vertexRows.count, 1);
    Function_AddRows(g_BufferBuiltins + g_BufferVertexRowsAt, g_BufferBuiltinCount - g_BufferVertexRowsAt, 1);
}
