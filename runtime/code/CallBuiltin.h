// Calls of builtins by their index in the builtin table.
#pragma once

#include "runtime/code/RValue.h"

// Script name of the builtin being called; the argument getters name it in
// their errors. Null outside builtin calls.
extern const char* g_pCurrentBuiltinName;

// A builtin reads at least its declared count (-1: any) of arguments: the
// cells past the argc passed ones hold undefined. Fills cells [argc, count).
inline void Builtin_PadArguments(RValue* cells, int argc, int count)
{
    for (int i = argc; i < count; ++i) {
        cells[i].v64 = 0;
        cells[i].flags = 0;
        cells[i].kind = VALUE_UNDEFINED;
    }
}

// Calls builtin index (always valid: taken from the function slots) with
// shallow copies of the argc values; returns result.
RValue* CallBuiltinByIndex(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, int index,
                           RValue** args);
