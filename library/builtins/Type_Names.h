// The names by which the kind tests match structs and functions: the class
// name of a struct and the name of a function value or function index.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// The name without a leading "tsl_Script_".
const char* Type_StripScriptPrefix(const char* name);
// The class name of a plain struct: its prototype's, or its own without a
// prototype; "struct" for a generated struct name, "global" for the global
// object, "<unknown>" for no name.
const char* Type_StructClassName(ZqObjectBase* object);
// The name a function value or index stands for (a script or a builtin),
// or null when it names neither.
const char* Type_FunctionName(const RValue* function);
