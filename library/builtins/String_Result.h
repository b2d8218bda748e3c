// Setting a builtin's result to a new string value from built bytes.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/TextBuilder.h"

#include <cstdint>

// result := a new string of the length bytes at text.
void String_SetResult(RValue& result, const char* text, int32_t length);
// result := the builder's text; the builder is left empty.
void String_SetResultFromBuilder(RValue& result, TextBuilder* builder);
