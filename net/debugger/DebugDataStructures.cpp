/*
 * Writes the contents of the six data structure kinds into a debugger reply and stores edited
 * values back into them. Debug_WriteDataStructure and Debug_SetDataStructureValue choose the
 * function by kind, and that function looks the index up in its own global table before it touches
 * the structure. A grid is sent by columns with a header of its own; the other five kinds share
 * VM_WriteRangeHeader. Writers and setters count positions the same way, so a position taken from
 * a reply can be used in an edit as long as the structure has not changed in between.
 */
#include "net/debugger/DebugDataStructures.h"

#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsPriority.h"
#include "runtime/datastructures/Support_DsQueue.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsStack.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <algorithm>

namespace
{
// Sent in place of the total, or of a grid's width. Sizes are non-negative int32_t values, which
// end at 0x7FFFFFFF, so the reader can tell the two apart.
constexpr uint32_t kMissing = 0xFFFFFFFFu;
constexpr int32_t kRangeLimit = 50;
// A grid with a negative start sends all its columns up to this many cells.
constexpr int64_t kWholeGridLimit = 400;

// Writes the range header and the n values that item(i) gives from start.
template <typename Item> void WriteRange(DebugPacketWriter& out, int32_t total, int32_t start, Item item)
{
    // This must come before the loop: it turns a negative start into 0 in this function's own
    // copy, and item is then called with indices from the corrected start.
    const int32_t n = VM_WriteRangeHeader(out, total, start);
    for (int32_t i = 0; i < n; ++i)
        VM_WriteDebugValue(out, item(start + i));
}

bool InRange(int32_t position, int32_t size)
{
    return position >= 0 && position < size;
}
} // namespace

// A total of 120 gives 50 entries from start 0, 20 from start 100 and none from start 130, where
// the difference of -10 is clamped to 0. With start -1 a total of 50 is sent whole, while a total
// of 51 sends the header alone.
int32_t VM_WriteRangeHeader(DebugPacketWriter& out, int32_t total, int32_t& start)
{
    int32_t n = 0;
    if (start < 0)
    {
        start = 0;
        n = total <= kRangeLimit ? total : 0;
    }
    else
        n = std::clamp(total - start, 0, kRangeLimit);
    out.U32(static_cast<uint32_t>(total));
    out.U32(static_cast<uint32_t>(n));
    return n;
}

void VM_WriteDsList(DebugPacketWriter& out, int32_t index, int32_t start)
{
    CDS_List* list = g_DsLists.Get(index);
    if (list == nullptr)
        return out.U32(kMissing);
    WriteRange(out, list->Size(), start, [&](int32_t i) { return list->GetItem(i); });
}

void VM_WriteDsMap(DebugPacketWriter& out, int32_t index, int32_t start)
{
    // Held until the function returns, so the size in the header and the walk below are taken
    // under the same lock.
    DsLock lock;
    const CDS_Map* map = g_DsMaps.Get(index);
    if (map == nullptr)
        return out.U32(kMissing);
    const int32_t n = VM_WriteRangeHeader(out, map->Size(), start);
    int32_t entry = 0;
    // Entries are found by counting during a walk of the whole map: with start 50 and n 50,
    // entries 50 to 99 are written, each as key and then value.
    map->ForEach([&](const DsMapEntry* e) {
        if (entry >= start && entry < start + n)
        {
            VM_WriteDebugValue(out, &e->key);
            VM_WriteDebugValue(out, &e->value);
        }
        ++entry;
    });
}

void VM_WriteDsStack(DebugPacketWriter& out, int32_t index, int32_t start)
{
    CDS_Stack* stack = g_DsStacks.Get(index);
    if (stack == nullptr)
        return out.U32(kMissing);
    // Position 0 is the top, the last used slot: with m_count 5 it reads slot 4, and position 4
    // reads slot 0.
    WriteRange(out, stack->Size(), start, [&](int32_t i) { return &stack->m_pItems[stack->m_count - 1 - i]; });
}

void VM_WriteDsQueue(DebugPacketWriter& out, int32_t index, int32_t start)
{
    CDS_Queue* queue = g_DsQueues.Get(index);
    if (queue == nullptr)
        return out.U32(kMissing);
    // Positions count from m_head, so with m_head 3 position 0 reads slot 3.
    WriteRange(out, queue->Size(), start, [&](int32_t i) { return &queue->m_pItems[queue->m_head + i]; });
}

void VM_WriteDsPriority(DebugPacketWriter& out, int32_t index, int32_t start)
{
    CDS_Priority* queue = g_DsPriorities.Get(index);
    if (queue == nullptr)
        return out.U32(kMissing);
    // An entry here is a value followed by its priority, which WriteRange cannot send, so the loop
    // is written out. Entries go in array order and are not sorted first.
    const int32_t n = VM_WriteRangeHeader(out, queue->Size(), start);
    for (int32_t i = start; i < start + n; ++i)
    {
        VM_WriteDebugValue(out, &queue->m_pValues[i]);
        out.F64(RValue_ToReal(&queue->m_pPriorities[i]));
    }
}

