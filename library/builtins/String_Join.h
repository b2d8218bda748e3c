// The builtins that join many texts into one or split one into many, and
// the walk over a text's characters with a callback.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_StringConcat);
LIBRARY_BUILTIN(F_StringConcatExt);
LIBRARY_BUILTIN(F_StringJoin);
LIBRARY_BUILTIN(F_StringJoinExt);
LIBRARY_BUILTIN(F_StringSplit);
LIBRARY_BUILTIN(F_StringSplitExt);
LIBRARY_BUILTIN(F_StringForeach);
