/*
 * Holds one process-wide list of instances with a changed object, which callers walk by count and
 * index.
 */
#include "world/instances/ObjectChangeList.h"

#include "runtime/objects/InstancePointerList.h"

namespace
{
InstancePointerList s_changed;
} // namespace

void ObjectChange_AddUnique(CInstance* instance)
{
    s_changed.AddUnique(instance);
}

void ObjectChange_Remove(CInstance* instance)
{
    // Later entries may shift, so avoid removing during an index walk.
    s_changed.Remove(instance);
}

int32_t ObjectChange_Count()
{
    return s_changed.Count();
}

CInstance* ObjectChange_At(int32_t index)
{
    return s_changed.At(index);
}

void ObjectChange_Clear()
{
    s_changed.Clear();
}
