// Widens one typed operand of the interpreter's stack into a value.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Type codes: 0 double, 1 float, 2 int32, 3 int64, 4 bool (as int32),
// 5 a whole value, 6 a string record pointer (no reference taken),
// 9 undefined. Returns the source position after the operand; other codes
// write nothing and consume nothing.
const uint8_t* VM_ReadTypedOperand(RValue* destination, int32_t type, const uint8_t* source);
