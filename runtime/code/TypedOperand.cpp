/*
 * Decodes one operand from raw stack bytes by type code. Each supported case but the last sets the
 * destination and returns the source moved past the bytes it read.
 */
#include "runtime/code/TypedOperand.h"

#include <cstring>

namespace
{
template <typename T>
T Load(const uint8_t* source)
{
    T value;
    // Copying the bytes avoids a misaligned or wrongly typed read, since the source need not be
    // aligned for T.
    memcpy(&value, source, sizeof(T));
    return value;
}
} // namespace

const uint8_t* VM_ReadTypedOperand(RValue* destination, int32_t type, const uint8_t* source)
{
    switch (type)
    {
    case 0:
        RValue_FromReal(destination, Load<double>(source));
        return source + 8;
    case 1:
        RValue_FromReal(destination, Load<float>(source));
        return source + 4;
    case 2:
        RValue_FromReal(destination, Load<int32_t>(source));
        return source + 4;
    case 3:
        // An int64 becomes a double here, so magnitudes above 2^53 can lose their low digits.
        RValue_FromReal(destination, static_cast<double>(Load<int64_t>(source)));
        return source + 8;
    case 4:
        RValue_FromBool(destination, Load<int32_t>(source) != 0);
        return source + 4;
    case 5:
        memcpy(destination, source, sizeof(RValue));
        return source + sizeof(RValue);
    case 6:
        destination->pRefString = Load<RefString*>(source);
        destination->kind = VALUE_STRING;
        return source + 8;
    case 9:
        destination->v64 = 0;
        destination->kind = VALUE_UNDEFINED;
        return source;
    default:
        return source;
    }
}
