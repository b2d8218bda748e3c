// Builders of builtin results: pushing onto and measuring script arrays,
// new arrays of numbers or of numbers and texts, and one surface pixel as a
// script value.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <initializer_list>
#include <span>

// Appends a copy of value when array is an array value with an array
// object; strings, arrays and structs are shared with one more reference.
void RValue_ArrayPush(RValue* array, const RValue* value);
// The element count of an array value with an array object, else -1.
int32_t RValue_ArrayLength(const RValue* value);

// result := a new array (count 1, owned by the current self) of the numbers.
void RValue_CreateRealArray(RValue* result, std::span<const double> values);
void RValue_CreateRealArray(RValue* result, std::initializer_list<double> values);

// One element of a mixed array: the text as a string when it is not null,
// else the number.
struct MixedArrayElement
{
    double number;
    const char* text;
};
void RValue_CreateMixedArray(RValue* result, std::initializer_list<MixedArrayElement> elements);

// result := one pixel of the surface format as a script value: a number for
// the 8-bit and 4-bit formats, an array of four numbers for the float ones.
// The result is the number 0 first; 0 for no pixel, -1 for a format that
// cannot be read (result left 0), 1 on success.
int32_t RValue_FromPixel(RValue* result, const uint8_t* pixel, int32_t format);
