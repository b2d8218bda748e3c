// The text of a method value: "function", then a space and the method's
// name when it has one. It is the "toString" of every method object.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// A builtin: result := a new string with the text of self, the method.
void Method_ToString(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
