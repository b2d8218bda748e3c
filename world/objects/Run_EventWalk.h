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

// An event's run reads the instance's first three cache lines (its members'
// table, creation pass and flags) and then the table: the walk asks for them
// a few instances ahead, so that a long list does not wait on memory at
// every instance. Reading the links ahead is safe: the list is whole until
// the visit runs.
inline void Run_PrefetchInstance(const CInstance* instance)
{
    const auto* bytes = reinterpret_cast<const char*>(instance);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

// next is the node after the one being visited: the node three after it
// and the instance two after it come into the cache, and the members'
// table of the instance after it (whose lines came two visits ago).
inline void Run_PrefetchEventWalk(const InstanceListNode* next)
{
    if (next == nullptr)
        return;
    if (const ZqObjectBase* coming = next->instance)
        __builtin_prefetch(coming->m_pMembers);
    const InstanceListNode* second = next->newer;
    if (second == nullptr)
        return;
    if (second->newer != nullptr) {
        __builtin_prefetch(second->newer->newer);
        Run_PrefetchInstance(second->newer->instance);
    }
}

// Objects with fewer instances keep them in the cache: their walks read
// nothing ahead.
constexpr int32_t kEventWalkPrefetchFrom = 2048;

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
    for (int32_t i = 0; i < list.count; ++i) {
        CObject* object = Object_Find(list.objects[i]);
        if (object == nullptr)
            continue;
        const bool readAhead = object->m_instances.count >= kEventWalkPrefetchFrom;
        for (InstanceListNode* node = object->m_instances.oldest; node != nullptr;) {
            CInstance* instance = node->instance;
            if (instance == nullptr)
                break;
            // Taken first: the event may unlink its own instance.
            InstanceListNode* next = node->newer;
            if (readAhead)
                Run_PrefetchEventWalk(next);
            if (instance->m_creationPass <= pass && (instance->m_instanceFlags & kEventWalkSkipped) == 0)
                visit(instance);
            node = next;
        }
    }
}
