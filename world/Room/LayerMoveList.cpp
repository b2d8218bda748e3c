#include "world/Room/LayerMoveList.h"

#include "runtime/Object/InstancePointerList.h"

namespace
{
InstancePointerList s_moved;
} // namespace

void LayerMove_AddUnique(CInstance* instance)
{
    s_moved.AddUnique(instance);
}

void LayerMove_Remove(CInstance* instance)
{
    s_moved.Remove(instance);
}

int32_t LayerMove_Count()
{
    return s_moved.Count();
}

CInstance* LayerMove_At(int32_t index)
{
    return s_moved.At(index);
}

void LayerMove_Clear()
{
    s_moved.Clear();
}
