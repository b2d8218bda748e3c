// The trimming builtins: whitespace, or the texts of a list, removed from
// the start, the end or both.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_StringTrimStart);
LIBRARY_BUILTIN(F_StringTrimEnd);
LIBRARY_BUILTIN(F_StringTrim);
