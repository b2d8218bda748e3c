// The element accessors that translated game code calls for generic array
// access, the owner-token setter and the length queries.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_ArrayGet);
LIBRARY_BUILTIN(F_ArraySet);
LIBRARY_BUILTIN(F_ArraySetPre);
LIBRARY_BUILTIN(F_ArraySetPost);
LIBRARY_BUILTIN(F_ArrayGet2D);
LIBRARY_BUILTIN(F_ArraySet2D);
LIBRARY_BUILTIN(F_ArraySet2DPre);
LIBRARY_BUILTIN(F_ArraySet2DPost);
LIBRARY_BUILTIN(F_ArraySetOwner);
LIBRARY_BUILTIN(F_ArrayLength);
LIBRARY_BUILTIN(F_ArrayLength2D);
LIBRARY_BUILTIN(F_ArrayHeight2D);
