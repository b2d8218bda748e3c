/*
 * Carries out the arithmetic operators for operand kinds that the inline number paths do not
 * handle themselves. An in-place operator switches on the kind of the left value, converts the
 * right one to suit, and writes payload and kind back into the left. The two-operand forms run the
 * same in-place code on a working value built from the left operand and hand that over as the
 * result, so both families follow one set of kind rules. Integers wrap, and integer division by
 * zero is reported. Where a report returns, most paths leave the left value as it was, while a
 * refused repetition yields an empty string.
 */
#include "runtime/code/ValueOperators.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/SizeLimit.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/TextFill.h"
#include "runtime/code/ValueConversion.h"

#include <cmath>
#include <cstring>

namespace
{
uint32_t KindOf(const RValue* v) { return RValue_GetKind(v); }

// A number operand is used directly, anything else through the conversion.
double RealOf(const RValue* v) { return v->kind == VALUE_REAL ? v->real : RValue_ToReal(v); }

// The sums go through unsigned types because signed overflow is undefined in C++, while unsigned
// arithmetic wraps. WrapAdd32(2147483647, 1) gives -2147483648.
int32_t WrapAdd32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t WrapSub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t WrapMul32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int64_t WrapAdd64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t WrapSub64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t WrapMul64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }

// Truncating division and remainder that wrap instead of trapping on the
// lowest value divided by -1.
int32_t Div32(int32_t a, int32_t b) { return b == -1 ? WrapSub32(0, a) : a / b; }
// The remainder takes the sign of the left operand, so -7 and 3 give -1. A zero divisor must be
// ruled out by the caller, here and in the divisions.
int32_t Rem32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
int64_t Div64(int64_t a, int64_t b) { return b == -1 ? WrapSub64(0, a) : a / b; }
int64_t Rem64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// Releases what v held before overwriting it. The number comes by value, so a caller may compute
// it from v itself: the argument is finished before the release.
void SetNumber(RValue* v, double d)
{
    RValue_Destroy(v);
    v->real = d;
    v->kind = VALUE_REAL;
}

// Nothing is released here, so v must hold an integer or be fresh storage; a string or array would
// lose its reference. The flags are left alone, which is why fresh locals set them first.
void SetInt64(RValue* v, int64_t i)
{
    v->v64 = i;
    v->kind = VALUE_INT64;
}

// A bool keeps its payload in the real field, so arithmetic can treat it like a number.
bool IsRealLike(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_BOOL; }
bool IsIntegerKind(uint32_t kind) { return kind == VALUE_INT32 || kind == VALUE_INT64; }
// Every kind but int32 is read as 64 bits, so callers must have established an integer kind
// beforehand.
int64_t WidenedInteger(const RValue* v) { return KindOf(v) == VALUE_INT32 ? v->v32 : v->v64; }

// The report takes two values, so the plain constant is wrapped in a temporary one.
void ReportTypeErrorWithNumber(const char* op, const RValue* left, double right)
{
    RValue number;
    number.flags = 0;
    RValue_FromReal(&number, right);
    RValue_ReportOperatorTypeError(op, left, &number);
}

// A block for a new string text of the given length.
char* AllocText(int64_t length)
{
    // The extra byte is for the terminating NUL; length counts the text alone.
    return static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(length) + 1, __FILE__, __LINE__, false));
}

// left becomes a string that takes over text; a missing text leaves a
// string without record, which reads as empty.
void SetBuiltText(RValue* left, char* text, int64_t length)
{
    // The length is narrowed to 32 bits here, which relies on callers having checked it with
    // Size_Fits. They must also have finished reading the old text of left, since the next step
    // gives it up.
    RefString* record = text != nullptr ? RefString_Adopt(text, static_cast<int32_t>(length)) : nullptr;
    RValue_Destroy(left);
    left->pRefString = record;
    left->kind = VALUE_STRING;
}

