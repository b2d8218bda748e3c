#include "runtime/datastructures/Support_DsNested.h"

#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

namespace
{
uint32_t s_stampCounter = 1;
uint32_t s_mapStamp = 1;
uint32_t s_listStamp = 1;

// The index a marked value names. Marks can be put on any element, so a
// value that is not a number names nothing (no conversion error can be
// raised from inside a clear).
int32_t MarkedIndex(const RValue* value)
{
    switch (value->kind & ~DS_MARKS_MASK)
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        return Real_TruncToInt32(value->real);
    case VALUE_INT32:
        return value->v32;
    case VALUE_INT64:
        return static_cast<int32_t>(value->v64);
    default:
        return -1;
    }
}
// Destroys the container at index unless it is gone, being cleared, or was
// already reached in this round of destruction.
template <typename T>
void DestroyOnce(DsTable<T>& table, uint32_t& kindStamp, int32_t index)
{
    T* container = table.Get(index);
    if (container == nullptr || container->m_clearing || container->m_visitStamp >= kindStamp)
        return;
    kindStamp = ++s_stampCounter;
    container->m_visitStamp = kindStamp;
    table.Destroy(index);
}
} // namespace

void DS_DestroyNested(const RValue* value)
{
    if ((value->kind & (DS_MARK_MAP | DS_MARK_LIST)) == 0)
        return;
    const int32_t index = MarkedIndex(value);
    DsLock lock;
    if ((value->kind & DS_MARK_MAP) != 0)
        DestroyOnce(g_DsMaps, s_mapStamp, index);
    else
        DestroyOnce(g_DsLists, s_listStamp, index);
}
