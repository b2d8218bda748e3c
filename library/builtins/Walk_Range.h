// The walk over part of an array (or a text) that the offset and length
// arguments of the array and string builtins describe: a start, a step of
// +1 or -1 and a number of positions.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

struct WalkRange
{
    int32_t start;
    int32_t step;
    int32_t count;

    int32_t At(int32_t k) const { return start + step * k; }
    // The lowest position the walk visits.
    int32_t Low() const { return step > 0 ? start : start - count + 1; }
};

// Offset (default 0) and length (default the whole) over length positions;
// a negative offset counts from the end, a negative length walks backwards.
// A backward walk that would start at length starts one before it.
WalkRange Walk_Normalise(int32_t length, double offset, double count);
// The same from the optional arguments at offsetArg and offsetArg + 1.
WalkRange Walk_FromArgs(int32_t length, const RValue* args, int argc, int offsetArg);
// Direction and count from a start that is already a position 0..length.
WalkRange Walk_FromStart(int32_t length, int32_t start, double count);
