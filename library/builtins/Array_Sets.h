// The set builtins: distinct values (as a new array or in place),
// concatenation, union and intersection.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_ArrayUnique);
LIBRARY_BUILTIN(F_ArrayUniqueExt);
LIBRARY_BUILTIN(F_ArrayConcat);
LIBRARY_BUILTIN(F_ArrayUnion);
LIBRARY_BUILTIN(F_ArrayIntersection);
