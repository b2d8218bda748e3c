// The walk every per-event dispatcher shares: the objects on an event's list,
// in list order, and each object's own instances, in list order.
#pragma once

#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

#include <cstdint>

// Destroyed, deactivated or with destruction deferred: out of play.
constexpr uint32_t kEventWalkSkipped = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

// A new pass: the counter's value, the counter moved on.
inline uint64_t Run_TakeEventPass()
{
    return g_EventPassCounter++;
}

// Visits the live instances of every object on the (type, subtype) list that
// existed when the pass began.
template <typename Visit>
void Run_ForEachEventInstance(int32_t type, int32_t subtype, uint64_t pass, Visit visit)
{
    const ObjectEventList list = ObjectLists_Get(type, subtype);
    for (int32_t i = 0; i < list.count; ++i)
    {
        CObject* object = Object_Find(list.objects[i]);
        if (object == nullptr)
            continue;
        for (InstanceListNode* node = object->m_instances.oldest; node != nullptr;)
        {
            CInstance* instance = node->instance;
            if (instance == nullptr)
                break;
            // Taken first: the event may unlink its own instance.
            InstanceListNode* next = node->newer;
            if (instance->m_creationPass <= pass && (instance->m_instanceFlags & kEventWalkSkipped) == 0)
                visit(instance);
            node = next;
        }
    }
}
