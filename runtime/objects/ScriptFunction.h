// Signatures of the native functions that script values call: builtins
// (also the getters and setters of accessor objects) and translated scripts.
#pragma once

#include "runtime/code/RValue.h"

// Builtin: (result, self, other, argument count, arguments).
using TSLBuiltinFunction = void (*)(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Translated script: (self, other, result, argument count, argument pointers).
using TSLScriptFunction = RValue* (*)(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** args);
