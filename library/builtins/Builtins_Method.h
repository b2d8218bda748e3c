// Method values: making them from a function value or index (method), the
// wrapped function's index and the bound self, calling with an argument
// array, and the script lookups these share.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include <cstdint>

class CScriptRef;

// The index in the script table of the script that the method wraps (its
// record, or its native function), searched from the last; -1 when none.
int32_t Method_FindScript(const CScriptRef* method);
// The script that a function index names: below 100000 the script whose
// code has that index, from 100000 the script index + 100000; -1 when none.
int32_t Method_ScriptOfIndex(int32_t index);
// script index + 100000 for a script method, the builtin table index for a
// builtin, -1 when neither is found.
int32_t Method_GetIndex(const CScriptRef* method);

LIBRARY_BUILTIN(F_Method);
LIBRARY_BUILTIN(F_MethodGetIndex);
LIBRARY_BUILTIN(F_MethodGetSelf);
LIBRARY_BUILTIN(F_MethodCall);
LIBRARY_BUILTIN(F_ZqAsm);
