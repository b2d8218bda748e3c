/*
 * Clamps offset and count arguments to a walk that stays within the length. Walk_FromArgs supplies
 * defaults, Walk_Normalise fixes the start, and Walk_FromStart derives direction and count.
 */
#include "library/builtins/Walk_Range.h"

#include "runtime/code/ArgGetters.h"

#include <algorithm>
#include <cmath>

WalkRange Walk_FromStart(int32_t length, int32_t start, double count)
{
    WalkRange walk{start, 1, 0};
    double room = static_cast<double>(length) - start;
    // Written as a negation so that NaN comes here too and ends as a count of 0.
    if (!(count >= 0.0))
    {
        walk.step = -1;
        room = static_cast<double>(start) + 1.0;
        count = std::isnan(count) ? 0.0 : -count;
    }
    // Clamping in double first keeps huge or infinite counts within int32_t.
    walk.count = static_cast<int32_t>(std::max(0.0, std::min(count, room)));
    return walk;
}

WalkRange Walk_Normalise(int32_t length, double offset, double count)
{
    double f = 0.0;
    if (offset >= 0.0)
        f = std::min(offset, static_cast<double>(length));
    else if (offset < 0.0)
        f = std::max(offset + length, 0.0);
    WalkRange walk = Walk_FromStart(length, static_cast<int32_t>(f), count);
    // Position length holds no element, so it is dropped and uses up one count: length 5, offset
    // 5, count -2 visits only position 4.
    if (walk.step < 0 && walk.start == length && walk.count > 0)
    {
        --walk.start;
        --walk.count;
    }
    return walk;
}

WalkRange Walk_FromArgs(int32_t length, const RValue* args, int argc, int offsetArg)
{
    const double offset = argc > offsetArg ? Arg_GetReal(args, offsetArg) : 0.0;
    const double count = argc > offsetArg + 1 ? Arg_GetReal(args, offsetArg + 1) : static_cast<double>(length);
    return Walk_Normalise(length, offset, count);
}
