// The builtins that size the GUI layer and read its size.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_DisplaySetGuiSize);
LIBRARY_BUILTIN(F_DisplayGetGuiWidth);
LIBRARY_BUILTIN(F_DisplayGetGuiHeight);
LIBRARY_BUILTIN(F_DisplaySetGuiMaximise);
