/*
 * Keeps objects reachable by holding them in a hash set that the mark pass walks. The two free
 * functions add to and delete from the set of the global root container, and do nothing while
 * there is none. Adding also runs the write barrier, since the container gains a reference.
 */
#include "runtime/objects/GCObjectContainer.h"

#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/gc/GC_MarkStack.h"

#include <algorithm>

GCObjectContainer* g_pGCRootContainer = nullptr;

namespace
{
constexpr int kObjectSetCapacity = 8;
} // namespace

GCObjectContainer::GCObjectContainer() : ZqObjectBase(0, VALUE_UNSET), m_pObjects(new ObjectSet(kObjectSetCapacity))
{
    m_objectKind = OBJECT_KIND_CONTAINER;
}

GCObjectContainer::~GCObjectContainer()
{
    delete m_pObjects;
    m_pObjects = nullptr;
}

void GCObjectContainer::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    delete this;
}

bool GCObjectContainer::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    // The contents are pushed only when the base call returns true.
    m_pObjects->ForEach([](ObjectSet::Element& e) { GC_MarkStack_PushReference(e.value); });
    return true;
}

void GC_AddToRootContainer(ZqObjectBase* object)
{
    if (g_pGCRootContainer == nullptr)
        return;
    g_pGCRootContainer->m_pObjects->Insert(object, object);
    GC_WriteBarrier(g_pGCRootContainer, object);
}

void GC_RemoveFromRootContainer(ZqObjectBase* object)
{
    if (g_pGCRootContainer == nullptr)
        return;
    ObjectSet* set = g_pGCRootContainer->m_pObjects;
    set->Delete(object);
    // Shrink once the set is less than a quarter full, never below 8.
    if (set->Count() * 4 < set->Capacity())
    {
        // With 12 objects left in 64 slots, 48 < 64 holds, wanted is about 20 and capacity doubles
        // up to 32.
        const int wanted = std::max(kObjectSetCapacity, static_cast<int>(static_cast<float>(set->Count()) * 1.6666666f));
        int capacity = 1;
        while (capacity < wanted)
            capacity *= 2;
        if (capacity < set->Capacity())
            set->Rebuild(capacity);
    }
}
