#include "runtime/Buffer/Buffer_RegisterBuiltins.h"

#include "runtime/Buffer/BufferMutex.h"
#include "runtime/Buffer/BufferVertexRows.h"
#include "runtime/Buffer/Buffer_Builtins.h"

// The installed vertex rows go in between the first g_BufferVertexRowsAt rows of g_BufferBuiltins
// and the rest, which keeps the three runs in table order.
void Buffer_RegisterBuiltins()
{
    BufferMutex_Get();
    const BufferVertexRows& vertexRows = HookTable<BufferVertexRows>::Current();
    Function_AddRows(g_BufferBuiltins, g_BufferVertexRowsAt, 1);
    Function_AddRows(vertexRows.rows, vertexRows.count, 1);
    Function_AddRows(g_BufferBuiltins + g_BufferVertexRowsAt, g_BufferBuiltinCount - g_BufferVertexRowsAt, 1);
}
