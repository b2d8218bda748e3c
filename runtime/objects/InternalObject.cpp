/*
 * Holds one index for the whole process, 0 until the setter is called.
 */
#include "runtime/objects/InternalObject.h"

namespace
{
int32_t s_internalObjectIndex = 0;
} // namespace

int32_t Object_InternalIndex()
{
    return s_internalObjectIndex;
}

void Object_SetInternalIndex(int32_t index)
{
    s_internalObjectIndex = index;
}
