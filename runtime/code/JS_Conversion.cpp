/*
 * Converts script values to primitives, numbers, strings and booleans by switching on their kind.
 * Objects go through F_JS_ToPrimitive to JS_DefaultValue, which calls their valueOf and toString
 * methods, and the primitive then runs through the same number or string conversion again. The
 * 32-bit conversions build on JS_ToNumber and wrap its result. An outcome other than 0 is passed
 * up to the caller, with out still filled in so that it can be destroyed.
 */
#include "runtime/code/JS_Conversion.h"

#include "base/console/ReportError.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/NumberFormat.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/objects/CInstance.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Clears the flags first, since out may be uninitialised storage.
void SetNumber(RValue* out, double d)
{
    out->flags = 0;
    RValue_FromReal(out, d);
}

void SetText(RValue* out, const char* text)
{
    out->flags = 0;
    RValue_InitString(out, text);
}

bool IsWhiteSpace(uint32_t c)
{
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0xA0)
        return true;
    // Ordinary Latin text leaves here without going through the list of rarer spaces.
    if (c < 0x1680)
        return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

const char* SkipWhiteSpace(const char* p)
{
    for (;;)
    {
        // Decoding moves its cursor, so it works on a copy; p advances only once the character is
        // known to be white space.
        const char* next = p;
        if (*p == '\0' || !IsWhiteSpace(Utf8_DecodeNext(&next)))
            return p;
        p = next;
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The whole text has to be one number, with white space allowed around it: " 12 " gives 12, "12px"
// gives NaN, and empty or blank text gives 0.
void StringToNumber(RValue* out, const char* text, bool preferInt64)
{
    const char* p = SkipWhiteSpace(text);
    if (*p == '\0')
    {
        SetNumber(out, 0.0);
        return;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        p += 2;
        // A bare "0x" without a digit is not a number.
        if (HexDigit(*p) < 0)
        {
            SetNumber(out, kNaN);
            return;
        }
        uint64_t value = 0;
        for (; HexDigit(*p) >= 0; ++p)
            value = value * 16 + static_cast<uint64_t>(HexDigit(*p));
        if (*SkipWhiteSpace(p) != '\0')
        {
            SetNumber(out, kNaN);
            return;
        }
        const auto signedValue = static_cast<int64_t>(value);
        // Without preferInt64 the kind depends on the size: "0xFF" becomes the real 255, while
        // "0xFFFFFFFF" is 4294967295, beyond int32, and becomes an int64.
        if (preferInt64 || signedValue < INT32_MIN || signedValue > INT32_MAX)
        {
            out->flags = 0;
            out->v64 = signedValue;
            out->kind = VALUE_INT64;
        }
        else
        {
            SetNumber(out, static_cast<double>(signedValue));
        }
        return;
    }
    // NaN together with end == p stands for "nothing parsed", which holds if no branch below
    // accepts the text.
    double d = kNaN;
    const char* end = p;
    if (StartsWith(p, "+Infinity") || StartsWith(p, "Infinity"))
    {
        d = kInfinity;
        end = p + (*p == '+' ? 9 : 8);
    }
    else if (StartsWith(p, "-Infinity"))
    {
        d = -kInfinity;
        end = p + 9;
    }
    else
    {
        // Only a sign, "." or a digit starts a number; after a sign, hex and
        // the C library's own words are no numbers here.
        const char* body = (*p == '+' || *p == '-') ? p + 1 : p;
        const bool hex = body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
        if ((*body == '.' || (*body >= '0' && *body <= '9')) && !hex)
        {
            char* parsed = nullptr;
            d = std::strtod(p, &parsed);
            end = parsed;
        }
    }
    // Catches text that no branch accepted, a lone "." from which strtod reads nothing, and
    // anything but white space after the number.
    if (end == p || *SkipWhiteSpace(end) != '\0')
        d = kNaN;
    SetNumber(out, d);
}

// Reads one conversion method; 0 with a primitive in out, 1 to go on, 2
// for a pending exception.
int TryConversionMethod(ZqObjectBase* object, RValue* out, const char* name)
{
    ScopedValue method;
    JS_GetPropertyValue(object, &method.value, name);
    // A missing or uncallable member is no failure; the caller tries the next name.
    if (!JS_IsCallable(&method.value))
        return 1;
    ScopedValue result;
    if (Method_Call(object, &result.value, &method.value, 0, nullptr) == 2)
        return 2;
    // An object result sends the caller on to the next method. An unset result does not: it ends
    // the search like a primitive.
    if (!JS_IsPrimitiveKind(RValue_GetKind(&result.value)) && RValue_GetKind(&result.value) != VALUE_UNSET)
        return 1;
    result.MoveTo(out);
    return 0;
}

// The 32-bit conversions: -1 with wrapped := the truncated number modulo
// 2^32 (0 to 2^32 - 1) when it is finite and not zero; otherwise out := 0
// and the to-number outcome.
int WrappedNumber(RValue* out, const RValue* value, double* wrapped)
{
    ScopedValue number;
    // Even with preferInt64 false, hexadecimal text can yield an int64, so the result is read
    // through JS_NumericPayload and not as a real.
    const int outcome = JS_ToNumber(&number.value, value, false);
    const double d = JS_NumericPayload(&number.value);
    if (outcome != 0 || !std::isfinite(d) || d == 0.0)
    {
        SetNumber(out, 0.0);
        return outcome;
    }
    // fmod keeps the sign of the number, so negatives are shifted up once: -1 becomes 4294967295,
    // and 4294967297 becomes 1.
    const double whole = std::fmod(std::trunc(d), 4294967296.0);
    // Adding +0 turns the -0 of small negative fractions into 0.
    *wrapped = whole < 0 ? whole + 4294967296.0 : whole + 0.0;
    return -1;
}
} // namespace

uint32_t Utf8_DecodeNext(const char** cursor)
{
    const auto* p = reinterpret_cast<const unsigned char*>(*cursor);
    const uint32_t lead = p[0];
    // At the terminator the cursor stays put, so a loop that calls again cannot run past the end.
    if (lead < 0x80)
    {
        *cursor += lead != 0 ? 1 : 0;
        return lead;
    }
    int length = 2;
    uint32_t c = lead & 0x1F;
    // The lead byte gives the length: bit 0x10 means four bytes, otherwise bit 0x20 means three,
    // otherwise two. For E2 82 AC the length is 3 and c starts at 2, then becomes 130 and 8364
    // (U+20AC).
    if ((lead & 0x10) != 0)
    {
        length = 4;
        c = lead & 0x07;
    }
    else if ((lead & 0x20) != 0)
    {
        length = 3;
        c = lead & 0x0F;
    }
    int read = 1;
    // Stops at a terminator inside a cut-off sequence, and the cursor then moves only over the
    // bytes read.
    for (; read < length && p[read] != 0; ++read)
        c = (c << 6) | (p[read] & 0x3F);
    *cursor += read;
    return c;
}

// Unset is not among these kinds, which is why TryConversionMethod tests for it separately.
bool JS_IsPrimitiveKind(uint32_t kind)
{
    switch (kind)
    {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_REF:
        return true;
    default:
        return false;
    }
}

// The caller must pass a numeric kind. The default branch serves reals and bools, which both keep
// their payload in real; for a string or object it would read unrelated bits.
double JS_NumericPayload(const RValue* value)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_INT32:
    case VALUE_REF:
        return value->v32;
    case VALUE_INT64:
        return static_cast<double>(value->v64);
    default:
        return value->real;
    }
}

