/*
 * Orders two values of possibly different kinds and turns the result into each operator's yes or
 * no. CompareRValues tries groups of kind pairs in a fixed order: floating-point pairs, texts,
 * integers, unset values, then references. A helper with a handled flag uses it to say whether its
 * return value is an answer or the search goes on. The exported operators pass Math_Epsilon and
 * test the sign of the result. Equality operators ask for no conversion or array reports, while
 * relational ones do.
 */
#include "runtime/code/ValueCompare.h"

#include "base/console/ReportError.h"
#include "runtime/code/RefString.h"
#include "runtime/code/StringParse.h"
#include "runtime/code/ValueConversion.h"

#include <cmath>
#include <cstring>

double Math_Epsilon = 0.00001;

namespace
{
// A value that has failed a text conversion compares as greater.
constexpr int kConversionFailed = 1;

int Sign(int64_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }
// Compares instead of subtracting, because a difference such as INT64_MIN - 1 would overflow.
int ByValue(int64_t l, int64_t r) { return l < r ? -1 : (l > r ? 1 : 0); }

// A difference of exactly epsilon still counts as equal. With 0.00001, a d of 0.000005 gives 0 and
// -0.5 gives -1. A NaN fails both tests and gives 1.
int FinishReal(double d, double epsilon) { return std::fabs(d) <= epsilon ? 0 : (d < 0 ? -1 : 1); }

int CompareReal(double l, double r, double epsilon)
{
    double d = l - r;
    // Infinity minus the same infinity is NaN but has to count as equal. Any other NaN becomes 2 *
    // epsilon, which a positive epsilon does not cover, so a NaN operand gives 1 on either side.
    if (std::isnan(d))
        d = (std::isinf(l) && std::isinf(r)) ? 0.0 : 2.0 * epsilon;
    return FinishReal(d, epsilon);
}

int CompareSingle(double l, double r, double epsilon)
{
    // Both operands are rounded to float before the subtraction, so integers beyond 2^24 can lose
    // their low bits: 16777216.0 against the int32 16777217 gives 0.
    const float d = static_cast<float>(l) - static_cast<float>(r);
    if (std::isnan(d))
        return 1;
    return FinishReal(d, epsilon);
}

// Number against int64: no NaN rule, a NaN difference counts as greater.
int CompareRealInt64(double l, double r, double epsilon) { return FinishReal(l - r, epsilon); }

// Byte-wise comparison of the texts as unsigned bytes; a missing text reads as empty.
int CompareText(const RValue* l, const RValue* r) { return Sign(strcmp(RValue_GetStringText(l), RValue_GetStringText(r))); }

bool IsNumber(uint32_t k) { return k == VALUE_REAL; }
bool IsRealLike(uint32_t k) { return k == VALUE_REAL || k == VALUE_BOOL; }
bool IsInt32OrRef(uint32_t k) { return k == VALUE_INT32 || k == VALUE_REF; }
// The kinds that undefined, arrays and unset values refuse to compare with.
bool IsScalarOrStruct(uint32_t k)
{
    return k == VALUE_REAL || k == VALUE_OBJECT || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL ||
           k == VALUE_REF;
}
// Strings, pointers and undefined are absent here, so an unset value paired with one of them
// raises no error and gets 1 from the last line of CompareRValues.
bool IsUnsetPartner(uint32_t k) { return IsScalarOrStruct(k) || k == VALUE_ARRAY || k == VALUE_UNSET; }

// Answers identity first; the order is by address, with the lower address as the greater one:
// 0x1000 against 0x2000 gives 1.
int CompareAddresses(const void* l, const void* r)
{
    if (l == r)
        return 0;
    return l < r ? 1 : -1;
}

// The converted text of a string operand, by the partner's kind.
struct ConvertedText
{
    // Filled for a VALUE_REAL partner only; the other partner kinds use integer.
    double real = 0.0;
    int64_t integer = 0;
    bool failed = false;
};

ConvertedText ConvertText(const RValue* text, uint32_t partnerKind, bool report)
{
    ConvertedText c;
    const char* s = RValue_GetStringText(text);
    if (partnerKind == VALUE_REAL)
        c.real = String_ToReal(s, report, &c.failed);
    else if (partnerKind == VALUE_BOOL)
        c.integer = String_ToBool(s, report, &c.failed) ? 1 : 0;
    else
    {
        c.integer = String_ToInt64(s, report, &c.failed);
        // Cuts the value to the 32 bits the partner has, so 4294967297 becomes 1 and equals an
        // int32 of 1.
        if (IsInt32OrRef(partnerKind))
            c.integer = static_cast<int32_t>(static_cast<uint32_t>(c.integer));
    }
    return c;
}

// The partner operand as the integer it is compared with a converted text.
int64_t PartnerInteger(const RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_BOOL:
        // A bool keeps its value in real, and the fraction is dropped: 0.7 compares as 0.
        return Real_TruncToInt64(v->real);
    case VALUE_INT64:
        return v->v64;
    default:
        // Reached for int32 and ref: ComparesWithText admits no further kinds, and a VALUE_REAL
        // partner has returned before this call.
        return v->v32;
    }
}

