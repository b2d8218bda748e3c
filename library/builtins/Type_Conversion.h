// The conversion builtins real, bool, int64 and ptr.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_Real);
LIBRARY_BUILTIN(F_Bool);
LIBRARY_BUILTIN(F_Int64);
LIBRARY_BUILTIN(F_Ptr);
