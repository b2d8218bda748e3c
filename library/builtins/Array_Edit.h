// The builtins that make arrays and edit them in place: create, copy,
// resize, push and pop, shift, insert and delete, first and last, and the
// deep equality test.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_ArrayCreate);
LIBRARY_BUILTIN(F_ArrayCreateExt);
LIBRARY_BUILTIN(F_ArrayCopy);
LIBRARY_BUILTIN(F_ArrayResize);
LIBRARY_BUILTIN(F_ArrayPush);
LIBRARY_BUILTIN(F_ArrayPop);
LIBRARY_BUILTIN(F_ArrayShift);
LIBRARY_BUILTIN(F_ArrayInsert);
LIBRARY_BUILTIN(F_ArrayDelete);
LIBRARY_BUILTIN(F_ArrayFirst);
LIBRARY_BUILTIN(F_ArrayLast);
LIBRARY_BUILTIN(F_ArrayEquals);
