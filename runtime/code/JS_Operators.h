// The operators of the script-object runtime that translated and
// interpreted code reach through the internal builtins: typeof,
// instanceof, construction with "new" and of script constructors.
#pragma once

#include "runtime/code/RValue.h"

// "number", "string", "undefined", "function", "object", "boolean" or "[[unknown]]".
const char* JS_TypeOf(const RValue* value);
// result := bool: the value is an instance of the constructor.
void JS_InstanceOf(RValue* result, const RValue* constructor, const RValue* value);
// Constructs through a function object's construct hook; args[0] is the constructor.
void JS_New(RValue* result, ZqObjectBase* other, int argc, RValue* args);
// result := a new object built by the constructor value in args[0] (a
// method, or a script id) with the remaining arguments.
void JS_NewTSLObject(RValue* result, ZqObjectBase* other, int argc, RValue* args);
