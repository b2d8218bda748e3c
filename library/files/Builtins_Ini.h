// The ini builtins over one current ini, and the direct forms that
// translated game code calls.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_IniOpenFromString);
LIBRARY_BUILTIN(F_IniOpen);
LIBRARY_BUILTIN(F_IniClose);
LIBRARY_BUILTIN(F_IniReadString);
LIBRARY_BUILTIN(F_IniReadReal);
LIBRARY_BUILTIN(F_IniWriteString);
LIBRARY_BUILTIN(F_IniWriteReal);
LIBRARY_BUILTIN(F_IniKeyExists);
LIBRARY_BUILTIN(F_IniSectionExists);
LIBRARY_BUILTIN(F_IniKeyDelete);
LIBRARY_BUILTIN(F_IniSectionDelete);

void Ini_Open(const char* name);
double Ini_ReadReal(const char* section, const char* key, double defaultValue);
void Ini_WriteReal(const char* section, const char* key, double value);
