// What an error leaves on the interpreter stack when it ends a block: the
// inline calls still open and the cells on the operand stack of every
// level. Cells are untyped bytes; their types come from the check of the
// code (the stack shape before each instruction).
#pragma once

struct VMFrame;

// Pops every inline call (releasing its arguments, locals and try records)
// and releases the string and value cells below the inputs of the
// instruction each level was executing. Once per frame.
void VM_ReleaseAbandoned(VMFrame* frame);
