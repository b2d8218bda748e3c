// Calls of builtins by their index in the builtin table.
#pragma once

#include "runtime/Code/RValue.h"

// Script name of the builtin being called; the argument getters name it in
// their errors. Null outside builtin calls.
extern const char* g_pCurrentBuiltinName;

// Calls builtin index (always valid: taken from the function slots) with
// shallow copies of the argc values; returns result.
RValue* CallBuiltinByIndex(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, int index,
                           RValue** args);
