// Completing the event maps: inheritance of parent events and the spreading
// of collision events over the descendants of the object they name, so that
// a dispatch is one lookup with no walk of the parent chain.
#include "base/memory/MemoryManager.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include <vector>

namespace
{
constexpr int32_t kInitialScratch = 256;

// Collision events to spread, with the object they name; kept for the run.
struct SpreadScratch
{
    CEvent** events = nullptr;
    CObject** objects = nullptr;
    int32_t capacity = 0;

    void Ensure(int32_t needed)
    {
        if (needed <= capacity)
            return;
        int32_t grown = capacity == 0 ? kInitialScratch : capacity * 2;
        while (grown < needed)
            grown *= 2;
        MemoryManager::ReAllocInto(&events, sizeof(CEvent*) * static_cast<uint64_t>(grown), __FILE__, __LINE__);
        MemoryManager::ReAllocInto(&objects, sizeof(CObject*) * static_cast<uint64_t>(grown), __FILE__, __LINE__);
        capacity = grown;
    }
};

SpreadScratch g_spread;

// Gives owner the event for every descendant of target it has no entry
// for, not descending below a descendant it already has one for. The walk
// keeps its own stack: deep hierarchies from a file must not overflow the
// call stack.
void SpreadOverDescendants(CObject* owner, CEvent* event, CObject* target)
{
    std::vector<CObject*> pending{target};
    while (!pending.empty())
    {
        CObject* parent = pending.back();
        pending.pop_back();
        parent->m_children.ForEach([owner, event, &pending](ObjectChildMap::Element& child) {
            const int64_t key = Event_Key(EVENT_COLLISION, child.value->m_index);
            if (owner->m_events.FindIndex(key) >= 0)
                return;
            owner->m_events.Insert(key, event);
            pending.push_back(child.value);
        });
    }
}

void ResolveOne(CObject* object);
} // namespace

void CObject::InheritEvents()
{
    ++g_ObjectEventsVersion;
    // The walk is bounded by the object count: a parent cycle made at run
    // time cannot hold it forever.
    int32_t parent = m_parentIndex;
    for (int32_t steps = 0; parent >= 0 && steps <= Object_Count(); ++steps)
    {
        CObject* ancestor = Object_Find(parent);
        if (ancestor == nullptr)
            return;
        // The nearest ancestor is visited first, so its events win.
        ancestor->m_events.ForEach([this](ObjectEventMap::Element& e) {
            if (m_events.FindIndex(e.key) < 0)
                m_events.Insert(e.key, e.value);
        });
        parent = ancestor->m_parentIndex;
    }
}

void CObject::RemoveInheritedEvents()
{
    ++g_ObjectEventsVersion;
    int32_t slot = 0;
    while (slot < m_events.Capacity())
    {
        const ObjectEventMap::Element& e = m_events.ElementAt(slot);
        // Deletion shifts later entries back into this slot: look again.
        if (e.hash != 0 && e.value->m_objectIndex != m_index)
            m_events.Delete(e.key);
        else
            ++slot;
    }
}

void CObject::ResolveCollisionEvents()
{
    // Unresolved ancestors first, outermost first, without recursion.
    std::vector<CObject*> chain;
    for (CObject* o = this; o != nullptr && (o->m_flags & OBJECT_EVENTS_RESOLVED) == 0; o = o->m_pParent)
        chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        ResolveOne(*it);
}

namespace
{
void ResolveOne(CObject* object)
{
    ++g_ObjectEventsVersion;
    int32_t count = 0;
    object->m_events.ForEach([&count](ObjectEventMap::Element& e) {
        if (Event_KeyType(e.key) != EVENT_COLLISION)
            return;
        CObject* target = Object_Find(Event_KeySubtype(e.key));
        if (target == nullptr || target->m_children.Count() == 0)
            return;
        g_spread.Ensure(count + 1);
        g_spread.events[count] = e.value;
        g_spread.objects[count] = target;
        ++count;
    });
    for (int32_t i = 0; i < count; ++i)
        SpreadOverDescendants(object, g_spread.events[i], g_spread.objects[i]);

    if (object->m_pParent != nullptr)
    {
        object->m_pParent->m_events.ForEach([object](ObjectEventMap::Element& e) {
            if (Event_KeyType(e.key) != EVENT_COLLISION || Object_Find(Event_KeySubtype(e.key)) == nullptr)
                return;
            if (object->m_events.FindIndex(e.key) < 0)
                object->m_events.Insert(e.key, e.value);
        });
    }
    object->m_flags |= OBJECT_EVENTS_RESOLVED;
}
} // namespace
