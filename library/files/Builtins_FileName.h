// The builtins that take file names apart, and the command-line and
// environment builtins.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include <cstdint>
#include <string>

LIBRARY_BUILTIN(F_FilenameName);
LIBRARY_BUILTIN(F_FilenamePath);
LIBRARY_BUILTIN(F_FilenameDir);
LIBRARY_BUILTIN(F_FilenameDrive);
LIBRARY_BUILTIN(F_FilenameExt);
LIBRARY_BUILTIN(F_FilenameChangeExt);
LIBRARY_BUILTIN(F_ParameterCount);
LIBRARY_BUILTIN(F_ParameterString);
LIBRARY_BUILTIN(F_EnvironmentGetVariable);

// The command-line word table for runner code outside the builtins: the
// number of words, and a new copy of word index in *out (the caller frees it
// with MemoryManager::Free), or null outside the range.
int32_t Parameter_Count();
void Parameter_String(char** out, int32_t index);

// The text from the last "." to the end, dot included; empty without a ".".
std::string Filename_Ext(const char* name);
