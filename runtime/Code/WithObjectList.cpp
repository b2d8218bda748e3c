/*
 * Walks an object's recursive instance list from oldest to newest, and tests whether an object is
 * or descends from another.
 */
#include "runtime/Code/WithObjectList.h"

#include "runtime/Object/InstanceTable.h"
#include "world/Object/CObject.h"

bool WithObject_ForEachInstance(int32_t objectIndex, InstanceVisitor visit, void* data)
{
    CObject* object = Object_Find(objectIndex);
    // False means that no such object exists; an object without instances still gives true.
    if (object == nullptr)
        return false;
    for (const InstanceListNode* node = object->m_instancesRecursive.oldest; node != nullptr && node->instance != nullptr;
         node = node->newer)
        visit(node->instance, data);
    return true;
}

bool WithObject_IsA(const CObject* object, int32_t objectIndex)
{
    return object != nullptr && (object->m_index == objectIndex || object->IsDescendantOf(objectIndex));
}