void VM_WriteDsGrid(DebugPacketWriter& out, int32_t index, int32_t start)
{
    const CDS_Grid* grid = g_DsGrids.Get(index);
    if (grid == nullptr)
        return out.U32(kMissing);
    // Both dimensions go out even when no column follows, so the reader of a large grid knows
    // which columns it can ask for.
    out.U32(static_cast<uint32_t>(grid->m_width));
    out.U32(static_cast<uint32_t>(grid->m_height));
    // For a grid, start is a column and not an entry: 0 or more sends that one column at its full
    // height, or nothing when it lies past the last column.
    int32_t first = start;
    int32_t columns = 0;
    if (start < 0)
    {
        first = 0;
        // A 20 by 20 grid has 400 cells and goes whole; one of 21 by 20 has 420, so its column
        // count is 0.
        columns = grid->CellCount() <= kWholeGridLimit ? grid->m_width : 0;
    }
    else
        columns = start < grid->m_width ? 1 : 0;
    out.U32(static_cast<uint32_t>(columns));
    for (int32_t x = first; x < first + columns; ++x)
        for (int32_t y = 0; y < grid->m_height; ++y)
            VM_WriteDebugValue(out, grid->Cell(x, y));
}

void Debug_WriteDataStructure(DebugPacketWriter& out, uint32_t kind, int32_t index, int32_t start)
{
    switch (kind)
    {
    case kDebugDsList:
        return VM_WriteDsList(out, index, start);
    case kDebugDsMap:
        return VM_WriteDsMap(out, index, start);
    case kDebugDsStack:
        return VM_WriteDsStack(out, index, start);
    case kDebugDsQueue:
        return VM_WriteDsQueue(out, index, start);
    case kDebugDsPriority:
        return VM_WriteDsPriority(out, index, start);
    case kDebugDsGrid:
        return VM_WriteDsGrid(out, index, start);
    default:
        return out.U32(kMissing);
    }
}

void VM_WriteDsCounts(DebugPacketWriter& out)
{
    // The order here differs from DebugDsKind, where maps (1) come before stacks (2).
    out.U32(static_cast<uint32_t>(g_DsLists.CountInfo(nullptr, nullptr)));
    out.U32(static_cast<uint32_t>(g_DsStacks.CountInfo(nullptr, nullptr)));
    out.U32(static_cast<uint32_t>(g_DsMaps.CountInfo(nullptr, nullptr)));
    out.U32(static_cast<uint32_t>(g_DsQueues.CountInfo(nullptr, nullptr)));
    out.U32(static_cast<uint32_t>(g_DsPriorities.CountInfo(nullptr, nullptr)));
    out.U32(static_cast<uint32_t>(g_DsGrids.CountInfo(nullptr, nullptr)));
}

bool VM_SetDsListItem(int32_t list, int32_t position, const RValue* value)
{
    CDS_List* target = g_DsLists.Get(list);
    if (target == nullptr || !InRange(position, target->Size()))
        return false;
    // DS_StoreSlot also gets the structure's proxy, kind and address, which a plain assignment to
    // the slot would leave out.
    DS_StoreSlot(target->GetItem(position), value, &target->m_pProxy, DS_KIND_LIST, target);
    return true;
}

bool VM_SetDsMapValue(int32_t map, int32_t n, const RValue* value)
{
    DsLock lock;
    CDS_Map* target = g_DsMaps.Get(map);
    if (target == nullptr || !InRange(n, target->Size()))
        return false;
    RValue* slot = nullptr;
    int32_t entry = 0;
    // Counts in the same order as VM_WriteDsMap, so n is the entry's number in that listing. The
    // walk goes on after the match; the range check above is what makes slot non-null by the time
    // it is used.
    target->ForEach([&](DsMapEntry* e) {
        if (entry++ == n)
            slot = &e->value;
    });
    DS_StoreSlot(slot, value, &target->m_pProxy, DS_KIND_MAP, target);
    return true;
}

bool VM_SetDsStackItem(int32_t stack, int32_t position, const RValue* value)
{
    CDS_Stack* target = g_DsStacks.Get(stack);
    if (target == nullptr || !InRange(position, target->Size()))
        return false;
    DS_StoreSlot(&target->m_pItems[target->m_count - 1 - position], value, &target->m_pProxy, DS_KIND_STACK, target);
    return true;
}

bool VM_SetDsQueueItem(int32_t queue, int32_t position, const RValue* value)
{
    CDS_Queue* target = g_DsQueues.Get(queue);
    if (target == nullptr || !InRange(position, target->Size()))
        return false;
    DS_StoreSlot(&target->m_pItems[target->m_head + position], value, &target->m_pProxy, DS_KIND_QUEUE, target);
    return true;
}

bool VM_SetDsPriorityItem(int32_t queue, int32_t position, const RValue* value)
{
    CDS_Priority* target = g_DsPriorities.Get(queue);
    if (target == nullptr || !InRange(position, target->Size()))
        return false;
    // Only the value is replaced; the entry keeps its priority.
    DS_StoreSlot(&target->m_pValues[position], value, &target->m_pProxy, DS_KIND_PRIORITY, target);
    return true;
}

bool VM_SetDsGridCell(int32_t grid, int32_t column, int32_t row, const RValue* value)
{
    CDS_Grid* target = g_DsGrids.Get(grid);
    if (target == nullptr || !target->Contains(column, row))
        return false;
    target->Store(column, row, value);
    return true;
}

// For a grid, position is the column and row completes the cell; the other kinds ignore row.
bool Debug_SetDataStructureValue(uint32_t kind, int32_t index, int32_t position, int32_t row, const RValue* value)
{
    switch (kind)
    {
    case kDebugDsList:
        return VM_SetDsListItem(index, position, value);
    case kDebugDsMap:
        return VM_SetDsMapValue(index, position, value);
    case kDebugDsStack:
        return VM_SetDsStackItem(index, position, value);
    case kDebugDsQueue:
        return VM_SetDsQueueItem(index, position, value);
    case kDebugDsPriority:
        return VM_SetDsPriorityItem(index, position, value);
    case kDebugDsGrid:
        return VM_SetDsGridCell(index, position, row, value);
    default:
        return false;
    }
}
