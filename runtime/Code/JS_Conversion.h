// Conversions of the script-object runtime. Results: 0 success, 1 failure
// reported, 2 exception pending.
#pragma once

#include "runtime/Code/RValue.h"

int JS_ToNumber(RValue* out, const RValue* value, bool preferInt64);
