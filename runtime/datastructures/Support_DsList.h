// CDS_List: the script list, a growable array of values.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class DS_GCProxy;

class CDS_List
{
public:
    CDS_List() = default;
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    void Add(const RValue* value);
    void Insert(int32_t pos, const RValue* value);
    // Grows the list up to pos; a negative pos is reported and stores nothing.
    void Set(int32_t pos, const RValue* value, RValue* previous);
    void Replace(int32_t pos, const RValue* value);
    void Delete(int32_t pos);
    int32_t FindIndex(const RValue* value) const;
    RValue* GetItem(int32_t pos);
    int32_t Size() const { return m_count; }
    // Destroys the structures the elements own by mark, then empties the list.
    void Clear();
    void Shuffle();
    void Sort(bool ascending);
    void Assign(const CDS_List* source);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RValue* m_pItems = nullptr;
    uint32_t m_visitStamp = 0;
    DS_GCProxy* m_pProxy = nullptr;
    // Set while Clear runs, so a mark that leads back here is skipped.
    bool m_clearing = false;

private:
    void GrowTo(int32_t capacity);
    void Store(RValue* slot, const RValue* value);
};
