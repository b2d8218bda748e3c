// json_encode and json_decode (data-structure maps), json_stringify and
// json_parse (script values).
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_JsonEncode);
LIBRARY_BUILTIN(F_JsonDecode);
LIBRARY_BUILTIN(F_JsonStringify);
LIBRARY_BUILTIN(F_JsonParse);
