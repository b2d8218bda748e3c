/*
 * Converts between script values and the bytes that buffers store. Encoding picks a fixed-width
 * C++ type per kind and puts its bytes in the caller's BufferEncoded, or points at the text for
 * the two string kinds; decoding reads the same widths back into an RValue. Strings are not
 * decoded by kind, since their length is not known from it: the caller passes a length to
 * Buffer_SetStringValue. The half-float pair works on the bit patterns of 32-bit floats.
 */
#include "runtime/buffers/Buffer_Encoding.h"

#include "base/memory/MemoryManager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ValueConversion.h"

#include <cstring>

namespace
{
// Indexed by kind number. A nonzero entry has to match the width of the type that Put and Get use
// for that kind.
constexpr int32_t kKindBytes[14] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0};

// The type of v decides the count, so the casts at the call sites choose how many bytes are
// stored.
template <typename T>
void Put(BufferEncoded* out, T v)
{
    std::memcpy(out->bytes, &v, sizeof v);
    out->count = sizeof v;
}

// Copying through memcpy lets bytes start at an unaligned address.
template <typename T>
T Get(const uint8_t* bytes)
{
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Overwrites the value without releasing what it held; Buffer_DecodeValue destroys it beforehand.
void SetInt32(RValue* out, int32_t i)
{
    out->v64 = 0;
    out->v32 = i;
    out->flags = 0;
    out->kind = VALUE_INT32;
}

void SetInt64(RValue* out, int64_t i)
{
    out->v64 = i;
    out->flags = 0;
    out->kind = VALUE_INT64;
}
} // namespace

int32_t Buffer_SizeOfKind(int32_t kind) { return kind >= 0 && kind < 14 ? kKindBytes[kind] : 0; }

bool Buffer_IsValidKind(int32_t kind) { return kind >= BUFFER_U8 && kind <= BUFFER_TEXT; }

bool Buffer_EncodeValue(int32_t kind, const RValue* value, BufferEncodeFor use, BufferEncoded* out)
{
    // data points into out itself, so a plain copy of the struct would still refer to the first
    // one's bytes.
    out->data = out->bytes;
    const bool fill = use == BufferEncodeFor::Fill;
    switch (kind)
    {
    case BUFFER_U8:
    case BUFFER_S8:
        // Signed and unsigned bytes share one path because the low 8 bits are the same: -1 is
        // stored as 255, and 300 as 44.
        Put(out, static_cast<uint8_t>(Arg_GetInt32(value, 0)));
        return true;
    case BUFFER_U16:
        Put(out, static_cast<uint16_t>(fill ? static_cast<uint32_t>(Arg_GetInt32(value, 0)) : Arg_GetUInt32(value, 0)));
        return true;
    case BUFFER_S16:
        Put(out, static_cast<uint16_t>(Arg_GetInt32(value, 0)));
        return true;
    case BUFFER_U32:
        Put(out, fill ? static_cast<uint32_t>(Arg_GetInt32(value, 0)) : Arg_GetUInt32(value, 0));
        return true;
    case BUFFER_S32:
        Put(out, Arg_GetInt32(value, 0));
        return true;
    case BUFFER_F16:
        Put(out, Buffer_FloatToHalf(Arg_GetReal(value, 0)));
        return true;
    case BUFFER_F32:
        Put(out, Arg_GetFloat(value, 0));
        return true;
    case BUFFER_F64:
        Put(out, Arg_GetReal(value, 0));
        return true;
    case BUFFER_BOOL:
        Put(out, static_cast<uint8_t>(Arg_GetBool(value, 0) ? 1 : 0));
        return true;
    case BUFFER_U64:
        Put(out, RValue_ToInt64(value));
        return true;
    case BUFFER_STRING:
    case BUFFER_TEXT:
    {
        // The text is not copied, so out->data is usable only while that text lives.
        const char* text = Arg_GetString(value, 0);
        if (text == nullptr)
            return false;
        out->data = reinterpret_cast<const uint8_t*>(text);
        // For "ab" the count is 3 as BUFFER_STRING and 2 as BUFFER_TEXT.
        out->count = static_cast<int32_t>(std::strlen(text)) + (kind == BUFFER_STRING ? 1 : 0);
        return true;
    }
    default:
        return false;
    }
}

