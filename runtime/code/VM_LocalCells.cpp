#include "runtime/code/VM_LocalCells.h"

#include "base/memory/MemoryManager.h"

VMLocalCellStack g_VMLocalCells;

// Rows of running frames are kept as indexes: their pointers follow the move.
void VM_LocalCells_Grow(int32_t needed)
{
    VMLocalCellStack& cells = g_VMLocalCells;
    int32_t capacity = cells.capacity < 256 ? 256 : cells.capacity;
    while (capacity < needed)
        capacity *= 2;
    MemoryManager::ReAllocInto(&cells.entries, sizeof(RValue*) * static_cast<uint64_t>(capacity), __FILE__, __LINE__);
    cells.capacity = capacity;
    for (VMFrame* f = g_pCurrentVMFrame; f != nullptr; f = f->pParent)
        f->pCells = cells.entries + f->cellRow;
}
