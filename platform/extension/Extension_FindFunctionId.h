// Extension functions by name: their ids, which scripts reach as 500000 + id.
#pragma once

#include <cstdint>

// The id of the first extension function with exactly this name, searching
// the packages in order; -1 when none. No package functions are bound yet.
int32_t Extension_FindFunctionId(const char* name);
