// The cells of the local variables a call uses, found once per call: the
// prepared code numbers the locals its fast paths name, and each call level
// has a row of as many slots, empty until the first access finds the local's
// member cell in the locals object (a member's cell stays where it is while
// the object lives). The rows of all running calls form one stack, the
// innermost on top; frames keep their row as an index, so rows may move.
#pragma once

#include "runtime/code/VM_Frame.h"

#include <cstdint>


struct VMLocalCellStack
{
    RValue** entries = nullptr;
    int32_t capacity = 0;
    int32_t top = 0;
};
extern VMLocalCellStack g_VMLocalCells;

void VM_LocalCells_Grow(int32_t needed);

// Where the stack of rows stands; a run gives it back to VM_LocalCells_Reset.
inline int32_t VM_LocalCells_Top() { return g_VMLocalCells.top; }
inline void VM_LocalCells_Reset(int32_t top) { g_VMLocalCells.top = top; }

// Opens an empty row of count slots as the frame's current one (the frame
// is the innermost running one); each row starts with a header entry that
// holds the previous row's index, which returns on close.
inline void VM_LocalCells_Open(VMFrame* frame, int32_t count)
{
    VMLocalCellStack& cells = g_VMLocalCells;
    const int32_t header = cells.top;
    if (header + 1 + count > cells.capacity)
        VM_LocalCells_Grow(header + 1 + count);
    cells.entries[header] = reinterpret_cast<RValue*>(static_cast<intptr_t>(frame->cellRow));
    frame->cellRow = header + 1;
    frame->pCells = cells.entries + frame->cellRow;
    for (int32_t i = 0; i < count; ++i)
        frame->pCells[i] = nullptr;
    cells.top = header + 1 + count;
}

inline void VM_LocalCells_Close(VMFrame* frame)
{
    VMLocalCellStack& cells = g_VMLocalCells;
    const int32_t header = frame->cellRow - 1;
    if (header < 0)
        return;
    cells.top = header;
    frame->cellRow = static_cast<int32_t>(reinterpret_cast<intptr_t>(cells.entries[header]));
    frame->pCells = cells.entries + frame->cellRow;
}
