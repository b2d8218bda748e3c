// The searching builtins: membership of values, the position of a value or
// of the first element a callback accepts, and any / all.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include "runtime/code/RefDynamicArrayOfRValue.h"

// Value equality of the array builtins: the generic comparison within the
// maths epsilon.
bool Array_ValuesEqual(const RValue* a, const RValue* b);

LIBRARY_BUILTIN(F_ArrayContains);
LIBRARY_BUILTIN(F_ArrayContainsExt);
LIBRARY_BUILTIN(F_ArrayGetIndex);
LIBRARY_BUILTIN(F_ArrayFindIndex);
LIBRARY_BUILTIN(F_ArrayAny);
LIBRARY_BUILTIN(F_ArrayAll);
