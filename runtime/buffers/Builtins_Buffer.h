// The script-visible buffer builtins, in registration order.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

extern const DsBuiltinRow g_BufferBuiltins[];
extern const int32_t g_BufferBuiltinCount;
// The installed vertex-buffer rows are registered before this row.
extern const int32_t g_BufferVertexRowsAt;