// The right text repeated left times (the count read in 64 bits, so that a
// huge count is refused rather than wrapped). A string longer than a string
// holds, or than memory, is reported naming the operator and the sizes; when
// the report returns the result is the empty string.
void RepeatString(RValue* left, const RValue* right)
{
    const int64_t count = RValue_ToInt64(left);
    const char* piece = RValue_GetStringText(right);
    const auto pieceLength = static_cast<int64_t>(strlen(piece));
    // Stays 0 for a zero or negative count, which then produces an empty string without a report.
    // A count of 3 with "ab" gives 6.
    int64_t length = 0;
    // The overflow test has to come first: after an overflow, length holds a wrapped product that
    // could look small enough to pass Size_Fits.
    if (count > 0 && (__builtin_mul_overflow(pieceLength, count, &length) || !Size_Fits(length, kLongestString, 1)))
    {
        ReportError("*= :: a string of %lld bytes repeated %lld times is too long", static_cast<long long>(pieceLength),
                    static_cast<long long>(count));
        SetBuiltText(left, nullptr, 0);
        return;
    }
    char* text = AllocText(length);
    if (!Text_FillRepeated(text, length, piece, pieceLength))
    {
        // A quit ended the block.
        MemoryManager::Free(text);
        // No record has adopted the text at this point, so it is freed by hand and left still ends
        // up as a valid string.
        SetBuiltText(left, nullptr, 0);
        return;
    }
    text[length] = '\0';
    SetBuiltText(left, text, length);
}

// As above: a joined text longer than a string holds is reported and the
// left operand stays as it was.
void Concatenate(RValue* left, const RValue* right)
{
    // Both pointers lead into the operands' own texts, so left must stay untouched until the
    // copying is done. That order also lets a string be appended to itself.
    const char* head = RValue_GetStringText(left);
    const char* tail = RValue_GetStringText(right);
    const auto headLength = static_cast<int64_t>(strlen(head));
    const auto tailLength = static_cast<int64_t>(strlen(tail));
    if (!Size_Fits(headLength + tailLength, kLongestString, 1))
    {
        ReportError("+= :: strings of %lld and %lld bytes joined are too long", static_cast<long long>(headLength),
                    static_cast<long long>(tailLength));
        return;
    }
    char* text = AllocText(headLength + tailLength);
    memcpy(text, head, static_cast<size_t>(headLength));
    // The tail is copied together with its NUL, which ends the joined text. For "ab" and "cde" the
    // block has 6 bytes and the recorded length is 5.
    memcpy(text + headLength, tail, static_cast<size_t>(tailLength) + 1);
    SetBuiltText(left, text, headLength + tailLength);
}

// The divisor of a real remainder; zero and NaN are refused.
double ModDivisor(const RValue* right)
{
    const double d = RealOf(right);
    if (d == 0.0 || std::isnan(d))
        ReportError("unable to mod by 0");
    // After a report that returns, the refused divisor still goes to fmod, which gives NaN for a
    // zero or NaN divisor. The integer remainder differs: it leaves its left value unchanged.
    return d;
}

// Turns an in-place operator into one that returns a new value. The operator changes work.value,
// and MoveTo then fills result, which is uninitialised until that moment.
template <typename Op>
RValue TwoOperand(const RValue* left, Op op)
{
    ScopedValue work(left);
    op(&work.value);
    RValue result;
    work.MoveTo(&result);
    return result;
}
} // namespace

void RValue_ReportOperatorTypeError(const char* operatorText, const RValue* left, const RValue* right)
{
    // Two builders are needed because both texts must exist at once for the single message, and
    // they have to outlive the ReportError call.
    ScopedTextBuilder leftText;
    ScopedTextBuilder rightText;
    TextBuilder_AppendValue(&leftText.builder, left);
    TextBuilder_AppendValue(&rightText.builder, right);
    ReportError("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", operatorText,
                TextBuilder_Text(&leftText.builder), static_cast<int>(KindOf(left)),
                TextBuilder_Text(&rightText.builder), static_cast<int>(KindOf(right)));
}

