// The names of the game's paths. Paths are not loaded yet: no index has a
// name and no name is found.
#pragma once

#include <cstdint>

// The path's name, or null when no path has the index.
const char* Path_Name(int32_t index);
// Index of the path with exactly this name, or -1.
int32_t Path_Find(const char* name);
