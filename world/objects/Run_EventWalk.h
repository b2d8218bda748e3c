// The walk every per-event dispatcher shares: the objects on an event's list,
// in list order, and each object's own instances, in list order.
#pragma once

#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/Run_Event.h"
#include "world/objects/ObjectTable.h"

#include <algorithm>
#include <cstdint>

// Destroyed, deactivated or with destruction deferred: out of play.
constexpr uint32_t kEventWalkSkipped = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

// An event's run reads the instance's header (its variables and members'
// table), its step fields and then the table: the walk asks for them a few
// instances ahead, so that a long list does not wait on memory at every
// instance. Reading the links ahead is safe: the list is whole until the
// visit runs.
inline void Run_PrefetchInstance(const CInstance* instance)
{
    __builtin_prefetch(instance);
    __builtin_prefetch(&instance->m_pMembers);
    Instance_PrefetchStepFields(instance);
}

// next is the node after the one being visited. Each visit asks for one
// step more of what the instances coming up will read: the node four on and
// the instance three on, the members' table of the instance two on (its
// header came a visit ago), and the table's first entries of the instance
// after this one. Always inlined: GCC takes a function of loads and
// prefetches alone for one without effect and drops the calls to it.
[[gnu::always_inline]] inline void Run_PrefetchEventWalk(const InstanceListNode* next)
{
    if (next == nullptr)
        return;
    if (const ZqObjectBase* coming = next->instance; coming != nullptr && coming->m_pMembers != nullptr)
        coming->m_pMembers->PrefetchEntries();
    const InstanceListNode* second = next->newer;
    if (second == nullptr)
        return;
    if (const ZqObjectBase* later = second->instance)
        __builtin_prefetch(later->m_pMembers);
    if (second->newer != nullptr) {
        __builtin_prefetch(second->newer->newer);
        Run_PrefetchInstance(second->newer->instance);
    }
}

// An event's run reads about five cache lines of its instance and members:
// the instances of objects with fewer instances than this stay in the first
// level cache between walks, and their walks read nothing ahead.
constexpr int32_t kEventWalkPrefetchFrom = 128;

// A new pass: the counter's value, the counter moved on.
inline uint64_t Run_TakeEventPass()
{
    return g_EventPassCounter++;
}

// Visits the live instances that existed when the pass began of every object
// on the (type, subtype) list, as visit(run, instance) with the object's run
// of the event.
template <typename Visit>
void Run_ForEachEventRun(int32_t type, int32_t subtype, uint64_t pass, Visit visit)
{
    // An event may rebuild the lists (object_set_parent): the next object is
    // the one after the last walked on the list as it is now (lists are in
    // object-index order).
    for (int32_t last = -1;;) {
        const ObjectEventList list = ObjectLists_Get(type, subtype);
        const int32_t* end = list.objects + list.count;
        const int32_t* at = std::upper_bound(list.objects, end, last);
        if (at == end)
            break;
        last = *at;
        CObject* object = Object_Find(last);
        if (object == nullptr)
            continue;
        ObjectEventRun run(object, type, subtype);
        const bool readAhead = object->m_instances.count >= kEventWalkPrefetchFrom;
        const uint64_t version = g_ObjectEventsVersion;
        for (InstanceListNode* node = object->m_instances.oldest; node != nullptr;) {
            CInstance* instance = node->instance;
            if (instance == nullptr)
                break;
            // Taken first: the event may unlink its own instance.
            InstanceListNode* next = node->newer;
            if (readAhead)
                Run_PrefetchEventWalk(next);
            if (instance->m_creationPass <= pass && (instance->m_instanceFlags & kEventWalkSkipped) == 0) {
                visit(run, instance);
                // object_delete frees the object's list, the next node with
                // it (and moves the events' version on): the object's walk
                // ends there. Its index is never handed out again.
                if (g_ObjectEventsVersion != version && Object_Find(last) != object)
                    break;
            }
            node = next;
        }
    }
}

// The same walk, visit(instance).
template <typename Visit>
void Run_ForEachEventInstance(int32_t type, int32_t subtype, uint64_t pass, Visit visit)
{
    Run_ForEachEventRun(type, subtype, pass, [&visit](ObjectEventRun&, CInstance* instance) { visit(instance); });
}
