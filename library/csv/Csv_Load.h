// Comma-separated files into grids: one row per non-blank line, one column
// per field of the first line, every field stored as a string.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include <cstddef>
#include <cstdint>

// The grid id for the text, or -1 when it holds no line.
int32_t CSV_LoadText(const char* text, size_t length);
// Reads the file (save area first, else the bundle); -1 for a missing or
// empty file.
int32_t CSV_Load(const char* name);

LIBRARY_BUILTIN(F_LoadCsv);
