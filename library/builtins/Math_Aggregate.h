// Aggregates over the argument list: the largest and smallest argument (the
// argument itself, so a numeric string stays a string), the mean and the
// median. With no arguments each gives the number 0.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_Min);
LIBRARY_BUILTIN(F_Max);
LIBRARY_BUILTIN(F_Mean);
LIBRARY_BUILTIN(F_Median);

// The direct forms over n value pointers; the copy goes into result.
RValue& Math_Max(RValue& result, int n, RValue* const* values);
RValue& Math_Min(RValue& result, int n, RValue* const* values);
