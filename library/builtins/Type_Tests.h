// The value-kind tests (is_*), typeof, instanceof and is_instanceof.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_IsBool);
LIBRARY_BUILTIN(F_IsReal);
// Bool and reference values count as numeric too, besides the real and integer kinds.
LIBRARY_BUILTIN(F_IsNumeric);
LIBRARY_BUILTIN(F_IsString);
LIBRARY_BUILTIN(F_IsArray);
LIBRARY_BUILTIN(F_IsUndefined);
LIBRARY_BUILTIN(F_IsInt32);
LIBRARY_BUILTIN(F_IsInt64);
LIBRARY_BUILTIN(F_IsPtr);
// True for an object of whatever kind except an instance, so methods and weak references pass as
// well.
LIBRARY_BUILTIN(F_IsStruct);
LIBRARY_BUILTIN(F_IsCallable);
LIBRARY_BUILTIN(F_IsMethod);
LIBRARY_BUILTIN(F_IsNan);
LIBRARY_BUILTIN(F_IsInfinity);
LIBRARY_BUILTIN(F_Typeof);
LIBRARY_BUILTIN(F_Instanceof);
LIBRARY_BUILTIN(F_IsInstanceof);
