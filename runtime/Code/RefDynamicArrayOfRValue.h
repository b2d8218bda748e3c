// Script arrays: growable vectors of values held by reference from values of
// kind array. The value-reference count tracks the holders; the collector
// reclaims the array.
#pragma once

#include "runtime/Code/ZqObjectBase.h"

#include <cstdint>

class RefDynamicArrayOfRValue : public ZqObjectBase
{
public:
    RefDynamicArrayOfRValue();
    ~RefDynamicArrayOfRValue() override;

    void IncRef() { ++m_refCount; }
    void DecRef() { --m_refCount; }
    int32_t Length() const { return m_length; }
    RValue* ElementAt(int32_t i) { return &m_pElements[i]; }
    void SetOwnerIfNone();

    int32_t m_refCount = 1;
    int32_t m_arrayFlags = 0; // bit 0: immutable
    RValue* m_pElements = nullptr;
    ZqObjectBase* m_pOwner = nullptr;
    int32_t m_length = 0;
};

// A new empty array with count 1 and no owner.
RefDynamicArrayOfRValue* Array_New();
