/*
 * Holds an object's name, parent link, events and instance lists. Own and inherited events share
 * one map, keyed by type and subtype, and are told apart by the object index inside the record.
 * Resetting an object or adding an event raises a global version, so that walks can drop lookups
 * they kept. Instances are listed with their object and with each ancestor up the parent chain.
 */
#include "world/objects/CObject.h"

#include "base/memory/MemoryManager.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/ObjectTable.h"

#include <cstring>

namespace
{
constexpr int kChildMapCapacity = 4;
constexpr int kEventMapCapacity = 8;
} // namespace

uint64_t g_ObjectEventsVersion = 0;

CObject::CObject(int32_t index) : m_children(kChildMapCapacity), m_events(kEventMapCapacity), m_index(index) {}

CObject::~CObject()
{
    // Reset frees the name through SetName but leaves the shape points, so those are freed
    // separately.
    Reset();
    MemoryManager::Free(m_pShapePoints);
}

void CObject::Reset()
{
    m_spriteIndex = -1;
    m_depth = 0;
    m_pParent = nullptr;
    m_flags = OBJECT_DEFAULT_FLAGS;
    m_parentIndex = -1;
    m_maskIndex = -1;
    SetName(nullptr);
    m_instances.Clear();
    m_instancesRecursive.Clear();
    m_events.Init();
    ++g_ObjectEventsVersion;
}

void CObject::SetName(const char* text)
{
    // The old name is freed before the new one is copied, so text must not point into m_pName.
    // Empty text is stored as null.
    MemoryManager::Free(m_pName);
    m_pName = nullptr;
    if (text == nullptr || text[0] == '\0')
        return;
    const size_t length = std::strlen(text) + 1;
    m_pName = static_cast<char*>(MemoryManager::Alloc(length, __FILE__, __LINE__, false));
    std::memcpy(m_pName, text, length);
}

CEvent* CObject::GetEvent(int32_t type, int32_t subtype)
{
    CEvent** event = m_events.FindValue(Event_Key(type, subtype));
    return event != nullptr ? *event : nullptr;
}

bool CObject::HasEvent(int32_t type, int32_t subtype) const
{
    return m_events.FindIndex(Event_Key(type, subtype)) >= 0;
}

CEvent* CObject::GetOwnEvent(int32_t type, int32_t subtype)
{
    CEvent* event = GetEvent(type, subtype);
    // An inherited record carries its declaring object's index, so it fails this test and gives
    // null.
    return event != nullptr && event->m_objectIndex == m_index ? event : nullptr;
}

void CObject::AddOwnEvent(int32_t type, int32_t subtype, CEvent* event)
{
    m_events.Insert(Event_Key(type, subtype), event);
    ++g_ObjectEventsVersion;
}

// The walk starts at the parent, so an object does not count as its own descendant. A link to an
// object that no longer exists ends it with false.
bool CObject::IsDescendantOf(int32_t index) const
{
    // Parent links are kept acyclic by the loader; the bound guards against
    // links made at run time.
    int32_t parent = m_parentIndex;
    for (int32_t steps = 0; parent >= 0 && steps <= Object_Count(); ++steps)
    {
        if (parent == index)
            return true;
        if (!Object_Exists(parent))
            return false;
        parent = Object_Find(parent)->m_parentIndex;
    }
    return false;
}

void CObject::AddInstance(CInstance* instance)
{
    m_instances.Append(instance);
    for (CObject* o = this; o != nullptr; o = o->m_pParent)
        o->m_instancesRecursive.Append(instance);
}

// The parent chain must be the same as when the instance was added; otherwise a former ancestor
// keeps a pointer to it in its recursive list.
void CObject::RemoveInstance(CInstance* instance)
{
    m_instances.Remove(instance);
    for (CObject* o = this; o != nullptr; o = o->m_pParent)
        o->m_instancesRecursive.Remove(instance);
}

void CObject::MarkCollisionQueried()
{
    // An object that already has either flag ends the descent, and its children are not visited.
    // Setting the flag before descending also stops a loop of child links.
    if ((m_flags & (OBJECT_HAS_COLLISION_EVENTS | OBJECT_COLLISION_QUERIED)) != 0)
        return;
    m_flags |= OBJECT_COLLISION_QUERIED;
    m_children.ForEach([](ObjectChildMap::Element& child) { child.value->MarkCollisionQueried(); });
}
