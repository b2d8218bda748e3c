// How the variable and struct builtins name what they reach: a variable
// name becomes an id (builtin row, else the name table's id), and the
// target argument becomes an object (an object value as it is, a number as
// the first instance it denotes).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// The builtin row of the name, else its id in the name table; -1 when the
// name is unknown and allocate is false.
int32_t Variable_NameToId(const char* name, bool allocate);

// The object that argument 0 names, or null when there is none.
ZqObjectBase* Variable_Target(RValue* args, ZqObjectBase* self, ZqObjectBase* other);

// Reports the error for a name that begins with "@@"; false then.
bool Variable_CheckPublicName(const char* name);
