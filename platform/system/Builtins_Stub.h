// The two shared do-nothing builtins: names of services that exist on other
// platforms only are bound to them so that games calling them still run.
// They ignore their arguments.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

// The result is the real 0.
LIBRARY_BUILTIN(Stub_ReturnZero);
// The result is the real -1.
LIBRARY_BUILTIN(Stub_ReturnMinusOne);
