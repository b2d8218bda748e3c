// The function chunk's references: every called name resolved to its
// function id and written into each of its occurrences in the bytecode.
#pragma once

#include <cstdint>

// Resolves the parsed function chunk (g_Functions) with Function_Find and
// patches the occurrence chains in the image. A name that nothing callable
// has is reported ("Error on load\nUnable to find function %s\n") and gives
// false, as does a chain that leaves the image.
bool FUNC_ResolveIds(uint8_t* image, uint32_t size);
