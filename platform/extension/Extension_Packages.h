// The game's extension packages and their options, read from the "EXTN"
// chunk. The chunk is not read yet, so the game has no packages: every name
// is unknown and every query answers undefined.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

// Index of the first package named exactly name; -1 when none.
int32_t Extension_FindPackage(const char* name);

// Back ends of the extension query builtins. An index that names no package
// makes the result undefined.
void Extension_GetVersion(int32_t package, RValue* result);
void Extension_GetOptionCount(int32_t package, RValue* result);
void Extension_GetOptionNames(int32_t package, RValue* result);
void Extension_GetOptions(int32_t package, RValue* result);
void Extension_GetOptionValue(int32_t package, const char* option, RValue* result);
