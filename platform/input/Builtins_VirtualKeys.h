// The builtins that add, delete, show and hide virtual keys.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_VirtualKeyAdd);
LIBRARY_BUILTIN(F_VirtualKeyDelete);
LIBRARY_BUILTIN(F_VirtualKeyShow);
LIBRARY_BUILTIN(F_VirtualKeyHide);
