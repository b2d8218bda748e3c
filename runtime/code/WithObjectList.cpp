/*
 * Gives with blocks their view of an object record, going through the instance-walk hook table for
 * both the instance list and the ancestry test.
 */
#include "runtime/code/WithObjectList.h"

#include "runtime/objects/InstanceList.h"
#include "runtime/objects/InstanceTable.h"

bool WithObject_ForEachInstance(int32_t objectIndex, InstanceVisitor visit, void* data)
{
    CObject* object = Object_Find(objectIndex);
    if (object == nullptr)
        return false;
    const InstanceList* list = HookTable<InstanceWalk>::Current().objectInstances(object);
    // The newer link is read after the visit, so the visitor must leave the current node linked.
    for (const InstanceListNode* node = list != nullptr ? list->oldest : nullptr;
         node != nullptr && node->instance != nullptr; node = node->newer)
        visit(node->instance, data);
    return true;
}

bool WithObject_IsA(const CObject* object, int32_t objectIndex)
{
    return HookTable<InstanceWalk>::Current().objectIsA(object, objectIndex);
}
