// Extension functions by name: their ids, which scripts reach as 500000 + id.
#pragma once

#include <cstdint>

// The id of the first extension function with exactly this name, searching
// the packages in order (the engine's own package too); -1 when none.
int32_t Extension_FindFunctionId(const char* name);
