// The process-wide comparison tolerance as scripts see it.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_MathGetEpsilon);
// Ignored unless 0 <= x < 1; 0 stands for 1e-11.
LIBRARY_BUILTIN(F_MathSetEpsilon);
