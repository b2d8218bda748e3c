// The ds_stack builtins, in registration order.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

extern const DsBuiltinRow g_DsStackBuiltins[];
extern const int32_t g_DsStackBuiltinCount;
