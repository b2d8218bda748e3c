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

// What a visit reads of an instance, a line each: the start of its header
// (variables, serial, members' table, kind), the walk's pass and object, and
// its flags. Only those lines are asked for: each request holds one of the
// few the core keeps in flight. Always inlined, as EventWalkReadAhead::Advance
// below.
[[gnu::always_inline]] inline void Run_PrefetchInstance(const CInstance* instance)
{
    __builtin_prefetch(instance);
    __builtin_prefetch(&instance->m_creationPass);
    __builtin_prefetch(&instance->m_instanceFlags);
}

// The instance the node holds, null past the end of the list.
inline const CInstance* Run_NodeInstance(const InstanceListNode* node)
{
    return node != nullptr ? node->instance : nullptr;
}

// Reads ahead of an object's walk, far enough that memory answers before
// the visit: a visit's read of an instance's members goes instance, members'
// table, entries, each found through the one before. Three cursors run
// ahead of the walk, each one step of that chain: the farthest asks for the
// instance, the middle one for its members' table (the instance came some
// visits ago), the nearest for the table's entries; each follows one link
// per visit. A removal from the list may free a node a cursor holds: the
// cursors then start again from the walk's next node. Always inlined: GCC
// takes a function of loads and prefetches alone for one without effect and
// drops the calls to it.
class EventWalkReadAhead
{
public:
    // Reads nothing ahead unless on.
    EventWalkReadAhead(const InstanceList& list, bool on) : m_list(list)
    {
        if (on)
            Restart(list.oldest);
    }

    // next is the node after the one about to be visited.
    [[gnu::always_inline]] void Advance(const InstanceListNode* next)
    {
        if (m_list.removals != m_removals)
            Restart(next);
        if (const CInstance* far = Run_NodeInstance(m_instance))
            Run_PrefetchInstance(far);
        if (const CInstance* middle = Run_NodeInstance(m_members))
            __builtin_prefetch(middle->m_pMembers);
        if (const CInstance* near = Run_NodeInstance(m_entries); near != nullptr && near->m_pMembers != nullptr)
            near->m_pMembers->PrefetchEntries();
        m_instance = Step(m_instance);
        m_members = Step(m_members);
        m_entries = Step(m_entries);
        // The farthest cursor's node, read at the next visit.
        __builtin_prefetch(m_instance);
    }

private:
    // Visits from the walk's next node to each cursor.
    static constexpr int32_t kInstanceDistance = 16;
    static constexpr int32_t kMembersDistance = 10;
    static constexpr int32_t kEntriesDistance = 5;

    static const InstanceListNode* Step(const InstanceListNode* node)
    {
        return node != nullptr ? node->newer : nullptr;
    }
    static const InstanceListNode* StepsOn(const InstanceListNode* node, int32_t steps)
    {
        for (; steps > 0 && node != nullptr; --steps)
            node = node->newer;
        return node;
    }
    void Restart(const InstanceListNode* next)
    {
        m_removals = m_list.removals;
        m_entries = StepsOn(next, kEntriesDistance);
        m_members = StepsOn(m_entries, kMembersDistance - kEntriesDistance);
        m_instance = StepsOn(m_members, kInstanceDistance - kMembersDistance);
    }

    const InstanceList& m_list;
    uint32_t m_removals = 0;
    const InstanceListNode* m_instance = nullptr;
    const InstanceListNode* m_members = nullptr;
    const InstanceListNode* m_entries = nullptr;
};

// An event's run reads about five cache lines of its instance and members:
// the instances of objects with fewer instances than this stay in the
// second level cache between walks, near enough that reading ahead costs a
// walk more than it saves (a Step event over 1,000 instances took 28 ns per
// instance without it against 42 with it), and their walks read nothing
// ahead.
constexpr int32_t kEventWalkPrefetchFrom = 2048;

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
        EventWalkReadAhead ahead(object->m_instances, readAhead);
        const uint64_t version = g_ObjectEventsVersion;
        for (InstanceListNode* node = object->m_instances.oldest; node != nullptr;) {
            CInstance* instance = node->instance;
            if (instance == nullptr)
                break;
            // Taken first: the event may unlink its own instance.
            InstanceListNode* next = node->newer;
            if (readAhead)
                ahead.Advance(next);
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
