// The builtin function table: every builtin that game code calls by index.
// Builtins are numbered from 0 in registration order; scripts take ids from
// 100000 and extension functions from 500000. One name space covers all
// three, resolved by Function_Find.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

constexpr int32_t BUILTIN_NAME_SIZE = 64; // at most 63 characters and the terminator
// The table grows by this many entries whenever it is full.
constexpr int32_t BUILTIN_TABLE_GROWTH = 500;
constexpr int32_t FUNCTION_ID_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_ID_EXTENSION_BASE = 500000;

struct BuiltinFunctionEntry
{
    char name[BUILTIN_NAME_SIZE];
    TSLBuiltinFunction function;
    int32_t argumentCount; // -1: any number
    int32_t trailing;      // always -1
};

// One contiguous array of count entries (capacity entries allocated).
extern BuiltinFunctionEntry* g_pBuiltinFunctions;
extern int32_t g_BuiltinFunctionCount;
extern int32_t g_BuiltinFunctionCapacity;
// Debug checks on (true at start); false is release mode. The data-structure
// builtins read it.
extern bool g_fFunctionDebugChecks;

// Appends an entry; duplicate names are kept (lookups find the first). A name
// of 64 characters or more is cut to 63 and reported on the main console.
// The fourth value is accepted for the registration routines and not used.
void Function_Add(const char* name, TSLBuiltinFunction function, int32_t argumentCount, int32_t unused);
// Registers a table of rows {name, function, argumentCount} in row order.
template <typename Row>
void Function_AddRows(const Row* rows, int32_t count, int32_t unused)
{
    for (int32_t i = 0; i < count; ++i)
        Function_Add(rows[i].name, rows[i].function, rows[i].argumentCount, unused);
}
// Resolves a callable name: a script (100000 + index), else an extension
// function (500000 + index), else a builtin (its index). Unknown or empty:
// id -1 and false.
bool Function_Find(const char* name, int32_t& id);
// Fills the three outputs for an index 0..count-1; leaves them alone otherwise.
void Function_GetEntry(int32_t index, const char*& name, TSLBuiltinFunction& function, int32_t& argumentCount);
// Rebinds the first entry with exactly this name, keeping its index; nothing
// when no entry has the name.
void Function_Replace(const char* name, TSLBuiltinFunction function);
// Frees the table; count and capacity become 0.
void Function_Clear();
// Stores the debug-checks flag and binds the validating (true) or fast
// (false) forms of the grid accessors and vertex writers.
void Function_SetReleaseMode(bool debugChecks);