bool ComparesWithText(uint32_t k) { return k == VALUE_REAL || k == VALUE_BOOL || k == VALUE_INT32 || k == VALUE_REF || k == VALUE_INT64; }

// Pairs of a string with a number, int32, ref, int64 or bool, in either order.
int CompareStringWith(const RValue* left, const RValue* right, double epsilon, bool report, bool* handled)
{
    const bool textOnLeft = RValue_GetKind(left) == VALUE_STRING;
    const RValue* text = textOnLeft ? left : right;
    const RValue* partner = textOnLeft ? right : left;
    const uint32_t pk = RValue_GetKind(partner);
    *handled = ComparesWithText(pk);
    // A string against undefined, an array or a struct is left to the caller, where no later step
    // takes it and the result is 1.
    if (!*handled)
        return 0;
    const ConvertedText c = ConvertText(text, pk, report);
    // The result is the same whichever side the text is on, so swapping the operands does not flip
    // it.
    if (c.failed)
        return kConversionFailed;
    // The operands keep their original sides, so that the sign describes left relative to right.
    if (pk == VALUE_REAL)
        return textOnLeft ? CompareReal(c.real, partner->real, epsilon) : CompareReal(partner->real, c.real, epsilon);
    const int64_t p = PartnerInteger(partner);
    return textOnLeft ? ByValue(c.integer, p) : ByValue(p, c.integer);
}

// Exact comparison without tolerance. Two bools do not get this far, as CompareNumbers has already
// taken them.
int CompareIntegers(const RValue* left, const RValue* right, bool* handled)
{
    *handled = true;
    const uint32_t lk = RValue_GetKind(left);
    const uint32_t rk = RValue_GetKind(right);
    // Two refs compare over all 64 bits, whereas a ref against an int64 or bool uses only v32.
    if (lk == VALUE_REF && rk == VALUE_REF)
        return ByValue(left->v64, right->v64);
    if (lk == VALUE_INT32 && rk == VALUE_INT32)
        return ByValue(left->v32, right->v32);
    if (IsInt32OrRef(lk) && rk == VALUE_INT64)
        return ByValue(left->v32, right->v64);
    if (lk == VALUE_INT64 && IsInt32OrRef(rk))
        return ByValue(left->v64, right->v32);
    if (lk == VALUE_INT64 && rk == VALUE_INT64)
        return ByValue(left->v64, right->v64);
    if (IsInt32OrRef(lk) && rk == VALUE_BOOL)
        return ByValue(left->v32, Real_TruncToInt64(right->real));
    if (lk == VALUE_BOOL && IsInt32OrRef(rk))
        return ByValue(Real_TruncToInt64(left->real), right->v32);
    if (lk == VALUE_INT64 && rk == VALUE_BOOL)
        return ByValue(left->v64, Real_TruncToInt64(right->real));
    if (lk == VALUE_BOOL && rk == VALUE_INT64)
        return ByValue(Real_TruncToInt64(left->real), right->v64);
    *handled = false;
    return 0;
}

