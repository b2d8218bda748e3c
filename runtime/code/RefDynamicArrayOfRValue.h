// Script arrays: growable vectors of values held by reference from values of
// kind array. The value-reference count tracks the holders; the collector
// reclaims the array. Writers copy a shared array first (copy-on-write).
#pragma once

#include "runtime/code/CurrentSelf.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstdint>

enum ArrayFlags : int32_t
{
    ARRAY_FLAG_IMMUTABLE = 0x1,
};

class RefDynamicArrayOfRValue : public ZqObjectBase
{
public:
    RefDynamicArrayOfRValue();
    ~RefDynamicArrayOfRValue() override;

    void Free(bool flag) override;
    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    void FreeDeferred(bool flag, GC_DeferredList* deferred) override;
    // Releases every element and frees the storage (length 0).
    void ReleaseElements();

    void IncRef() { ++m_refCount; }
    void DecRef() { --m_refCount; }
    int32_t Length() const { return m_length; }
    RValue* ElementAt(int32_t i) { return &m_pElements[i]; }
    // Inline: every fast element access makes it.
    void SetOwnerIfNone()
    {
        if (m_pOwner == nullptr)
            m_pOwner = g_pCurrentSelf;
    }
    bool IsImmutable() const { return (m_arrayFlags & ARRAY_FLAG_IMMUTABLE) != 0; }
    // Grows the array to index + 1 elements; new ones are the number 0. The
    // storage grows at least by doubling, so that appends take amortised
    // constant time.
    void GrowTo(int32_t index);
    // Shortens the array to length elements (those past it released) and
    // its storage to exactly that.
    void Truncate(int32_t length);
    // Appends one element: undefined first, then a copy of the value that
    // shares a string, array or struct payload with one more reference. The
    // array is a collector root meanwhile, the container of the copy's
    // write barrier.
    void Push(const RValue* value);

    int32_t m_refCount = 1;
    int32_t m_arrayFlags = 0;
    RValue* m_pElements = nullptr;
    ZqObjectBase* m_pOwner = nullptr;
    int32_t m_length = 0;
    // Elements the storage holds, from m_length on unused; storage handed to
    // an array from outside (m_pElements and m_length set directly) counts
    // as holding m_length.
    int32_t m_capacity = 0;
};

// Copy-on-write option (on by default; bit 29 of the game options flags).
extern bool g_ArrayCopyOnWrite;

// A new empty array with count 1 and no owner.
RefDynamicArrayOfRValue* Array_New();
// A new array (count 1, the given owner) of count elements of source from
// start; count 0x7FFFFFFF means the source's length. Takes over the
// caller's reference to source.
RefDynamicArrayOfRValue* Array_CopyRange(RefDynamicArrayOfRValue* source, ZqObjectBase* owner, int32_t start,
                                         int32_t count);
// The array that a write through the variable may change: a shared array
// that the current self does not own is first replaced by its own copy.
RefDynamicArrayOfRValue* Array_CopyOnWrite(RValue* variable);
