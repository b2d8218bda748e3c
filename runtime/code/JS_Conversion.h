// Conversions of the script-object runtime. The fallible ones return 0 on
// success, 1 after a failure was reported, 2 when a script exception is
// pending. Results are written into out as uninitialised storage.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Hints of the conversion to primitive.
enum JSHint : int
{
    JS_HINT_NONE = 0,
    JS_HINT_STRING = 1,
};

// The code point at the cursor, which moves past it (1 to 4 bytes, never
// past the terminator).
uint32_t Utf8_DecodeNext(const char** cursor);

int F_JS_ToPrimitive(RValue* out, const RValue* value, int hint);
int JS_DefaultValue(ZqObjectBase* object, RValue* out, int hint);
// Numbers, or an int64 for hexadecimal text beyond int32 or with preferInt64.
int JS_ToNumber(RValue* out, const RValue* value, bool preferInt64);
int JS_ToInt32(RValue* out, const RValue* value);
int JS_ToUint32(RValue* out, const RValue* value);
int JS_ToString(RValue* out, const RValue* value);
bool JS_ToBoolean(const RValue* value);

// Primitive kinds that the conversions copy as they are.
bool JS_IsPrimitiveKind(uint32_t kind);
// The payload of a numeric-family value (number, int32, int64, ref, bool)
// read as a double.
double JS_NumericPayload(const RValue* value);