// The left kind decides the outcome: a real or bool takes the right side as a double, a string
// accepts only another string, and an integer becomes real when a real is added. An int32 5 plus a
// real 0.5 gives the real 5.5.
RValue* RValue_AddAssignGeneral(RValue* left, const RValue* right)
{
    switch (KindOf(left))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        // Only the payload changes, so a bool on the left keeps its kind.
        left->real += RealOf(right);
        break;
    case VALUE_STRING:
        if (KindOf(right) == VALUE_STRING)
            Concatenate(left, right);
        else
            ReportError("unable to add a number to string");
        break;
    case VALUE_INT32:
        // A real or int64 on the right changes the kind of left, so the fraction or the upper bits
        // are kept. Any other kind is converted to int32 and the sum wraps at 32 bits.
        if (KindOf(right) == VALUE_REAL)
            SetNumber(left, left->v32 + right->real);
        else if (KindOf(right) == VALUE_INT64)
            SetInt64(left, WrapAdd64(left->v32, right->v64));
        else
            left->v32 = WrapAdd32(left->v32, RValue_ToInt32(right));
        break;
    case VALUE_INT64:
        // The 64-bit value passes through a double here, so magnitudes above 2^53 can lose their
        // lowest digits.
        if (KindOf(right) == VALUE_REAL)
            SetNumber(left, static_cast<double>(left->v64) + right->real);
        else
            left->v64 = WrapAdd64(left->v64, RValue_ToInt64(right));
        break;
    default:
        RValue_ReportOperatorTypeError("+=", left, right);
        break;
    }
    return left;
}

namespace
{
// += of an integer constant; 'shown' is the constant as a type error shows it.
void AddIntegerConstant(RValue* left, int64_t right, const RValue* shown)
{
    switch (KindOf(left))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        left->real += static_cast<double>(right);
        break;
    case VALUE_STRING:
        ReportError("unable to add a number to string");
        break;
    case VALUE_INT32:
        // The constant is cut to its low 32 bits and left stays int32, unlike the general += with
        // an int64 value, which widens. Adding 4294967297 to 5 gives 6.
        left->v32 = WrapAdd32(left->v32, static_cast<int32_t>(static_cast<uint32_t>(right)));
        break;
    case VALUE_INT64:
        left->v64 = WrapAdd64(left->v64, right);
        break;
    default:
        RValue_ReportOperatorTypeError("+=", left, shown);
        break;
    }
}
} // namespace

RValue* RValue_AddAssignIntGeneral(RValue* left, int32_t right)
{
    RValue shown;
    // This value serves the type error alone; the sum uses the plain constant.
    shown.flags = 0;
    RValue_FromInt(&shown, right);
    AddIntegerConstant(left, right, &shown);
    return left;
}

RValue* RValue_AddAssignRealGeneral(RValue* left, double right)
{
    switch (KindOf(left))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        left->real += right;
        break;
    case VALUE_STRING:
        ReportError("unable to add a number to string");
        break;
    case VALUE_INT32:
        // A real constant turns an integer into a real even when it has no fraction: int32 3 plus
        // 2.0 is the real 5.
        SetNumber(left, left->v32 + right);
        break;
    case VALUE_INT64:
        SetNumber(left, static_cast<double>(left->v64) + right);
        break;
    default:
        ReportTypeErrorWithNumber("+=", left, right);
        break;
    }
    return left;
}

RValue* RValue_SubAssignGeneral(RValue* left, const RValue* right)
{
    switch (KindOf(left))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        left->real -= RealOf(right);
        break;
    case VALUE_STRING:
    {
        // Unlike +=, subtraction converts a string on the left to a number. Both operands are read
        // before SetNumber releases the string, so left and right may be the same value.
        const double l = RValue_ToReal(left);
        SetNumber(left, l - RealOf(right));
        break;
    }
    case VALUE_INT32:
        if (KindOf(right) == VALUE_REAL)
            SetNumber(left, left->v32 - right->real);
        else if (KindOf(right) == VALUE_INT64)
            SetInt64(left, WrapSub64(left->v32, right->v64));
        else
            left->v32 = WrapSub32(left->v32, RValue_ToInt32(right));
        break;
    case VALUE_INT64:
        if (KindOf(right) == VALUE_REAL)
            SetNumber(left, static_cast<double>(left->v64) - right->real);
        else
            left->v64 = WrapSub64(left->v64, RValue_ToInt64(right));
        break;
    default:
        RValue_ReportOperatorTypeError("-=", left, right);
        break;
    }
    return left;
}

