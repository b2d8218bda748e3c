/*
 * Recycles script objects through one doubly linked list per object kind. ReleaseToPool takes an
 * object out of the collector, empties it and pushes the poolable kinds onto their list;
 * ZqObjectBase_Allocate pops from that list, or constructs an object when it is empty, and resets
 * the state for the new user. The lists have no lock here, so callers must not change them
 * concurrently.
 */
#include "runtime/objects/ObjectPool.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/MethodCall.h"
#include "runtime/gc/GC_ObjectTable.h"

namespace
{
ZqObjectBase* g_pPoolHeads[OBJECT_KIND_COUNT] = {};

ZqObjectBase* TakeFromPool(int32_t objectKind)
{
    ZqObjectBase* object = g_pPoolHeads[objectKind];
    if (object == nullptr)
        return nullptr;
    // The successor becomes the head and must lose its back link, which would otherwise point at
    // an object now in use.
    g_pPoolHeads[objectKind] = object->m_pPoolNext;
    if (object->m_pPoolNext != nullptr)
        object->m_pPoolNext->m_pPoolPrev = nullptr;
    object->m_pPoolNext = nullptr;
    object->m_pPoolPrev = nullptr;
    return object;
}

void SetVariableKinds(ZqObjectBase* object, uint32_t from, uint32_t defaultSlotKind)
{
    // Undefined entries keep what they hold: the release left them undefined.
    if (defaultSlotKind == VALUE_UNDEFINED)
        return;
    // Covers the whole capacity, not just the requested count, because a recycled array may be
    // longer than this use needs.
    for (uint32_t i = from; i < object->m_variableCapacity; ++i)
        object->m_pVariables[i].kind = defaultSlotKind;
}

void EnsureVariables(ZqObjectBase* object, uint32_t count, uint32_t defaultSlotKind)
{
    // A large enough array is reused and never shrunk: capacity 8 serves a request for 3 and stays
    // 8.
    if (object->m_pVariables != nullptr && object->m_variableCapacity >= count)
    {
        SetVariableKinds(object, 0, defaultSlotKind);
        return;
    }
    // Without an array the stored capacity is ignored, so each new entry gets initialised.
    const uint32_t old = object->m_pVariables != nullptr ? object->m_variableCapacity : 0;
    MemoryManager::ReAllocInto(&object->m_pVariables, sizeof(RValue) * uint64_t{count}, __FILE__, __LINE__);
    // Only the added entries are cleared. Growing from 4 to 10 initialises entries 4 to 9.
    for (uint32_t i = old; i < count; ++i)
    {
        object->m_pVariables[i].v64 = 0;
        object->m_pVariables[i].flags = 0;
        object->m_pVariables[i].kind = VALUE_UNDEFINED;
    }
    object->m_variableCapacity = count;
    SetVariableKinds(object, 0, defaultSlotKind);
}

// The "dispose" method of a plain struct runs once as it is released.
void CallDisposeMember(ZqObjectBase* object)
{
    RValue method = {};
    RValue_InitUnset(&method);
    JS_GetProperty(object, &method, "dispose");
    // A struct without a callable "dispose" is released without any call.
    if (JS_IsCallable(&method))
    {
        RValue result = {};
        RValue_InitUnset(&result);
        Method_Call(object, &result, &method, 0, nullptr);
        RValue_Destroy(&result);
    }
    RValue_Destroy(&method);
}
} // namespace

ZqObjectBase* ZqObjectBase_Allocate(uint32_t variableCount, uint32_t defaultSlotKind, int32_t objectKind,
                                    bool withVariables)
{
    ZqObjectBase* object = TakeFromPool(objectKind);
    if (object != nullptr)
    {
        object->m_variableCount = variableCount;
        object->m_defaultSlotKind = defaultSlotKind;
        object->m_pPrototype = nullptr;
        // Release gave up the collector slot, so a recycled object has to be registered again.
        GC_RegisterNewObject(object);
    }
    else
    {
        object = new ZqObjectBase(variableCount, defaultSlotKind);
    }
    object->m_objectKind = objectKind;
    // A recycled object may still carry an array when none was asked for; it too must fit
    // variableCount and get the default kind.
    if (withVariables || object->m_pVariables != nullptr)
        EnsureVariables(object, variableCount, defaultSlotKind);
    object->m_flags = OBJECT_FLAG_EXTENSIBLE;
    return object;
}

void ZqObjectBase_PushToPool(ZqObjectBase* object) { ZqObjectBase_SpliceToPool(object, object); }

void ZqObjectBase_SpliceToPool(ZqObjectBase* first, ZqObjectBase* last)
{
    // The list is chosen by the first object's kind alone, so a chain of mixed kinds would put
    // objects in the wrong pool.
    ZqObjectBase*& head = g_pPoolHeads[first->m_objectKind];
    first->m_pPoolPrev = nullptr;
    last->m_pPoolNext = head;
    if (head != nullptr)
        head->m_pPoolPrev = last;
    head = first;
}

int32_t ZqObjectBase_PoolCount(int32_t objectKind)
{
    int32_t count = 0;
    for (ZqObjectBase* o = g_pPoolHeads[objectKind]; o != nullptr; o = o->m_pPoolNext)
        ++count;
    return count;
}

ZqObjectBase** ZqObjectBase_PoolHeads()
{
    return g_pPoolHeads;
}

void ZqObjectBase_FreeAllPools()
{
    for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind)
    {
        // Each object is unlinked before its deletion, so the head never points at a deleted one.
        while (ZqObjectBase* object = TakeFromPool(kind))
            delete object;
    }
}

void ZqObjectBase::ReleaseToPool(bool keepMap)
{
    GC_ReleaseSlot(this);
    if (m_objectKind == OBJECT_KIND_SCRIPTREF)
    {
        DetachWeakRefs();
        delete this;
        return;
    }
    m_generation = 0;
    // Runs before the prototype and contents are dropped, so the method can still use them.
    if (m_objectKind == OBJECT_KIND_STRUCT && m_pVariables == nullptr)
        CallDisposeMember(this);
    // ZqObjectBase_Allocate does not reset the class name, so a recycled object would otherwise
    // keep its old one.
    m_pClassName = nullptr;
    m_pPrototype = nullptr;
    m_flags = OBJECT_FLAG_EXTENSIBLE;
    switch (m_objectKind)
    {
    case OBJECT_KIND_STRUCT:
    case OBJECT_KIND_ACCESSOR_PAIR:
    case OBJECT_KIND_PROPERTY:
        Free(keepMap);
        ZqObjectBase_PushToPool(this);
        break;
    // The object may no longer exist after Free, so nothing below may touch it.
    default:
        // The other classes delete themselves once their contents are gone.
        Free(keepMap);
        break;
    }
}
