// Binding of a script file's functions as methods of the global struct.
#pragma once

#include "game/Module/GameFunction.h"

#include <span>

struct GameScriptRow
{
    VariableSlotRecord* name; // the function's global variable
    TSLScriptFunction function;
    int32_t codeIndex; // position of its code entry
    int32_t line;      // line of its declaration in the file
};

// The body of a file's binder (the code entry at binderCode): per row, the
// declaration's line in the frame, then a method of the function bound to
// the global struct, assigned to the global struct's own variable of the
// function's name. Result undefined.
RValue* GameScript_BindFile(int32_t binderCode, ZqObjectBase* self, RValue* result,
                            std::span<const GameScriptRow> rows);
