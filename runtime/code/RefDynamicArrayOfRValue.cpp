/*
 * Implements the growth, shrinking, copying and collector hooks of script arrays. GrowTo supplies
 * zero-filled slots, Push builds on it, and Array_CopyRange makes the duplicate that
 * Array_CopyOnWrite puts into a variable. A count that drops to zero frees nothing here; the count
 * helps decide whether a write must copy first, and Free or FreeDeferred gives up the storage.
 */
#include "runtime/code/RefDynamicArrayOfRValue.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/gc/GC_DeferredList.h"
#include "runtime/gc/GC_MarkStack.h"

#include <algorithm>
#include <climits>
#include <cstring>

bool g_ArrayCopyOnWrite = true;

RefDynamicArrayOfRValue::RefDynamicArrayOfRValue() : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = OBJECT_KIND_ARRAY;
}

RefDynamicArrayOfRValue::~RefDynamicArrayOfRValue() { ReleaseElements(); }

void RefDynamicArrayOfRValue::ReleaseElements()
{
    for (int32_t i = 0; i < m_length; ++i)
    {
        RValue_Destroy(&m_pElements[i]);
        m_pElements[i].v64 = 0;
        m_pElements[i].kind = VALUE_UNDEFINED;
    }
    MemoryManager::Free(m_pElements);
    m_pElements = nullptr;
    m_length = 0;
    m_capacity = 0;
}

bool RefDynamicArrayOfRValue::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    // When the base marking returns false the elements are not pushed at all.
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    RValue_AddRangeToMarkStack(m_pElements, m_length, this);
    return true;
}

// Collector thread: string and array elements go to the main thread.
void RefDynamicArrayOfRValue::FreeDeferred(bool flag, GC_DeferredList* deferred)
{
    for (int32_t i = 0; i < m_length; ++i)
        GC_DeferValue(deferred, &m_pElements[i]);
    MemoryManager::Free(m_pElements);
    m_pElements = nullptr;
    m_length = 0;
    m_capacity = 0;
    ZqObjectBase::FreeDeferred(flag, deferred);
}

void RefDynamicArrayOfRValue::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // The destructor releases the elements, so the array must not be touched after this call.
    delete this;
}

void RefDynamicArrayOfRValue::GrowTo(int32_t index)
{
    constexpr int32_t kFirstCapacity = 4;
    const int32_t length = index + 1;
    if (length <= m_length)
        return;
    const int32_t held = std::max(m_capacity, m_length);
    if (length > held)
    {
        // Doubling is done in 64 bits and then capped at INT32_MAX. Index 4 with 4 slots held
        // needs length 5 and gets capacity 8.
        const int64_t grown = std::max<int64_t>({length, kFirstCapacity, int64_t{held} * 2});
        const auto capacity = static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX));
        MemoryManager::ReAllocInto(&m_pElements, sizeof(RValue) * static_cast<uint64_t>(capacity), __FILE__, __LINE__);
        m_capacity = capacity;
    }
    // All-zero bytes are kind VALUE_REAL with payload 0.0. Spare slots past the new length stay
    // unset until a later call reaches them, which is why clearing starts at m_length and not at
    // the old capacity.
    std::memset(static_cast<void*>(m_pElements + m_length), 0, sizeof(RValue) * static_cast<size_t>(length - m_length));
    m_length = length;
}

// The length must lie between 0 and the current length, since a larger one would expose slots that
// were never filled.
void RefDynamicArrayOfRValue::Truncate(int32_t length)
{
    for (int32_t i = length; i < m_length; ++i)
    {
        RValue_Destroy(&m_pElements[i]);
        m_pElements[i].v64 = 0;
        m_pElements[i].kind = VALUE_UNDEFINED;
    }
    m_length = length;
    m_capacity = length;
    if (length == 0)
    {
        MemoryManager::Free(m_pElements);
        m_pElements = nullptr;
        return;
    }
    MemoryManager::ReAllocInto(&m_pElements, sizeof(RValue) * static_cast<uint64_t>(length), __FILE__, __LINE__);
}

// The value must not lie in this array's own storage, because GrowTo may move that before the copy
// is made.
void RefDynamicArrayOfRValue::Push(const RValue* value)
{
    GrowTo(m_length);
    RValue* element = ElementAt(m_length - 1);
    element->kind = VALUE_UNDEFINED;
    // Puts this array on top of the root stack, where RValue_CopyRefPayload looks for the
    // container.
    GC_RootScope root(this);
    RValue_CopyConstruct(element, value);
}

RefDynamicArrayOfRValue* Array_New() { return new RefDynamicArrayOfRValue(); }

RefDynamicArrayOfRValue* Array_CopyRange(RefDynamicArrayOfRValue* source, ZqObjectBase* owner, int32_t start,
                                         int32_t count)
{
    if (count == 0x7FFFFFFF)
        count = source->Length();
    RefDynamicArrayOfRValue* copy = Array_New();
    copy->m_pOwner = owner;
    // Rooted for the same reason as in Push: the element copies below run their write barriers
    // against the new array.
    GC_PushRoot(copy);
    if (count > 0)
    {
        copy->m_pElements = static_cast<RValue*>(
            MemoryManager::Alloc(sizeof(RValue) * static_cast<uint64_t>(count), __FILE__, __LINE__, true));
        copy->m_length = count;
        copy->m_capacity = count;
        // The range is not clamped, so start + count must stay within the source.
        for (int32_t i = 0; i < count; ++i)
            RValue_CopyConstruct(copy->ElementAt(i), source->ElementAt(start + i));
    }
    GC_PopRoots(1);
    source->DecRef();
    return copy;
}

RefDynamicArrayOfRValue* Array_CopyOnWrite(RValue* variable)
{
    RefDynamicArrayOfRValue* array = variable->pArray;
    // The array is returned as it is when the option is off, when the current self owns it, or
    // when only one reference exists.
    if (!g_ArrayCopyOnWrite || array->m_pOwner == g_pCurrentSelf || array->m_refCount == 1)
        return array;
    // The variable's reference moves from the old array to the copy: a count of 2 drops to 1, and
    // the copy starts at 1.
    RefDynamicArrayOfRValue* copy = Array_CopyRange(array, g_pCurrentSelf, 0, 0x7FFFFFFF);
    variable->pArray = copy;
    GC_WriteBarrier(GC_RootTop(), copy);
    return copy;
}
