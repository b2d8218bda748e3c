// Reading and writing elements of array values, with growth, copy-on-write,
// immutable arrays, accessor elements and the record of the last bad index.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// The index that means the whole value rather than an element.
constexpr int32_t ARRAY_INDEX_WHOLE_VALUE = INT32_MIN;

// The last failed array index, read by the variable-access error reporter.
struct ArrayIndexError
{
    bool set;
    int32_t index;
    int32_t secondIndex; // always 0
    int32_t length;      // 0 when the value was no array
    int32_t last;        // always -1
};
extern ArrayIndexError g_ArrayIndexError;

// Element i of an array value, or null after reporting a bad index; any
// other value is reported and its own address returned.
RValue* RValue_ArrayElementRead(RValue* value, int32_t index);
// Element i, or null for anything but a valid index into a non-null array.
RValue* RValue_ArrayElement(RValue* value, int32_t index);
// The general indexed access; false after a bad index (recorded, out 0).
bool RValue_ArrayIndex(RValue* out, RValue* value, ZqObjectBase* self, int32_t index, bool forWrite, bool grow);
// The slot to assign for value[i] = ...; null for a negative index.
RValue* RValue_ArraySlotForWrite(RValue* value, int32_t index);
// target[index] = source.
void RValue_ArraySetValue(RValue* target, const RValue* source, ZqObjectBase* self, int32_t index);
// Assigns an element of an existing array in place, without copy-on-write.
void RValue_ArraySetInPlace(RValue* arrayValue, const RValue* source, ZqObjectBase* self, int32_t index);
