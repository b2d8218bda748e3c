// The binary file builtins over a table of 31 handles (1-31; 0 is never
// handed out), separate from the text handles.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_FileBinOpen);
LIBRARY_BUILTIN(F_FileBinRewrite);
LIBRARY_BUILTIN(F_FileBinClose);
LIBRARY_BUILTIN(F_FileBinPosition);
LIBRARY_BUILTIN(F_FileBinSize);
LIBRARY_BUILTIN(F_FileBinSeek);
LIBRARY_BUILTIN(F_FileBinReadByte);
LIBRARY_BUILTIN(F_FileBinWriteByte);

// Closes every open binary file as file_bin_close does (saving writable ones).
void FileBin_CloseAll();
