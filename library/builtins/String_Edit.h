// The building and editing builtins that make one new text from one text:
// copy, delete, insert, replace, repeat, case mapping, character filters
// and the "#" line-break form.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_StringCopy);
LIBRARY_BUILTIN(F_StringDelete);
LIBRARY_BUILTIN(F_StringInsert);
LIBRARY_BUILTIN(F_StringReplace);
LIBRARY_BUILTIN(F_StringReplaceAll);
LIBRARY_BUILTIN(F_StringRepeat);
LIBRARY_BUILTIN(F_StringLower);
LIBRARY_BUILTIN(F_StringUpper);
LIBRARY_BUILTIN(F_StringLetters);
LIBRARY_BUILTIN(F_StringDigits);
LIBRARY_BUILTIN(F_StringLettersDigits);
LIBRARY_BUILTIN(F_StringHashToNewline);
