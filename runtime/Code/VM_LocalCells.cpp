/*
 * Keeps the rows of local-variable cells for running calls in one growing array. Opening a row
 * stores the frame's previous row index in a header entry, and closing reads it back, so rows must
 * close in reverse order.
 */
#include "runtime/Code/VM_LocalCells.h"

#include "runtime/Code/VM_Frame.h"
#include "runtime/Platform/MemoryManager.h"

#include <cstring>

namespace {

// Each row is a header entry holding the previous row's index, then its
// slots.
struct CellStack
{
    RValue** entries = nullptr;
    int32_t capacity = 0;
    int32_t top = 0;
};

CellStack s_cells;

void Grow(int32_t needed)
{
    int32_t capacity = s_cells.capacity < 256 ? 256 : s_cells.capacity;
    while (capacity < needed)
        capacity *= 2;
    MemoryManager::ReAllocInto(&s_cells.entries, sizeof(RValue*) * static_cast<uint64_t>(capacity), __FILE__,
                               __LINE__);
    s_cells.capacity = capacity;
    // The array may have moved, so each running frame's pointer is rebuilt from its row index.
    for (VMFrame* f = g_pCurrentVMFrame; f != nullptr; f = f->pParent)
        f->pCells = s_cells.entries + f->cellRow;
}

} // namespace

int32_t VM_LocalCells_Top() { return s_cells.top; }

void VM_LocalCells_Reset(int32_t top) { s_cells.top = top; }

void VM_LocalCells_Open(VMFrame* frame, int32_t count)
{
    const int32_t header = s_cells.top;
    if (header + 1 + count > s_cells.capacity)
        Grow(header + 1 + count);
    s_cells.entries[header] = reinterpret_cast<RValue*>(static_cast<intptr_t>(frame->cellRow));
    // With top 4 and cellRow 1, opening two slots stores 1 in entry 4, sets cellRow to 5 and top
    // to 7; closing restores 1 and 4.
    frame->cellRow = header + 1;
    frame->pCells = s_cells.entries + frame->cellRow;
    std::memset(static_cast<void*>(frame->pCells), 0, sizeof(RValue*) * static_cast<size_t>(count));
    s_cells.top = header + 1 + count;
}

void VM_LocalCells_Close(VMFrame* frame)
{
    const int32_t header = frame->cellRow - 1;
    // A row index of 0 means that no row is open.
    if (header < 0)
        return;
    s_cells.top = header;
    frame->cellRow = static_cast<int32_t>(reinterpret_cast<intptr_t>(s_cells.entries[header]));
    frame->pCells = s_cells.entries + frame->cellRow;
}