RValue* RValue_MulAssignGeneral(RValue* left, const RValue* right)
{
    const uint32_t lk = KindOf(left);
    const uint32_t rk = KindOf(right);
    // Tested ahead of the switch, which would otherwise convert the string to a number. The order
    // of operands matters: 3 times "ab" is "ababab", while a string on the left reaches the type
    // error.
    if (rk == VALUE_STRING && (IsRealLike(lk) || IsIntegerKind(lk)))
    {
        RepeatString(left, right);
        return left;
    }
    switch (lk)
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        left->real *= RealOf(right);
        break;
    case VALUE_INT32:
        // Two int32 operands stay int32 and wrap, so 65536 times 65536 gives 0. An int64 on the
        // right widens the product, and any other kind makes it real.
        if (rk == VALUE_INT32)
            left->v32 = WrapMul32(left->v32, right->v32);
        else if (rk == VALUE_INT64)
            SetInt64(left, WrapMul64(left->v32, right->v64));
        else
            SetNumber(left, left->v32 * RealOf(right));
        break;
    case VALUE_INT64:
        if (IsIntegerKind(rk))
            left->v64 = WrapMul64(left->v64, WidenedInteger(right));
        else
            SetNumber(left, static_cast<double>(left->v64) * RealOf(right));
        break;
    default:
        RValue_ReportOperatorTypeError("*=", left, right);
        break;
    }
    return left;
}

RValue* RValue_DivAssignGeneral(RValue* left, const RValue* right)
{
    const uint32_t rk = KindOf(right);
    switch (KindOf(left))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (rk == VALUE_PTR)
            RValue_ReportOperatorTypeError("/=", left, right);
        else
            left->real /= RealOf(right);
        // There is no zero check for reals: floating-point division gives an infinity or NaN
        // instead of a report.
        break;
    case VALUE_STRING:
    {
        const double l = RValue_ToReal(left);
        SetNumber(left, l / RealOf(right));
        break;
    }
    case VALUE_INT32:
        if (IsIntegerKind(rk))
        {
            // Testing the widened divisor covers both integer widths with one check. Integer
            // quotients truncate, so 7 / 2 is 3, whereas dividing by the real 2 gives 3.5.
            const int64_t divisor = WidenedInteger(right);
            if (divisor == 0)
                ReportError("divide by zero");
            else if (rk == VALUE_INT32)
                left->v32 = Div32(left->v32, right->v32);
            else
                SetInt64(left, Div64(left->v32, divisor));
        }
        else
            SetNumber(left, left->v32 / RealOf(right));
        break;
    case VALUE_INT64:
        if (rk == VALUE_PTR)
            RValue_ReportOperatorTypeError("/=", left, right);
        else if (IsIntegerKind(rk))
        {
            const int64_t divisor = WidenedInteger(right);
            if (divisor == 0)
                ReportError("divide by zero");
            else
                left->v64 = Div64(left->v64, divisor);
        }
        else
            SetNumber(left, static_cast<double>(left->v64) / RealOf(right));
        break;
    default:
        RValue_ReportOperatorTypeError("/=", left, right);
        break;
    }
    return left;
}

RValue* RValue_ModAssign(RValue* left, const RValue* right)
{
    const uint32_t rk = KindOf(right);
    switch (KindOf(left))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (rk == VALUE_PTR)
            RValue_ReportOperatorTypeError("%=", left, right);
        else
            left->real = std::fmod(left->real, ModDivisor(right));
        break;
    case VALUE_STRING:
    {
        // The divisor is examined before the string is converted, so a zero divisor is reported
        // ahead of a string that is no number.
        const double d = ModDivisor(right);
        SetNumber(left, std::fmod(RValue_ToReal(left), d));
        break;
    }
    case VALUE_INT32:
    case VALUE_INT64:
        if (rk == VALUE_PTR)
            RValue_ReportOperatorTypeError("%=", left, right);
        else if (IsIntegerKind(rk))
        {
            // The result stays int32 only when both operands are int32; any other integer pair
            // gives an int64.
            const int64_t divisor = WidenedInteger(right);
            if (divisor == 0)
                ReportError("unable to mod by 0");
            else if (KindOf(left) == VALUE_INT32 && rk == VALUE_INT32)
                left->v32 = Rem32(left->v32, right->v32);
            else
                SetInt64(left, Rem64(WidenedInteger(left), divisor));
        }
        else
        {
            const double d = ModDivisor(right);
            SetNumber(left, std::fmod(static_cast<double>(WidenedInteger(left)), d));
        }
        break;
    default:
        RValue_ReportOperatorTypeError("%=", left, right);
        break;
    }
    return left;
}