int F_JS_ToPrimitive(RValue* out, const RValue* value, int hint)
{
    const uint32_t kind = RValue_GetKind(value);
    if (JS_IsPrimitiveKind(kind))
    {
        RValue_CopyConstruct(out, value);
        return 0;
    }
    // A null object pointer falls through to the error below, like an unknown kind.
    if (kind == VALUE_OBJECT && value->pObj != nullptr)
        return JS_DefaultValue(value->pObj, out, hint);
    out->flags = 0;
    RValue_InitUnset(out);
    ReportError("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(kind));
    return 1;
}

// JS_HINT_STRING tries toString first and JS_HINT_NONE tries valueOf first. The second method is
// called only if the first is missing or returns an object.
int JS_DefaultValue(ZqObjectBase* object, RValue* out, int hint)
{
    const bool stringFirst =
        hint == JS_HINT_STRING || (hint != 0 && hint != 7 && hint != 10 && JS_HasClass(object, "Date"));
    const char* order[2] = {"valueOf", "toString"};
    if (stringFirst)
    {
        order[0] = "toString";
        order[1] = "valueOf";
    }
    ScopedValue result;
    for (const char* name : order)
    {
        const int outcome = TryConversionMethod(object, &result.value, name);
        if (outcome == 1)
            continue;
        // Outcome 0 hands over the primitive; a pending exception ends the search at once and
        // leaves out unset.
        if (outcome == 0)
            result.MoveTo(out);
        else
        {
            out->flags = 0;
            RValue_InitUnset(out);
        }
        return outcome;
    }
    out->flags = 0;
    RValue_InitUnset(out);
    return 1;
}

// Every numeric kind comes out as a real. preferInt64 matters only for hexadecimal text, including
// text that an object converts to.
int JS_ToNumber(RValue* out, const RValue* value, bool preferInt64)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_REF:
    case VALUE_INT64:
        SetNumber(out, JS_NumericPayload(value));
        return 0;
    case VALUE_NULL:
    case VALUE_UNDEFINED:
        SetNumber(out, 0.0);
        return 0;
    case VALUE_STRING:
        StringToNumber(out, RValue_GetStringText(value), preferInt64);
        return 0;
    case VALUE_OBJECT:
    {
        // Instances convert to their id without any script method being called.
        if (value->pObj != nullptr && value->pObj->m_objectKind == OBJECT_KIND_INSTANCE)
        {
            SetNumber(out, static_cast<CInstance*>(value->pObj)->m_id);
            return 0;
        }
        ScopedValue primitive;
        const int outcome = F_JS_ToPrimitive(&primitive.value, value, JS_HINT_NONE);
        if (outcome != 0)
        {
            SetNumber(out, kNaN);
            return outcome;
        }
        // Recurses once at most, as the value is no longer an object: a valueOf that returns "12"
        // goes through the text branch and gives 12. An unset result ends in the default branch as
        // NaN.
        return JS_ToNumber(out, &primitive.value, preferInt64);
    }
    default:
        SetNumber(out, kNaN);
        return 0;
    }
}

