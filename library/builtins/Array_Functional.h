// The callback-driven builtins: foreach, map, filter, copy_while and
// reduce, with the in-place forms of map and filter.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_ArrayForeach);
LIBRARY_BUILTIN(F_ArrayMap);
LIBRARY_BUILTIN(F_ArrayMapExt);
LIBRARY_BUILTIN(F_ArrayFilter);
LIBRARY_BUILTIN(F_ArrayFilterExt);
LIBRARY_BUILTIN(F_ArrayCopyWhile);
LIBRARY_BUILTIN(F_ArrayReduce);
