// The code table: every code object of the game by its table index, and
// running a code object.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class CCode;

struct CodeObjectTable
{
    CCode** items = nullptr; // entries may be null
    int32_t count = 0;
    int32_t capacity = 0;
};
extern CodeObjectTable g_CodeObjects;

// Appends a code object for the code entry (a null slot when there is no
// code to bind or index is -1); returns its table index, or 0 when the table
// cannot grow.
int32_t Code_Add(int32_t index, int32_t kind);
// Null for a negative index or one not below the count.
CCode* Code_GetByIndex(int32_t i);
// Deletes every code object and the table.
void Code_FreeAll();

// Whether CodeExecute runs the code's bytecode: no constant, no native
// function, and bytecode that holds something.
bool Code_RunsBytecode(const CCode* code);
// The code's key in the profiler's samples.
uint32_t Code_ProfilerId(const CCode* code);
// Runs the code object: a native function (scripts with no arguments), or
// for a constant a copy of it into result. Always true; errors inside the
// code unwind through it.
bool CodeExecute(ZqObjectBase* self, ZqObjectBase* other, CCode* code, RValue* result, RValue* argument);
// CodeExecute whose bytecode sees argc arguments from args (taken over, as by
// VMExec) instead of the calling block's.
bool Code_ExecuteWithArguments(ZqObjectBase* self, ZqObjectBase* other, CCode* code, RValue* result, int32_t argc,
                               RValue* args);
// The form used by room creation code, game-end and global code and events.
bool Code_ExecuteChecked(ZqObjectBase* self, ZqObjectBase* other, CCode* code, RValue* result, RValue* argument);
