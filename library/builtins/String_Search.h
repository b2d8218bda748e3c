// The searching builtins: positions of a substring (first, last, from a
// start), occurrence counts and prefix and suffix tests. Matching compares
// bytes and may begin at any code-point position.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_StringPos);
LIBRARY_BUILTIN(F_StringPosExt);
LIBRARY_BUILTIN(F_StringLastPos);
LIBRARY_BUILTIN(F_StringLastPosExt);
LIBRARY_BUILTIN(F_StringCount);
LIBRARY_BUILTIN(F_StringStartsWith);
LIBRARY_BUILTIN(F_StringEndsWith);
