// The formatting builtins: the text form of a value, placeholder
// formatting ({0}, {1}, ...) and fixed-width number formatting.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include <cstdint>

// result := format with each placeholder {i} (i below count) replaced by the
// text of values[i]; a placeholder for a missing value stays as it is.
void String_FormatPlaceholders(RValue& result, const char* format, const RValue* values, int32_t count);

// result := the template args[0] filled from the elements of the array
// args[1]; wrong kinds raise errors that name the builtin.
void String_FormatFromArray(RValue& result, const RValue* args, const char* builtinName);

LIBRARY_BUILTIN(F_String);
LIBRARY_BUILTIN(F_StringExt);
LIBRARY_BUILTIN(F_StringFormat);
