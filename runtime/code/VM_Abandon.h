// What an error leaves on the interpreter stack when it ends a block: the
// inline calls still open and the cells on the operand stack of every
// level; and what a level leaves under its result when it returns. Cells are untyped bytes; their types come from the check of the
// code (the stack shape before each instruction).
#pragma once

#include "runtime/code/VM_Frame.h"

#include <cstdint>

// Pops every inline call (releasing its arguments, locals and try records)
// and releases the string and value cells below the inputs of the
// instruction each level was executing. Once per frame.
void VM_ReleaseAbandoned(VMFrame* frame);

// Releases the cells a level leaves on its operand stack when it returns or
// runs off its end at offset (sp is the stack once the instruction's inputs
// are taken). In line, a comparison when nothing is left: every run's end
// asks.
void VM_ReleaseLeftoversBelow(VMFrame* frame, int32_t offset);
inline void VM_ReleaseLeftovers(VMFrame* frame, const uint8_t* sp, int32_t offset)
{
    if (sp < frame->pStackStart)
        VM_ReleaseLeftoversBelow(frame, offset);
}
