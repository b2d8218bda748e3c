// Reading and writing a variable as (target, variable id, array index).
// Targets: -1 self, -2 other, -3 all, -4 noone, -5 global, 0-99999 an object
// index (its instances and its descendants'), 100000 and up an instance id,
// or an object value. Per-instance builtin ids of instances go to their
// getters and setters; other ids read the object's own cells and its
// prototype chain and write its own cells. An array index of
// ARRAY_INDEX_WHOLE_VALUE means the whole value.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class CInstance;

// Set by the checked reads when no instance answered; cleared at the start
// of Variable_GetValue_Target.
extern uint8_t g_VariableInstanceNotFound;

// The object's own cell for the id (its variable array first), or null;
// with the prototype chain, the first object's of the chain that has one.
RValue* Variable_OwnCell(ZqObjectBase* object, int32_t id);
RValue* Variable_FindCell(ZqObjectBase* object, int32_t id);

// The core read: out := unset, then the builtin getter, or the cell's
// element. With forWrite, out points at the element slot (grow lets it
// extend the array) and a variable missing everywhere becomes a new array.
bool Variable_GetValue_Object(ZqObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                              bool grow);
// A target value: an object is read directly, numbers, booleans and
// references name a target id. Reports failures.
bool Variable_GetValue(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow);
// By target id; an absent instance or an object without instances leaves
// out untouched and succeeds. Reports failures.
bool Variable_GetValue_Id(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow);
// The interpreter's read: reports nothing, sets the instance-not-found flag.
bool Variable_GetValue_Target(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow);
// The name that error texts print for a target.
const char* Variable_DescribeTarget(ZqObjectBase* self, ZqObjectBase* other, int32_t target);

// The core write (the value is copied): the managed-object guard, then the
// builtin setter (a read-only builtin reports and fails), else the own cell.
bool Variable_SetValue_Object(ZqObjectBase* object, int32_t id, int32_t arrayIndex, const RValue* value);
bool Variable_SetValue(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value);
// Writes every eligible instance the target names; reports when none.
bool Variable_SetValue_Id(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value);
// Game-variable writes: straight into own cells, no builtins, no checks.
void Variable_SetValue_Direct(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value);
bool Variable_SetValue_IdDirect(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value);

// The instance that a direct write to an object index or instance id goes
// to, for the caller to hold as a collector root.
CInstance* Instance_FindByObjectOrId(int32_t target);
