// The ds_queue builtins, in registration order.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

extern const DsBuiltinRow g_DsQueueBuiltins[];
extern const int32_t g_DsQueueBuiltinCount;