int JS_ToInt32(RValue* out, const RValue* value)
{
    double wrapped = 0.0;
    if (const int outcome = WrappedNumber(out, value, &wrapped); outcome >= 0)
        return outcome;
    // The upper half of the range stands for the negatives: 2147483647 stays, 2147483648 becomes
    // -2147483648 and 4294967295 becomes -1.
    SetNumber(out, wrapped >= 2147483648.0 ? wrapped - 4294967296.0 : wrapped);
    return 0;
}

int JS_ToUint32(RValue* out, const RValue* value)
{
    double wrapped = 0.0;
    // An outcome of 0 or more means that WrappedNumber has already written 0 to out; only -1
    // leaves the result in wrapped.
    if (const int outcome = WrappedNumber(out, value, &wrapped); outcome >= 0)
        return outcome;
    SetNumber(out, wrapped);
    return 0;
}

int JS_ToString(RValue* out, const RValue* value)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_REF:
    {
        // NaN, the infinities and zero are handled before the formatter. The zero test also
        // matches -0, which therefore prints as "0".
        const double d = JS_NumericPayload(value);
        char buffer[256];
        if (std::isnan(d))
            SetText(out, "NaN");
        else if (std::isinf(d))
            SetText(out, d < 0 ? "-Infinity" : "Infinity");
        else if (d == 0.0)
            SetText(out, "0");
        else
            SetText(out, Number_Format(buffer, d, 0, sizeof buffer) != nullptr ? buffer : "NaN");
        return 0;
    }
    case VALUE_STRING:
        RValue_CopyConstruct(out, value);
        return 0;
    case VALUE_UNDEFINED:
        SetText(out, "undefined");
        return 0;
    case VALUE_NULL:
        SetText(out, "null");
        return 0;
    case VALUE_BOOL:
        SetText(out, value->real != 0.0 ? "true" : "false");
        return 0;
    case VALUE_OBJECT:
    {
        ScopedValue primitive;
        const int outcome = F_JS_ToPrimitive(&primitive.value, value, JS_HINT_STRING);
        if (outcome != 0)
        {
            out->flags = 0;
            RValue_InitUnset(out);
            return outcome;
        }
        // The value is a primitive or unset by now, so this recursion goes one level deep; unset
        // gives "[[unknown]]".
        return JS_ToString(out, &primitive.value);
    }
    default:
        SetText(out, "[[unknown]]");
        return 0;
    }
}

// Runs no script methods, so it cannot raise a script exception. An object is true whatever it
// would convert to, and text is false only when empty, so "0" is true.
bool JS_ToBoolean(const RValue* value)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_REF:
    {
        const double d = JS_NumericPayload(value);
        return d != 0.0 && !std::isnan(d);
    }
    case VALUE_OBJECT:
        return true;
    case VALUE_STRING:
        return RValue_GetStringText(value)[0] != '\0';
    case VALUE_BOOL:
        return value->real != 0.0;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        return false;
    default:
        ReportError("unhandled type (%d) for JS_ToBoolean", static_cast<int>(RValue_GetKind(value)));
        return false;
    }
}
