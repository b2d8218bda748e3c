// The builtins that take file names apart, and the command-line and
// environment builtins.
#pragma once

#include "library/function/LibraryBuiltin.h"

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

// The text from the last "." to the end, dot included; empty without a ".".
std::string Filename_Ext(const char* name);
