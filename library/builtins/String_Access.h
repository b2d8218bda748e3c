// The character and byte access builtins: lengths, the code point or byte
// at a 1-based position, ord, chr and ansi_char.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include <cstdint>

// The code point starting position pos (1-based, below 1 counts as 1) of
// text, or the end of the text when it has fewer code points; index
// receives the number of code points passed.
const char* String_SeekChar(const char* text, int32_t pos, int32_t* passed);

LIBRARY_BUILTIN(F_StringLength);
LIBRARY_BUILTIN(F_StringByteLength);
LIBRARY_BUILTIN(F_StringCharAt);
LIBRARY_BUILTIN(F_StringOrdAt);
LIBRARY_BUILTIN(F_StringByteAt);
LIBRARY_BUILTIN(F_StringSetByteAt);
LIBRARY_BUILTIN(F_Ord);
LIBRARY_BUILTIN(F_Chr);
LIBRARY_BUILTIN(F_AnsiChar);
