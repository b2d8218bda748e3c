/*
 * Holds no libraries: defining gives -1, freeing does nothing, and a call replaces the old result
 * with 0.
 */
#include "platform/extension/DLL_Library.h"

int32_t DLL_Define(const char*, const char*, int32_t, int32_t, const bool*, bool) { return -1; }

void DLL_Call(ZqObjectBase*, ZqObjectBase*, int32_t, int32_t, RValue*, RValue* result)
{
    RValue_Destroy(result);
    RValue_FromReal(result, 0.0);
}

void DLL_Free(const char*) {}
