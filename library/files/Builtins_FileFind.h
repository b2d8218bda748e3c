// file_find_first, file_find_next and file_find_close: one search at a time
// over the names matching a pattern in the save area and then the bundle.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_FileFindFirst);
LIBRARY_BUILTIN(F_FileFindNext);
LIBRARY_BUILTIN(F_FileFindClose);
