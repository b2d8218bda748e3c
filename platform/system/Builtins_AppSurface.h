// The builtins that switch the application surface and report where it
// sits in the window.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_ApplicationSurfaceDrawEnable);
LIBRARY_BUILTIN(F_ApplicationGetPosition);
LIBRARY_BUILTIN(F_ApplicationSurfaceEnable);
LIBRARY_BUILTIN(F_ApplicationSurfaceIsEnabled);
