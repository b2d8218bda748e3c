// Weak references to structs: making one, and whether targets still live.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_WeakRefCreate);
LIBRARY_BUILTIN(F_WeakRefAlive);
LIBRARY_BUILTIN(F_WeakRefAnyAlive);
