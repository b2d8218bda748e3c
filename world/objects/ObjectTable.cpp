/*
 * Keeps the objects in a hash by index and owns both them and the event records their maps point
 * to. A load sets the count, inserts the objects, links parents, prepares events and then adds the
 * internal object, each step relying on the one before. Deleting a single object leaves its event
 * records alive, because descendants may have inherited them. Object_FreeAll releases everything
 * and resets the count, so indices start again from 0.
 */
#include "world/objects/ObjectTable.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InternalObject.h"
#include "world/objects/CObject.h"

#include <chrono>
#include <cstdio>
#include <cstring>

bool g_fAnyObjectManaged = false;
uint32_t g_SpriteIndexMarker = 0;

namespace
{
constexpr int32_t kMaxObjectIndex = 99999;

// One past the highest index handed out. Object_Delete does not lower it, so a deleted index is
// not given to a later Object_Add.
int32_t g_objectCount = 0;

// Every event record of the run: inherited entries share them, so no single
// object map owns one.
CEvent** g_pEvents = nullptr;
int32_t g_eventCount = 0;
int32_t g_eventCapacity = 0;

void NameAfterIndex(CObject* object)
{
    char name[64];
    std::snprintf(name, sizeof name, "__ZqInternalObject__%d", object->m_index);
    object->SetName(name);
}

void FreeEvents()
{
    for (int32_t i = 0; i < g_eventCount; ++i)
        delete g_pEvents[i];
    MemoryManager::Free(g_pEvents);
    g_pEvents = nullptr;
    g_eventCount = 0;
    g_eventCapacity = 0;
}

// Whether making parent the parent of object would close a cycle.
bool ClosesCycle(const CObject* object, const CObject* parent)
{
    // The walk ends because links are made one at a time and each is checked first. With 1 already
    // under 2, putting 2 under 1 walks 1, then 2, and finds the cycle; an object naming itself is
    // found at the first step.
    for (const CObject* o = parent; o != nullptr; o = o->m_pParent)
    {
        if (o == object)
            return true;
    }
    return false;
}
} // namespace

void Object_Init()
{
    Object_FreeAll();
}

bool Object_Exists(int32_t index)
{
    return Object_Find(index) != nullptr;
}

const char* Object_Name(int32_t index)
{
    const CObject* object = Object_Find(index);
    return object != nullptr ? object->m_pName : "<undefined>";
}

int32_t Object_FindByName(const char* name)
{
    int32_t found = -1;
    if (name == nullptr)
        return found;
    // The visitor cannot stop the walk, so the test on found keeps the first match when names
    // repeat.
    Object_Table().ForEach([&found, name](CObject* object) {
        if (found < 0 && object->m_pName != nullptr && std::strcmp(object->m_pName, name) == 0)
            found = object->m_index;
    });
    return found;
}

// The new index is the old count: at 7 the object gets index 7 and the count becomes 8.
int32_t Object_Add()
{
    auto* object = new CObject(g_objectCount);
    NameAfterIndex(object);
    Object_Insert(object);
    return g_objectCount++;
}

bool Object_Delete(int32_t index)
{
    CObject* object = Object_Find(index);
    // An index without an object counts as deleted already.
    if (object == nullptr)
        return true;
    Object_Table().Delete(index, object);
    // Instances left with the record would point at freed memory: they lose
    // their object instead.
    while (object->m_instances.oldest != nullptr)
    {
        CInstance* instance = object->m_instances.oldest->instance;
        object->RemoveInstance(instance);
        // An instance that points to another object by now keeps that pointer.
        if (instance->m_pObject == object)
            instance->m_pObject = nullptr;
    }
    // Children keep their parent index but lose the pointer to the record.
    object->m_children.ForEach([](ObjectChildMap::Element& child) { child.value->m_pParent = nullptr; });
    // The parent's child map would otherwise keep a dangling pointer, which the spreading of
    // collision events would follow.
    if (object->m_pParent != nullptr)
        object->m_pParent->m_children.Delete(index);
    delete object;
    return true;
}

void Object_FreeAll()
{
    CHash<CObject>& table = Object_Table();
    // The internal object leaves the table before it is freed, or the walk below would delete it a
    // second time. The count test keeps index 0, the reset value, from being taken for an internal
    // object when nothing has been added.
    if (CObject* internal = Object_Find(Object_InternalIndex()); internal != nullptr && g_objectCount > 0)
    {
        table.Delete(Object_InternalIndex(), internal);
        delete internal;
    }
    Object_SetInternalIndex(0);
    g_objectCount = 0;
    table.ForEach([](CObject* object) { delete object; });
    table.DeleteAll(0);
    FreeEvents();
    g_fAnyObjectManaged = false;
}

void Object_ClearAllInstanceLists()
{
    Object_Table().ForEach([](CObject* object) {
        object->m_instances.Clear();
        object->m_instancesRecursive.Clear();
    });
}

void Object_PrintCount()
{
    g_pMainConsole->Output("Preparing %d objects:\n", g_objectCount);
}

int32_t Object_Count()
{
    return g_objectCount;
}

void Object_SetCount(int32_t count)
{
    g_objectCount = count;
}

void Object_AddInternal()
{
    Object_SetInternalIndex(Object_Add());
}

void Object_Insert(CObject* object)
{
    Object_Table().Insert(object->m_index, object);
}

// Parent indices that are negative, above 99999 or without an object get no link. Both directions
// are set together: m_pParent for walks up, m_children for walks down.
void Object_LinkParents()
{
    Object_Table().ForEach([](CObject* object) {
        if (object->m_parentIndex < 0 || object->m_parentIndex > kMaxObjectIndex)
            return;
        CObject* parent = Object_Find(object->m_parentIndex);
        if (parent == nullptr)
            return;
        // A damaged file must not send the parent walks round in circles.
        if (ClosesCycle(object, parent))
        {
            g_pMainConsole->Output("Object %d: parent %d would make a cycle, ignored\n", object->m_index,
                                   object->m_parentIndex);
            // The index is cleared as well as the link left out, because InheritEvents climbs by
            // m_parentIndex and not by pointer.
            object->m_parentIndex = -1;
            return;
        }
        object->m_pParent = parent;
        parent->m_children.Insert(object->m_index, object);
    });
}

// Inheritance must finish for every object before any collision event is spread. Spreading fills
// only keys an object lacks, so an inherited entry has to be in place to win, and an early spread
// entry would be passed on as if the ancestor had named that object.
void Object_PrepareEvents()
{
    const auto start = std::chrono::steady_clock::now();
    CHash<CObject>& table = Object_Table();
    table.ForEach([](CObject* object) { object->InheritEvents(); });
    table.ForEach([](CObject* object) { object->ResolveCollisionEvents(); });
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    g_pMainConsole->Output("Collision Event time(microsecs)=%ld\n", static_cast<long>(elapsed.count()));
}

CEvent* Object_NewEvent(CCode* code, int32_t objectIndex)
{
    // Capacity goes 64, 128, 256 and so on. Growing moves only the array of pointers, so the event
    // pointers already held in object maps stay valid.
    if (g_eventCount == g_eventCapacity)
    {
        g_eventCapacity = g_eventCapacity == 0 ? 64 : g_eventCapacity * 2;
        MemoryManager::ReAllocInto(&g_pEvents, sizeof(CEvent*) * static_cast<uint64_t>(g_eventCapacity), __FILE__,
                                   __LINE__);
    }
    auto* event = new CEvent(code, objectIndex);
    g_pEvents[g_eventCount++] = event;
    return event;
}
