// CDS_Priority: values with priorities, kept unsorted in storage order; the
// lowest storage position wins among equal priorities.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class DS_GCProxy;

class CDS_Priority
{
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const RValue* value, const RValue* priority);
    void ChangePriority(const RValue* value, const RValue* priority);
    // The priority of the first equal value; null when absent.
    RValue* FindPriority(const RValue* value);
    RValue* FindMax();
    RValue* FindMin();
    // The selected value moves out into out (the number 0 when empty).
    void DeleteMax(RValue* out);
    void DeleteMin(RValue* out);
    void DeleteValue(const RValue* value);
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    void Clear();
    void Assign(const CDS_Priority* source);

    int32_t m_count = 0;
    int32_t m_valueCapacity = 0;
    RValue* m_pValues = nullptr;
    int32_t m_priorityCapacity = 0;
    RValue* m_pPriorities = nullptr;
    DS_GCProxy* m_pProxy = nullptr;

private:
    // Index of the element with the greatest (sign +1) or smallest (-1)
    // priority; -1 when empty.
    int32_t Select(int sign) const;
    void RemoveAt(int32_t i);
};
