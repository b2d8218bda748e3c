// The text file builtins over a table of 31 handles (1-31; 0 is never handed
// out), separate from the binary handles.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_FileTextOpenFromString);
LIBRARY_BUILTIN(F_FileTextOpenRead);
LIBRARY_BUILTIN(F_FileTextOpenWrite);
LIBRARY_BUILTIN(F_FileTextOpenAppend);
LIBRARY_BUILTIN(F_FileTextClose);
LIBRARY_BUILTIN(F_FileTextReadString);
LIBRARY_BUILTIN(F_FileTextReadReal);
LIBRARY_BUILTIN(F_FileTextReadln);
LIBRARY_BUILTIN(F_FileTextEof);
LIBRARY_BUILTIN(F_FileTextEoln);
LIBRARY_BUILTIN(F_FileTextWriteString);
LIBRARY_BUILTIN(F_FileTextWriteReal);
LIBRARY_BUILTIN(F_FileTextWriteln);

// Closes every text handle as file_text_close does (saving writing ones).
void FileText_CloseAll();
