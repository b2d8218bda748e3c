// variable_clone: a deep copy of a value to a depth, keeping shared
// references shared and cycles closed.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_VariableClone);
