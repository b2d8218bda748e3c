// The ds_priority builtins, in registration order.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

extern const DsBuiltinRow g_DsPriorityBuiltins[];
extern const int32_t g_DsPriorityBuiltinCount;