void Buffer_DecodeValue(int32_t kind, const uint8_t* bytes, RValue* out)
{
    RValue_Destroy(out);
    switch (kind)
    {
    case BUFFER_U8:
    case BUFFER_BOOL:
        SetInt32(out, bytes[0]);
        break;
    case BUFFER_S8:
        SetInt32(out, static_cast<int8_t>(bytes[0]));
        break;
    case BUFFER_U16:
        SetInt32(out, Get<uint16_t>(bytes));
        break;
    case BUFFER_S16:
        SetInt32(out, Get<int16_t>(bytes));
        break;
    case BUFFER_U32:
        // Widened to 64 bits because values from 2147483648 up do not fit an int32.
        SetInt64(out, Get<uint32_t>(bytes));
        break;
    case BUFFER_S32:
        SetInt32(out, Get<int32_t>(bytes));
        break;
    case BUFFER_F16:
        RValue_FromReal(out, Buffer_HalfToFloat(Get<uint16_t>(bytes)));
        break;
    case BUFFER_F32:
        RValue_FromReal(out, Get<float>(bytes));
        break;
    case BUFFER_F64:
        RValue_FromReal(out, Get<double>(bytes));
        break;
    case BUFFER_U64:
        // Read as signed, so stored values from 2^63 up come back negative.
        SetInt64(out, Get<int64_t>(bytes));
        break;
    // The string kinds end here too and give the number 0.
    default:
        RValue_FromReal(out, 0.0);
        break;
    }
}

// Copies exactly length bytes, inner zero bytes included, and adds a terminator. The old value is
// released first, so text must not belong to out.
void Buffer_SetStringValue(RValue* out, const uint8_t* text, int32_t length)
{
    RValue_Destroy(out);
    auto* copy = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(length) + 1, __FILE__, __LINE__, false));
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    out->v64 = 0;
    out->pRefString = RefString_Adopt(copy, length);
    out->flags = 0;
    out->kind = VALUE_STRING;
}

uint16_t Buffer_FloatToHalf(double x)
{
    const auto f = static_cast<float>(x);
    uint32_t u;
    std::memcpy(&u, &f, 4);
    const auto sign = static_cast<uint16_t>((u >> 16) & 0x8000u);
    const uint32_t exponent = (u >> 23) & 0xFFu;
    const uint32_t mantissa = u & 0x7FFFFFu;
    // Infinity keeps its sign; a NaN becomes one fixed quiet pattern and loses its payload.
    if (exponent == 0xFF)
        return static_cast<uint16_t>(sign | (mantissa != 0 ? 0x7E00u : 0x7C00u));
    if (exponent > 112) // a normal half, or too large
    {
        // Rounding adds the bit below the kept ones; a carry may reach the exponent.
        const uint32_t rounded = (((exponent - 112) << 23) | mantissa) + 0x1000u;
        const uint32_t half = rounded >> 13;
        return static_cast<uint16_t>(sign | (half >= 0x7C00u ? 0x7C00u : half));
    }
    // Below the normal range the mantissa, with its hidden bit made explicit, is shifted into
    // place. 2^-24 has exponent 103, so shift is 23 and the result is 1; exponents of 102 or less
    // give a signed zero.
    const uint32_t shift = 126 - exponent;
    if (shift >= 24)
        return sign;
    const uint32_t full = mantissa | 0x800000u;
    return static_cast<uint16_t>(sign | ((full + (1u << (shift - 1))) >> shift));
}

float Buffer_HalfToFloat(uint16_t h)
{
    const uint32_t sign = static_cast<uint32_t>(h & 0x8000u) << 16;
    uint32_t exponent = (h >> 10) & 0x1Fu;
    uint32_t mantissa = h & 0x3FFu;
    uint32_t u;
    if (exponent == 0x1F)
        u = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        u = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        u = sign;
    else
    {
        // A subnormal half is normal as a float, so the mantissa moves up until its top bit
        // becomes the hidden one. For 0x0001 that takes ten shifts, leaving exponent 103, which is
        // 2^-24.
        exponent = 113;
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        u = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
