/*
 * Compares script values for equality and order. Strict and same-value equality look at kinds and
 * payloads without converting, while loose equality converts one side at a time and calls itself
 * again until the kinds match or no rule applies. Ordering turns both sides into primitives, then
 * compares them as text if both are strings and as numbers otherwise. Conversions may run script
 * methods, so the fallible functions return an outcome and put the answer in out.
 */
#include "runtime/code/JS_Equality.h"

#include "base/console/ReportError.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/ScopedValue.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// Kinds whose payload JS_NumericPayload can read.
bool IsNumericFamily(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_REF;
}

bool SameText(const RValue* a, const RValue* b)
{
    return std::strcmp(RValue_GetStringText(a), RValue_GetStringText(b)) == 0;
}

// NaN on either side is false; 0 equals -0.
bool NumbersEqual(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }

void SetFlag(RValue* out, bool b)
{
    out->flags = 0;
    RValue_FromReal(out, b ? 1.0 : 0.0);
}

// Equality of two values of one kind among string, undefined, null and
// object; false for every other kind.
bool ReferenceKindEquals(const RValue* a, const RValue* b)
{
    // Only the kind of a is tested, so callers must make sure that b has the same kind before its
    // text or pointer is read.
    switch (RValue_GetKind(a))
    {
    case VALUE_STRING:
        return SameText(a, b);
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        return true;
    case VALUE_OBJECT:
        return a->pObj == b->pObj;
    default:
        return false;
    }
}

bool SameKindEquals(const RValue* a, const RValue* b)
{
    switch (RValue_GetKind(a))
    {
    case VALUE_REAL:
        return NumbersEqual(a->real, b->real);
    case VALUE_BOOL:
        return a->real == b->real;
    default:
        return ReferenceKindEquals(a, b);
    }
}

// Converts one side with the conversion and compares again; the message
// names the side that failed.
template <typename Convert>
int ConvertAndCompare(RValue* out, const RValue* a, const RValue* b, bool convertLeft, Convert convert,
                      const char* leftMessage, const char* rightMessage)
{
    // Owns the converted side until the nested comparison has finished.
    ScopedValue converted;
    const int outcome = convert(&converted.value, convertLeft ? a : b);
    if (outcome != 0)
    {
        // Outcome 2 is not reported, because the pending exception already carries the error.
        if (outcome == 1)
            ReportError("%s", convertLeft ? leftMessage : rightMessage);
        SetFlag(out, false);
        return outcome;
    }
    // Keeps left and right in place, so that a later failure in the recursion still names the
    // correct side.
    return convertLeft ? JS_LooseEquals(out, &converted.value, b) : JS_LooseEquals(out, a, &converted.value);
}

int ToNumberPlain(RValue* out, const RValue* value) { return JS_ToNumber(out, value, false); }
int ToPrimitivePlain(RValue* out, const RValue* value) { return F_JS_ToPrimitive(out, value, JS_HINT_NONE); }

// Strings compare by prefix, then by the first differing code point.
bool TextLess(const char* a, const char* b)
{
    // Both cursors move one code point per round, so the first difference decides: "abc" is less
    // than "abd".
    while (*a != '\0' && *b != '\0')
    {
        const uint32_t ca = Utf8_DecodeNext(&a);
        const uint32_t cb = Utf8_DecodeNext(&b);
        if (ca != cb)
            return ca < cb;
    }
    // At least one text has ended here without a difference. a is less only if b goes on, as with
    // "ab" and "abc"; equal texts give false.
    return *a == '\0' && *b != '\0';
}
} // namespace

bool JS_StrictEquals(const RValue* a, const RValue* b)
{
    const uint32_t ka = RValue_GetKind(a);
    const uint32_t kb = RValue_GetKind(b);
    // Different kinds are unequal without any conversion, so 1 and "1" differ; two numeric kinds
    // go on to a comparison of payloads.
    if (ka != kb && !(IsNumericFamily(ka) && IsNumericFamily(kb)))
        return false;
    switch (ka)
    {
    case VALUE_REAL:
        return NumbersEqual(a->real, JS_NumericPayload(b));
    case VALUE_BOOL:
        return JS_NumericPayload(b) == a->real;
    default:
        return ReferenceKindEquals(a, b);
    }
}

bool JS_SameValue(const RValue* a, const RValue* b)
{
    const uint32_t kind = RValue_GetKind(a);
    // The kinds must match exactly here, so a real 1 and an int32 1 are not the same value,
    // although JS_StrictEquals accepts them with the real on the left.
    if (kind != RValue_GetKind(b) || kind > VALUE_REF)
        return false;
    switch (kind)
    {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_REF:
        return JS_NumericPayload(a) == JS_NumericPayload(b);
    default:
        return ReferenceKindEquals(a, b);
    }
}

