// Entry points of the bytecode interpreter that the code objects and the
// script-object runtime call.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

class CCode;

// Runs the bytecode of code with the arguments (passed by reference).
void VMExec(CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, ZqObjectBase* locals, int argc,
            RValue* args);
// A new locals object ("Locals", no prototype).
ZqObjectBase* VM_NewLocals();
// Pushes a try record on the current call record (catch and finally code
// offsets, -1 when absent); nothing outside the interpreter.
void VM_TryHook(int32_t catchOffset, int32_t finallyOffset);
// Pops the current try record, restoring the frame's self and other.
void VM_TryUnhook();
// Unwinds to the innermost try record for the pending exception; false
// when no frame has one.
bool VM_ThrowException();

// Set by debug_event "VMBadRefsIgnore", cleared by "VMBadRefsCrash": a
// stack-top variable target that names nothing reads as undefined and
// drops its write instead of raising an error.
extern bool g_VMBadRefsIgnore;
