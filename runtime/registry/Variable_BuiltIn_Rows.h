// Row descriptions that the builtin-variable groups hand to the registry, and
// the helpers that their getters and setters share.
#pragma once

#include "runtime/registry/Variable_BuiltIn.h"

#include <cstdint>

class CInstance;

struct BuiltinVariableRow
{
    const char* name;
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter; // null: read-only
    BuiltinFloatField field = nullptr; // the getter's float field, if it reads one
};

struct BuiltinVariableRows
{
    const BuiltinVariableRow* rows;
    int32_t count;
};

template <int32_t N>
constexpr BuiltinVariableRows BuiltinRows(const BuiltinVariableRow (&rows)[N])
{
    return BuiltinVariableRows{rows, N};
}

// Registers the rows in their order.
void Variable_BuiltIn_AddRows(BuiltinVariableRows rows);

// Game-wide values registered inside the per-instance batch.
bool BuiltIn_GetAsyncLoad(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetEventData(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetDisplayAA(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetDeltaTime(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetWebGLEnabled(ZqObjectBase* self, int32_t arrayIndex, RValue* out);

// The instance behind self, or null for any other object.
CInstance* BuiltIn_Instance(ZqObjectBase* self);
// Writes a number into out (released first).
bool BuiltIn_OutReal(RValue* out, double value);
// Writes undefined into out (released first).
bool BuiltIn_OutUndefined(RValue* out);
// Rule N: the value narrowed to a float and rounded is not 0.
bool BuiltIn_RuleN(const RValue* value);
// Rule H: the rounded value is above one half.
bool BuiltIn_RuleH(const RValue* value);
// The value rounded to the nearest integer, ties to even.
int32_t BuiltIn_Round(const RValue* value);
// The value cut towards zero.
int32_t BuiltIn_Trunc(const RValue* value);
// The value narrowed to a float, then rounded.
int32_t BuiltIn_RoundFloat(const RValue* value);

// Stand-in rows for values whose subsystem is not built (the physics rows
// and some rows registered for other modules); the rows of the instance and
// game-wide batches read real state.
bool BuiltIn_GetZero(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetMinusOne(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetUndefined(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetEmptyString(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetIgnored(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