// Each recursive step replaces a bool or string by a number, or an object by a primitive, so the
// chain is short. For true == "1" the bool becomes 1, then the string becomes 1, and the two reals
// are equal.
int JS_LooseEquals(RValue* out, const RValue* a, const RValue* b)
{
    const uint32_t ka = RValue_GetKind(a);
    const uint32_t kb = RValue_GetKind(b);
    if (ka == kb)
    {
        SetFlag(out, SameKindEquals(a, b));
        return 0;
    }
    if ((ka == VALUE_UNDEFINED && kb == VALUE_NULL) || (ka == VALUE_NULL && kb == VALUE_UNDEFINED))
    {
        SetFlag(out, true);
        return 0;
    }
    // Comes before the rules for strings and objects, so those never see a bool: true against an
    // object first becomes 1 against the object, and then the object is converted.
    if (ka == VALUE_BOOL || kb == VALUE_BOOL)
        return ConvertAndCompare(out, a, b, ka == VALUE_BOOL, ToNumberPlain,
                                 "Failed to convert left-hand-side of == to a number.",
                                 "Failed to convert right-hand-side of == to a number.");
    if ((ka == VALUE_REAL && kb == VALUE_STRING) || (ka == VALUE_STRING && kb == VALUE_REAL))
        return ConvertAndCompare(out, a, b, ka == VALUE_STRING, ToNumberPlain,
                                 "Failed to convert left-hand-side of == to a number.",
                                 "Failed to convert right-hand-side of == to a number.");
    const bool leftPrimitive = ka == VALUE_REAL || ka == VALUE_STRING;
    const bool rightPrimitive = kb == VALUE_REAL || kb == VALUE_STRING;
    if ((leftPrimitive && kb == VALUE_OBJECT) || (ka == VALUE_OBJECT && rightPrimitive))
        return ConvertAndCompare(out, a, b, ka == VALUE_OBJECT, ToPrimitivePlain,
                                 "Failed to convert left-hand-side of == to a primitive.",
                                 "Failed to convert right-hand-side of == to a primitive.");
    // Pairs without a rule are unequal and stay unconverted: null == 0 is false, although
    // JS_ToNumber turns null into 0.
    SetFlag(out, false);
    return 0;
}

int JS_LessThan(RValue* out, const RValue* a, const RValue* b, bool leftFirst)
{
    // Written before anything can fail, so every early return leaves a valid undefined in out.
    out->flags = 0;
    out->v64 = 0;
    out->kind = VALUE_UNDEFINED;
    ScopedValue pa;
    ScopedValue pb;
    // The order matters because conversion can run script methods with side effects. A caller that
    // works out x > y as y < x passes leftFirst as false, and x is still converted first.
    const RValue* first = leftFirst ? a : b;
    const RValue* second = leftFirst ? b : a;
    RValue* firstOut = leftFirst ? &pa.value : &pb.value;
    RValue* secondOut = leftFirst ? &pb.value : &pa.value;
    // Each target belongs to its side, so pa always receives a and pb always b, whichever is
    // converted first.
    for (const auto& [source, target] : {std::pair{first, firstOut}, std::pair{second, secondOut}})
    {
        const int outcome = F_JS_ToPrimitive(target, source, JS_HINT_NONE);
        if (outcome != 0)
        {
            if (outcome == 1)
                ReportError("Comparison failed to convert left argument to primitive value.");
            return outcome;
        }
    }
    // Text order applies only if both sides are strings: "10" is less than "9" as text, but 10
    // against "9" compares numbers and is not.
    if (RValue_GetKind(&pa.value) == VALUE_STRING && RValue_GetKind(&pb.value) == VALUE_STRING)
    {
        RValue_FromBool(out, TextLess(RValue_GetStringText(&pa.value), RValue_GetStringText(&pb.value)));
        return 0;
    }
    ScopedValue na;
    ScopedValue nb;
    int outcome = JS_ToNumber(&na.value, &pa.value, false);
    if (outcome == 0)
        outcome = JS_ToNumber(&nb.value, &pb.value, false);
    if (outcome != 0)
        return outcome;
    // Hexadecimal text may have come back as an int64, so the payload is read by kind.
    const double x = JS_NumericPayload(&na.value);
    const double y = JS_NumericPayload(&nb.value);
    // Succeeds with the undefined stored at the start, which tells a NaN apart from a plain false.
    if (std::isnan(x) || std::isnan(y))
        return 0;
    // IEEE comparison already orders the infinities and treats 0 and -0 as equal.
    RValue_FromBool(out, x < y);
    return 0;
}
