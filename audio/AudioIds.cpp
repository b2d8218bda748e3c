/*
 * Turns numbers and script arguments into 32-bit ids, giving -1 for a real or int64 that does not
 * fit.
 */
#include "audio/AudioIds.h"

#include "runtime/code/ArgGetters.h"
#include "runtime/code/RValue.h"

namespace
{
constexpr int32_t kNoId = -1;
} // namespace

// The range test is exclusive at both ends, so -2147483648.5 still passes and truncates to
// -2147483648, while 2147483648.0 is refused.
int32_t Audio_IdFromReal(double value)
{
    // False for NaN as well.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return kNoId;
    return static_cast<int32_t>(value);
}

void Audio_SetIntResult(RValue& result, int32_t value)
{
    result.v64 = 0;
    result.v32 = value;
    result.kind = VALUE_INT32;
}

int32_t Audio_IdArg(const RValue* args, int i)
{
    const RValue* value = &args[i];
    switch (RValue_GetKind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return Audio_IdFromReal(value->real);
    case VALUE_INT64: return value->v64 < INT32_MIN || value->v64 > INT32_MAX ? kNoId : static_cast<int32_t>(value->v64);
    default: return Arg_GetInt32(args, i);
    }
}
