// The ds_grid builtins, in registration order.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

extern const DsBuiltinRow g_DsGridBuiltins[];
extern const int32_t g_DsGridBuiltinCount;
