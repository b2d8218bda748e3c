#include "runtime/Buffer/Buffer_RegisterBuiltins.h"

#include "runtime/Buffer/BufferMutex.h"
#include "runtime/Buffer/Buffer_Builtins.h"

void Buffer_RegisterBuiltins()
{
    BufferMutex_Get();
    Function_AddRows(g_BufferBuiltins, g_BufferBuiltinCount, 1);
}
