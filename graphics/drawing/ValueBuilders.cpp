/*
 * Builds script values from native numbers and texts, and decodes single surface pixels. The array
 * builders get a fresh array from Array_NewResult, size it and then fill its slots in place.
 * RValue_FromPixel picks a reader by format and sends the float formats through the same
 * number-array builder.
 */
#include "graphics/drawing/ValueBuilders.h"

#include "library/builtins/Array_Build.h"
#include "runtime/buffers/Buffer_Encoding.h"

#include <algorithm>
#include <cstring>

namespace
{

// Copies the bytes because a pixel address need not be aligned for T; reading through a cast
// pointer would break the alignment and aliasing rules.
template <typename T>
T Read(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Four 4-bit fields a (top) .. d (bottom), each widened to 0 .. 255, as
// a << 24 | d << 16 | c << 8 | b.
double FromFourBitFields(uint16_t packed)
{
    // Dividing by 15 makes the largest field exactly 255. The fields are unsigned so that the
    // shift by 24 cannot overflow: 0xF00F gives 0xFFFF0000.
    auto field = [packed](int shift) {
        return static_cast<uint32_t>(std::min(((packed >> shift) & 0xF) / 15.0 * 255.0, 255.0));
    };
    return static_cast<double>(field(12) << 24 | field(0) << 16 | field(4) << 8 | field(8));
}

// The first count half-floats of the pixel, then zeros.
void HalfFloats(RValue* result, const uint8_t* pixel, int count)
{
    // Zeroed first, as count may be below four: a single 0.5 gives the array 0.5, 0, 0, 0.
    double values[4] = {};
    for (int i = 0; i < count; ++i)
        values[i] = Buffer_HalfToFloat(Read<uint16_t>(pixel + 2 * i));
    RValue_CreateRealArray(result, values);
}

void Floats(RValue* result, const uint8_t* pixel, int count)
{
    double values[4] = {};
    for (int i = 0; i < count; ++i)
        values[i] = Read<float>(pixel + 4 * i);
    RValue_CreateRealArray(result, values);
}

} // namespace

void RValue_ArrayPush(RValue* array, const RValue* value)
{
    if (RValue_GetKind(array) == VALUE_ARRAY && array->pArray != nullptr)
        array->pArray->Push(value);
}

int32_t RValue_ArrayLength(const RValue* value)
{
    if (RValue_GetKind(value) != VALUE_ARRAY || value->pArray == nullptr)
        return -1;
    return value->pArray->Length();
}

void RValue_CreateRealArray(RValue* result, std::span<const double> values)
{
    RefDynamicArrayOfRValue* array = Array_NewResult(*result);
    // The slots must exist before ElementAt can fill them.
    Array_Resize(array, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        RValue_FromReal(array->ElementAt(static_cast<int32_t>(i)), values[i]);
}

void RValue_CreateRealArray(RValue* result, std::initializer_list<double> values)
{
    RValue_CreateRealArray(result, std::span<const double>(values.begin(), values.size()));
}

void RValue_CreateMixedArray(RValue* result, std::initializer_list<MixedArrayElement> elements)
{
    RefDynamicArrayOfRValue* array = Array_NewResult(*result);
    Array_Resize(array, static_cast<int32_t>(elements.size()));
    int32_t i = 0;
    for (const MixedArrayElement& element : elements)
    {
        RValue* slot = array->ElementAt(i++);
        if (element.text != nullptr)
            RValue_InitString(slot, element.text);
        else
            RValue_FromReal(slot, element.number);
    }
}

int32_t RValue_FromPixel(RValue* result, const uint8_t* pixel, int32_t format)
{
    // Releases the old value and puts a number in its place before any early return, so a null
    // pixel or unknown format still leaves a valid result.
    RValue_Destroy(result);
    RValue_FromReal(result, 0.0);
    if (pixel == nullptr)
        return 0;
    switch (format)
    {
    // A double holds every unsigned 32-bit value exactly, so no bits of the pixel are lost.
    case 6: RValue_FromReal(result, Read<uint32_t>(pixel)); return 1;
    // One channel is read here and in format 10, yet the script still gets four elements.
    case 9: HalfFloats(result, pixel, 1); return 1;
    case 10: Floats(result, pixel, 1); return 1;
    case 11: RValue_FromReal(result, FromFourBitFields(Read<uint16_t>(pixel))); return 1;
    case 12: RValue_FromReal(result, pixel[0]); return 1;
    case 13: RValue_FromReal(result, Read<uint16_t>(pixel)); return 1;
    case 14: HalfFloats(result, pixel, 4); return 1;
    case 15: Floats(result, pixel, 4); return 1;
    default: return -1;
    }
}
