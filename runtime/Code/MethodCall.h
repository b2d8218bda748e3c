// Calling method values of the script-object runtime.
#pragma once

#include "runtime/Code/RValue.h"

// True for an object value whose object is a method or function.
bool JS_IsCallable(const RValue* value);
// Calls a method value with self as self and other; 1 when the value is not
// a method, 2 when an exception is pending afterwards, else 0.
int Method_Call(ZqObjectBase* self, RValue* result, const RValue* method, int argc, RValue* args);
