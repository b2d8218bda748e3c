// The reordering builtins: sorting by order or by a script comparator,
// reversing and shuffling, each as a new array or in place.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_ArraySort);
LIBRARY_BUILTIN(F_ArrayReverse);
LIBRARY_BUILTIN(F_ArrayReverseExt);
LIBRARY_BUILTIN(F_ArrayShuffle);
LIBRARY_BUILTIN(F_ArrayShuffleExt);
