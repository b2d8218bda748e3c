// The builtin debug_get_callstack: the stack trace of translated code as an
// array of texts, innermost first, ending with the number 0.
#pragma once

#include "runtime/code/RValue.h"

void F_DebugGetCallstack(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
