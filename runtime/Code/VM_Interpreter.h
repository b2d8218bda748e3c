// Entry points of the bytecode interpreter that the script-object runtime
// calls. The interpreter loop is not built yet: no bytecode runs, no frame
// carries call records, and no try record catches a thrown value.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

class CCode;

// Runs the bytecode of code with the arguments (passed by reference).
void VMExec(CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, ZqObjectBase* locals, int argc,
            RValue* args);
// A new locals object ("Locals", no prototype).
ZqObjectBase* VM_NewLocals();
// Pushes a try record on the current call record; nothing without one.
void VM_TryHook(int32_t catchOffset, int32_t finallyOffset);
// Pops the current try record, restoring the frame's self and other.
void VM_TryUnhook();
// Unwinds to the innermost try record for the pending exception; false
// when no frame has one.
bool VM_ThrowException();
