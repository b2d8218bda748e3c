// The builtin-variable registry: one fixed table of rows, each a name with a
// getter and an optional setter. A row's index is the variable's id. The
// per-instance rows come first; the row count at the end of that batch is the
// instance-builtin boundary that variable access routes instance reads and
// writes by.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class CInstance;

using BuiltinVariableGetter = bool (*)(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
using BuiltinVariableSetter = bool (*)(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
// The float of an instance that a row's getter returns as a number.
using BuiltinFloatField = float CInstance::*;

struct BuiltinVariable
{
    char* name;                   // owned copy
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter; // null for a read-only row
    uint8_t writable;
    BuiltinFloatField field; // null unless the getter returns just this field
};

constexpr int32_t BUILTIN_VARIABLE_MAX_ROWS = 500;
// Ids above this are no builtin variables.
constexpr uint32_t BUILTIN_VARIABLE_ID_LIMIT = 9999;

extern BuiltinVariable g_BuiltinVariables[BUILTIN_VARIABLE_MAX_ROWS];
extern int32_t g_BuiltinVariableCount;
// Rows below it are per-instance builtins.
extern int32_t g_InstanceBuiltinBoundary;
// Changes whenever rows are added or cleared: what was found by name before
// may have moved.
extern uint32_t g_BuiltinVariablesVersion;

// Empties the table for a registration from the start; the rows are
// registered by Variable_BuiltIn_Init in the runner, in their fixed order.
void Variable_BuiltIn_Begin();
// Rows registered so far are the per-instance builtins.
void Variable_BuiltIn_EndInstanceRows();
// Frees the row names and empties the table (and the global-declaration
// table); the next Init starts afresh.
void Variable_BuiltIn_Free();
// Registers the next row; the 501st registration is refused with a message.
void Variable_BuiltIn_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter,
                          bool unused = false, BuiltinFloatField field = nullptr);
// The row's float field for an instance's read of id, or null: the getter
// would return exactly that field as a number.
inline BuiltinFloatField Variable_BuiltIn_FloatField(int32_t id)
{
    return static_cast<uint32_t>(id) < static_cast<uint32_t>(g_BuiltinVariableCount) ? g_BuiltinVariables[id].field
                                                                                      : nullptr;
}
// The row index of a builtin variable's name, or -1.
int32_t Variable_BuiltIn_Find(const char* name);
// "<unknown built-in variable>" outside the registered rows.
const char* Variable_BuiltIn_GetName(int32_t index);
// out := unset, then the row's getter; false for an index above 9999.
bool Variable_BuiltIn_Get(ZqObjectBase* self, int32_t index, int32_t arrayIndex, RValue* out);
// The row's setter; false for an index above 9999. Callers pass writable rows.
bool Variable_BuiltIn_Set(ZqObjectBase* self, int32_t index, int32_t arrayIndex, const RValue* value);
