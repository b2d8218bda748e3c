// Equality and ordering of the script-object runtime.
#pragma once

#include "runtime/code/RValue.h"

// out (uninitialised storage) := the number 1 or 0; 0 on success, 1 after a
// reported failure, 2 with an exception pending.
int JS_LooseEquals(RValue* out, const RValue* a, const RValue* b);
bool JS_StrictEquals(const RValue* a, const RValue* b);
bool JS_SameValue(const RValue* a, const RValue* b);
// out (uninitialised storage) := bool a < b, or undefined when a NaN takes
// part; leftFirst converts a before b.
int JS_LessThan(RValue* out, const RValue* a, const RValue* b, bool leftFirst);
