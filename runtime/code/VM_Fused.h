// Fused instructions: preparation gives the first instruction of a common
// run of instructions an operation that does the whole run at once when its
// operands are plain numbers, and otherwise runs the first instruction alone
// through its handler. The instructions after the first keep their own
// operations, so that a branch into the run lands on them as usual.
#pragma once

#include "runtime/code/VM_Bytecode.h"

// Replaces the handlers of the instructions that start a fusable run.
void VM_FuseInstructions(const uint8_t* code, int32_t count, VMDecoded* decoded);