namespace
{
// Shared by ++ and --, with delta 1 or -1. A string is replaced by its numeric value plus delta,
// and integers wrap at their own width.
RValue* Step(RValue* v, int32_t delta, const char* op)
{
    switch (KindOf(v))
    {
    case VALUE_STRING:
        SetNumber(v, RValue_ToReal(v) + delta);
        break;
    case VALUE_INT32:
        v->v32 = WrapAdd32(v->v32, delta);
        break;
    case VALUE_INT64:
        v->v64 = WrapAdd64(v->v64, delta);
        break;
    case VALUE_REAL:
        v->real += delta;
        break;
    case VALUE_BOOL:
        v->real += delta;
        // Incrementing a bool makes it a real, while decrementing leaves the kind alone: payload 1
        // becomes the real 2 or a bool with payload 0.
        if (delta > 0)
            v->kind = VALUE_REAL;
        break;
    default:
        // There is no second operand, so the message shows the same value on both sides.
        RValue_ReportOperatorTypeError(op, v, v);
        break;
    }
    return v;
}
} // namespace

RValue* RValue_PreIncrementGeneral(RValue* value) { return Step(value, 1, "++"); }
RValue* RValue_PreDecrementGeneral(RValue* value) { return Step(value, -1, "--"); }

RValue RValue_AddGeneral(const RValue* left, const RValue* right)
{
    return TwoOperand(left, [right](RValue* work) { RValue_AddAssign(work, right); });
}

RValue RValue_SubGeneral(const RValue* left, const RValue* right)
{
    return TwoOperand(left, [right](RValue* work) { RValue_SubAssign(work, right); });
}

RValue RValue_MulGeneral(const RValue* left, const RValue* right)
{
    return TwoOperand(left, [right](RValue* work) { RValue_MulAssign(work, right); });
}

RValue RValue_AddIntGeneral(const RValue* left, int32_t right)
{
    // The constant stays an integer, so int32 5 plus 2 is the int32 7.
    return TwoOperand(left, [right](RValue* work) { RValue_AddAssignInt(work, right); });
}

namespace
{
// Owns nothing that needs releasing, so callers can simply let it go out of scope.
RValue NumberConstant(double d)
{
    RValue constant;
    constant.flags = 0;
    RValue_FromReal(&constant, d);
    return constant;
}
} // namespace

RValue RValue_SubIntGeneral(const RValue* left, int32_t right)
{
    // The constant becomes a real here, so an integer on the left gives a real result: int32 5
    // minus 2 is the real 3. Adding an integer constant keeps the integer kind instead.
    const RValue constant = NumberConstant(right);
    return RValue_SubGeneral(left, &constant);
}

RValue RValue_MulIntGeneral(const RValue* left, int32_t right)
{
    const RValue constant = NumberConstant(right);
    return RValue_MulGeneral(left, &constant);
}

RValue* RValue_AddInt64(RValue* result, const RValue* left, int64_t right)
{
    // Built as an int64 so that a type error shows the constant with its own kind. The lambda
    // holds it by reference, which is fine because the operator runs before this function returns.
    RValue shown;
    shown.flags = 0;
    SetInt64(&shown, right);
    *result = TwoOperand(left, [right, &shown](RValue* work) { AddIntegerConstant(work, right, &shown); });
    return result;
}

RValue RValue_IntAddGeneral(int32_t left, const RValue* right)
{
    // With a real on the left, a string on the right is converted to a number; a string on the
    // left plus a number would be reported instead.
    const RValue constant = NumberConstant(left);
    return RValue_AddGeneral(&constant, right);
}

RValue RValue_RealSubGeneral(double left, const RValue* right)
{
    const RValue constant = NumberConstant(left);
    return RValue_SubGeneral(&constant, right);
}

RValue* RValue_Int64Mul(RValue* result, int64_t left, const RValue* right)
{
    // Keeping the constant an int64 makes products with integers exact up to 64-bit wrapping:
    // 9007199254740993 times an integer 1 is unchanged, where a double would round it. A string on
    // the right is repeated that many times.
    RValue constant;
    constant.flags = 0;
    SetInt64(&constant, left);
    *result = RValue_MulGeneral(&constant, right);
    return result;
}
