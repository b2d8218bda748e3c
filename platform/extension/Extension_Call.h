// Calls of extension functions by id (the interpreter's call operands
// above 500000, less 500000).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Calls extension function id with the arguments through its library
// function; false when the id names no bound library function.
bool Extension_Call(ZqObjectBase* self, ZqObjectBase* other, int32_t id, int32_t argc, RValue* args, RValue* result);
