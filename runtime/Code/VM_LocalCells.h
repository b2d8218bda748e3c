// The cells of the local variables a call uses, found once per call: the
// prepared code numbers the locals its fast paths name, and each call level
// has a row of as many slots, empty until the first access finds the local's
// member cell in the locals object (a member's cell stays where it is while
// the object lives). The rows of all running calls form one stack, the
// innermost on top; frames keep their row as an index, so rows may move.
#pragma once

#include <cstdint>

struct VMFrame;

// Where the stack of rows stands; a run gives it back to VM_LocalCells_Reset.
int32_t VM_LocalCells_Top();
void VM_LocalCells_Reset(int32_t top);
// Opens an empty row of count slots as the frame's current one (the frame
// is the innermost running one); the previous row returns on close.
void VM_LocalCells_Open(VMFrame* frame, int32_t count);
void VM_LocalCells_Close(VMFrame* frame);