int CompareNumbers(const RValue* left, const RValue* right, double epsilon, bool* handled)
{
    *handled = true;
    const uint32_t lk = RValue_GetKind(left);
    const uint32_t rk = RValue_GetKind(right);
    // A bool joins the numbers here and gets the tolerance. A bool against an integer kind matches
    // nothing in this function and goes on to CompareIntegers.
    if (IsRealLike(lk) && IsRealLike(rk))
        return CompareReal(left->real, right->real, epsilon);
    if (IsNumber(lk) && IsInt32OrRef(rk))
        return CompareSingle(left->real, right->v32, epsilon);
    if (IsInt32OrRef(lk) && IsNumber(rk))
        return CompareSingle(left->v32, right->real, epsilon);
    // The int64 is rounded to double, so beyond 2^53 neighbours can merge: 9007199254740993
    // becomes 9007199254740992 and equals that number.
    if (IsNumber(lk) && rk == VALUE_INT64)
        return CompareRealInt64(left->real, static_cast<double>(right->v64), epsilon);
    if (lk == VALUE_INT64 && IsNumber(rk))
        return CompareRealInt64(static_cast<double>(left->v64), right->real, epsilon);
    *handled = false;
    return 0;
}

int CompareReferences(const RValue* left, const RValue* right, bool report, bool* handled)
{
    *handled = true;
    const uint32_t lk = RValue_GetKind(left);
    const uint32_t rk = RValue_GetKind(right);
    if (lk == VALUE_PTR && rk == VALUE_PTR)
        return CompareAddresses(left->ptr, right->ptr);
    if (lk == VALUE_OBJECT && rk == VALUE_OBJECT)
        return CompareAddresses(left->pObj, right->pObj);
    // Arrays are equal only when both values share one array object; contents are not looked at,
    // and two null arrays give 1.
    if (lk == VALUE_ARRAY && rk == VALUE_ARRAY)
        return (left->pArray != nullptr && left->pArray == right->pArray) ? 0 : 1;
    // A null array counts as equal to undefined, in either order.
    if (lk == VALUE_ARRAY && rk == VALUE_UNDEFINED)
        return left->pArray != nullptr ? 1 : 0;
    if (lk == VALUE_UNDEFINED && rk == VALUE_ARRAY)
        return right->pArray != nullptr ? 1 : 0;
    if (lk == VALUE_UNDEFINED && rk == VALUE_UNDEFINED)
        return 0;
    // The result is nonzero, so equality is false, and the relational operators all answer false:
    // undefined < 5 and undefined >= 5 both fail.
    if ((lk == VALUE_UNDEFINED && IsScalarOrStruct(rk)) || (IsScalarOrStruct(lk) && rk == VALUE_UNDEFINED))
        return RVALUE_NOT_COMPARABLE;
    if ((lk == VALUE_ARRAY && IsScalarOrStruct(rk)) || (IsScalarOrStruct(lk) && rk == VALUE_ARRAY))
    {
        if (report)
            ReportError("Illegal array use");
        return 1;
    }
    *handled = false;
    return 0;
}
} // namespace

// The first step that accepts the pair decides. The sign is that of left relative to right, but
// some mixed pairs give 1 in both orders, so this is not a strict ordering fit for sorting.
int CompareRValues(const RValue* left, const RValue* right, double epsilon, bool report)
{
    const uint32_t lk = RValue_GetKind(left);
    const uint32_t rk = RValue_GetKind(right);
    bool handled = false;
    int result = CompareNumbers(left, right, epsilon, &handled);
    if (handled)
        return result;
    if (lk == VALUE_STRING && rk == VALUE_STRING)
        return CompareText(left, right);
    if (lk == VALUE_STRING || rk == VALUE_STRING)
    {
        result = CompareStringWith(left, right, epsilon, report, &handled);
        if (handled)
            return result;
    }
    result = CompareIntegers(left, right, &handled);
    if (handled)
        return result;
    // This error is raised even when report is false, so equality operators can raise it too; the
    // result is then 0.
    if ((lk == VALUE_UNSET && IsUnsetPartner(rk)) || (rk == VALUE_UNSET && IsUnsetPartner(lk)))
    {
        ReportError("Cannot compare unset variables");
        return 0;
    }
    result = CompareReferences(left, right, report, &handled);
    if (handled)
        return result;
    // Pairs that no step accepted never count as equal. A number against a struct gives -1 and a
    // struct against a number gives 1; a string against a struct gives 1 in both orders.
    return lk == VALUE_REAL ? -1 : 1;
}

