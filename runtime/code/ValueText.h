// The text form of a value, appended to a growing text buffer that the
// caller holds as (write position, buffer start, capacity). The buffer is
// memory-managed and kept zero-terminated.
#pragma once

#include "runtime/code/RValue.h"

void RValue_AppendToString(char** position, char** start, int32_t* capacity, const RValue* value);