namespace
{
int CompareWithMath(const RValue* left, const RValue* right, bool report)
{
    return CompareRValues(left, right, Math_Epsilon, report);
}

// Wraps a constant as a number value. An int32 left operand then meets a number and is compared
// through CompareSingle, not as two integers.
RValue Number(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}

// Keeps the constant an integer, so integer left operands compare exactly; a number on the left
// still goes through double.
RValue Int64(int64_t i)
{
    RValue v;
    v.flags = 0;
    v.v64 = i;
    v.kind = VALUE_INT64;
    return v;
}

// RVALUE_NOT_COMPARABLE is itself negative, so without the explicit test an unordered pair would
// pass as less.
bool IsLess(int r) { return r != RVALUE_NOT_COMPARABLE && r < 0; }
bool IsLessEqual(int r) { return r != RVALUE_NOT_COMPARABLE && r <= 0; }
} // namespace

bool RValue_EqualGeneral(const RValue* left, const RValue* right) { return CompareWithMath(left, right, false) == 0; }

bool RValue_EqualIntGeneral(const RValue* left, int32_t right)
{
    const RValue r = Number(right);
    return CompareWithMath(left, &r, false) == 0;
}

// An unordered pair answers true here, since its result is not 0.
bool RValue_NotEqualIntGeneral(const RValue* left, int32_t right)
{
    const RValue r = Number(right);
    return CompareWithMath(left, &r, false) != 0;
}

bool RValue_LessGeneral(const RValue* left, const RValue* right) { return IsLess(CompareWithMath(left, right, true)); }

bool RValue_LessIntGeneral(const RValue* left, int32_t right)
{
    const RValue r = Number(right);
    return IsLess(CompareWithMath(left, &r, true));
}

bool RValue_LessInt64(const RValue* left, int64_t right)
{
    const RValue r = Int64(right);
    return IsLess(CompareWithMath(left, &r, true));
}

bool RValue_LessEqualGeneral(const RValue* left, const RValue* right) { return IsLessEqual(CompareWithMath(left, right, true)); }

bool RValue_LessEqualIntGeneral(const RValue* left, int32_t right)
{
    const RValue r = Number(right);
    return IsLessEqual(CompareWithMath(left, &r, true));
}

bool RValue_LessEqualRealGeneral(const RValue* left, double right)
{
    const RValue r = Number(right);
    return IsLessEqual(CompareWithMath(left, &r, true));
}

bool RValue_LessEqualInt64(const RValue* left, int64_t right)
{
    const RValue r = Int64(right);
    return IsLessEqual(CompareWithMath(left, &r, true));
}

// Needs no test for RVALUE_NOT_COMPARABLE, because a negative result already fails.
bool RValue_GreaterGeneral(const RValue* left, const RValue* right) { return CompareWithMath(left, right, true) > 0; }

bool RValue_GreaterIntGeneral(const RValue* left, int32_t right)
{
    const RValue r = Number(right);
    return CompareWithMath(left, &r, true) > 0;
}

bool RValue_GreaterRealGeneral(const RValue* left, double right)
{
    const RValue r = Number(right);
    return CompareWithMath(left, &r, true) > 0;
}

bool RValue_GreaterInt64(const RValue* left, int64_t right)
{
    const RValue r = Int64(right);
    return CompareWithMath(left, &r, true) > 0;
}

bool RValue_GreaterEqualGeneral(const RValue* left, const RValue* right) { return CompareWithMath(left, right, true) >= 0; }

bool RValue_GreaterEqualIntGeneral(const RValue* left, int32_t right)
{
    const RValue r = Number(right);
    return CompareWithMath(left, &r, true) >= 0;
}
