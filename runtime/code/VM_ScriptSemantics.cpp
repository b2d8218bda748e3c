/*
 * Carries out the operators of the bytecode with JavaScript-style rules: arithmetic, bit
 * operations, negation, not, conversion and comparison. Each entry point takes its typed cells off
 * the stack into ScopedValue objects, rejects unset operands with a ReferenceError, converts
 * through the JS_ functions and pushes a 16-byte value or a 4-byte bool cell. It returns the new
 * stack pointer, which the caller must go on with, as operands may be gone even after an error.
 * Failures leave through Stopped, which decides whether the block ends.
 */
#include "runtime/code/VM_ScriptSemantics.h"

#include "base/console/ReportError.h"
#include "base/memory/SizeLimit.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Equality.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/TypedOperand.h"
#include "runtime/code/VM_Try.h"
#include "runtime/code/VM_Stack.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The messages of one operator: the first two for an operand that is unset, the others for one
// that does not convert to a number.
struct ScriptTexts
{
    const char* missingLeft;
    const char* missingRight;
    const char* convertLeft;
    const char* convertRight;
};

// Indexed by the VMScriptOp value, so the rows must stay in the order of that enum. AddValues uses
// row 0 directly.
constexpr ScriptTexts kTexts[] = {
    {"could not find variable before '+' operator", "could not find variable after '+' operator",
     "Could not convert left-hand-side of add operator to a number",
     "Could not convert right-hand-side of add operator to a number"},
    {"could not find variable before '+'", "could not find variable after '+'",
     "Could not convert left-hand-side of add operator to a number # 2",
     "Could not convert right-hand-side of add operator to a number # 2"},
    {"could not find variable before '-'", "could not find variable after '-'",
     "Could not convert left-hand-side of subtraction operator to a number",
     "Could not convert right-hand-side of subtraction operator to a number"},
    {"could not find lhs variable on multiply", "could not find lhs variable on multiply",
     "Could not convert left-hand-side of '*' operator to a number",
     "Could not convert right-hand-side of '*' operator to a number"},
    {"could not find lhs variable on div", "could not find lhs variable on div",
     "Could not convert left-hand-side of '*' operator to a number",
     "Could not convert right-hand-side of '*' operator to a number"},
    {"could not find lhs variable on mod", "could not find lhs variable on mod",
     "Could not convert left-hand-side of '%' operator to a number",
     "Could not convert right-hand-side of '%' operator to a number"},
    {"could not find variable before '&'", "could not find variable after '&'",
     "DoAdd - could not convert lhs expr to a number", "DoAdd - could not convert rhs expr to a number"},
    {"could not find variable before '|'", "could not find variable after '|'",
     "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"},
    {"could not find variable before '^'", "could not find variable after '^'",
     "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"},
    {"could not find variable before '<<'", "could not find variable after '<<'",
     "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"},
    {"could not find variable before '>>'", "could not find variable after '>>'",
     "DoOr - could not convert lhs expr to a number #1", "DoOr - could not convert rhs expr to a number #1"},
};

// The signed form of >> has its own messages; the last row of kTexts serves the unsigned form.
constexpr const char* kShrSignedLeft = "DoOr - could not convert lhs expr to a number #2";
constexpr const char* kShrSignedRight = "DoOr - could not convert rhs expr to a number #2";

// The NaN that script operations give (all bits but the sign set).
double ScriptNaN()
{
    // Copying the bits gives exactly this pattern, where a NaN out of arithmetic may differ in
    // sign or payload.
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Takes the typed cell at sp as a value (the cell's payload moves into it).
void TakeCell(int32_t type, uint8_t*& sp, ScopedValue& value)
{
    // The stack grows downwards, so adding the cell size pops the cell; sp is a reference, and the
    // caller sees the move.
    VM_ReadTypedOperand(&value.value, type, sp);
    sp += VM_CellSize(type);
}

// Unset stands for a variable that was not found and is an error for the operators; undefined is
// an ordinary operand.
bool IsUnset(const ScopedValue& v) { return RValue_GetKind(&v.value) == VALUE_UNSET; }

// Takes both operands of a two-operand form: the right one on top.
bool TakeOperands(uint32_t word, uint8_t*& sp, VMFrame* frame, ScopedValue& l, ScopedValue& r)
{
    const int32_t rightType = VM_FirstType(word);
    const int32_t leftType = VM_SecondType(word);
    // Room for both cells is checked before either is taken, so on false the stack pointer and
    // both values are as they were.
    if (!VM_CanPop(frame, sp, VM_CellSize(rightType) + VM_CellSize(leftType)))
        return false;
    TakeCell(rightType, sp, r);
    TakeCell(leftType, sp, l);
    return true;
}

// Takes the one operand of a unary form; an unset one raises the
// ReferenceError with the message. False when the instruction stops.
bool TakeOperand(uint32_t word, uint8_t*& sp, VMFrame* frame, ScopedValue& v, const char* missing)
{
    const int32_t type = VM_FirstType(word);
    if (!VM_CanPop(frame, sp, VM_CellSize(type)))
        return false;
    TakeCell(type, sp, v);
    if (!IsUnset(v))
        return true;
    // The operand is already off the stack here, and sp stays past it.
    JS_ThrowReferenceError(missing);
    return false;
}

// Pushes a number as a full value cell of 16 bytes.
uint8_t* PushReal(uint8_t* sp, double d)
{
    RValue out{};
    out.real = d;
    out.kind = VALUE_REAL;
    sp -= 16;
    VM_Store(sp, out);
    return sp;
}

// Pushes a typed bool cell, an int32 of 0 or 1 in 4 bytes, not a value cell; what follows in the
// bytecode must read it as that type.
uint8_t* PushBool(uint8_t* sp, bool b)
{
    sp -= 4;
    VM_Store<int32_t>(sp, b ? 1 : 0);
    return sp;
}

// Converts with one of the runtime's number conversions; false after
// reporting the message.
bool Convert(int (*conversion)(RValue*, const RValue*), const RValue* value, const char* message, double& out)
{
    ScopedValue number;
    // The conversions return 0 for success, and out is written only then.
    if (conversion(&number.value, value) != 0)
    {
        ReportError("%s", message);
        return false;
    }
    out = JS_NumericPayload(&number.value);
    return true;
}

// Fits JS_ToNumber, with its third argument, to the two-argument form that Convert calls.
int ToNumber(RValue* out, const RValue* value) { return JS_ToNumber(out, value, false); }

double ScriptMod(double a, double b)
{
    if (std::isnan(b) || std::isnan(a) || std::isinf(a) || b == 0)
        return ScriptNaN();
    // Returning a itself keeps the sign of a zero dividend and leaves 5 % infinity at 5.
    if (std::isinf(b) || a == 0)
        return a;
    // fmod takes the sign of the dividend: -7 % 3 gives -1.
    return std::fmod(a, b);
}

// Going through int64 lets values above the int32 range wrap instead of overflowing the
// conversion: 4294967295 becomes -1.
int32_t AsInt32(double d) { return static_cast<int32_t>(static_cast<int64_t>(d)); }
uint32_t AsUint32(double d) { return static_cast<uint32_t>(static_cast<int64_t>(d)); }

// Mode 1 of "add": strings concatenate, anything else adds as numbers.
bool AddValues(const RValue* l, const RValue* r, RValue* out)
{
    ScopedValue pl;
    ScopedValue pr;
    // Both sides become primitives before the choice between text and numbers, since an object may
    // turn into either. The left side goes first, so its error is the one reported.
    if (F_JS_ToPrimitive(&pl.value, l, 0) != 0)
    {
        ReportError("Could not convert left-hand-side of add operator to a primitive");
        return false;
    }
    if (F_JS_ToPrimitive(&pr.value, r, 0) != 0)
    {
        ReportError("Could not convert right-hand-side of add operator to a primitive");
        return false;
    }
    // One string is enough: the other side is then turned into text as well.
    if (RValue_GetKind(&pl.value) == VALUE_STRING || RValue_GetKind(&pr.value) == VALUE_STRING)
    {
        ScopedValue sl;
        ScopedValue sr;
        if (JS_ToString(&sl.value, &pl.value) != 0 || JS_ToString(&sr.value, &pr.value) != 0)
            return false;
        const auto leftLength = static_cast<int64_t>(std::strlen(RValue_GetStringText(&sl.value)));
        const auto rightLength = static_cast<int64_t>(std::strlen(RValue_GetStringText(&sr.value)));
        // The lengths are added as int64 and checked before the joined text is built, so an
        // oversized result costs no allocation.
        if (!Size_Fits(leftLength + rightLength, kLongestString, 1))
        {
            ReportError("DoAdd :: strings of %lld and %lld bytes joined are too long",
                        static_cast<long long>(leftLength), static_cast<long long>(rightLength));
            return false;
        }
        const std::string text = std::string(RValue_GetStringText(&sl.value)) + RValue_GetStringText(&sr.value);
        RValue_InitString(out, text.c_str());
        return true;
    }
    double a = 0;
    double b = 0;
    // The primitives are converted, not the original operands, so an object's own conversion is
    // not run a second time.
    if (!Convert(ToNumber, &pl.value, kTexts[0].convertLeft, a) ||
        !Convert(ToNumber, &pr.value, kTexts[0].convertRight, b))
        return false;
    RValue_FromReal(out, a + b);
    return true;
}

// Converts both operands to the number type the operator needs, left before right; when the left
// one fails, the right one is not converted and only one message appears.
bool Numbers(VMScriptOp op, const RValue* l, const RValue* r, double& a, double& b, bool unsignedShift)
{
    const ScriptTexts& t = kTexts[static_cast<int>(op)];
    switch (op)
    {
    case VMScriptOp::And:
    case VMScriptOp::Or:
    case VMScriptOp::Xor:
    case VMScriptOp::Shl:
        return Convert(JS_ToInt32, l, t.convertLeft, a) && Convert(JS_ToInt32, r, t.convertRight, b);
    case VMScriptOp::Shr:
        if (unsignedShift)
            return Convert(JS_ToUint32, l, t.convertLeft, a) && Convert(JS_ToUint32, r, t.convertRight, b);
        // The value keeps its sign as an int32, while the count is read as unsigned.
        return Convert(JS_ToInt32, l, kShrSignedLeft, a) && Convert(JS_ToUint32, r, kShrSignedRight, b);
    default: return Convert(ToNumber, l, t.convertLeft, a) && Convert(ToNumber, r, t.convertRight, b);
    }
}

double Compute(VMScriptOp op, double a, double b, bool unsignedShift)
{
    // Only the low five bits of the count matter: 33 shifts by 1, and -1 by 31.
    const int shift = static_cast<int>(AsUint32(b) & 31);
    switch (op)
    {
    case VMScriptOp::Sub: return a - b;
    case VMScriptOp::Mul: return a * b;
    case VMScriptOp::Div: return a / b;
    case VMScriptOp::Mod: return ScriptMod(a, b);
    // The bit operators work on int32, and each int32 result fits a double exactly.
    case VMScriptOp::And: return AsInt32(a) & AsInt32(b);
    case VMScriptOp::Or: return AsInt32(a) | AsInt32(b);
    case VMScriptOp::Xor: return AsInt32(a) ^ AsInt32(b);
    // The shift is done unsigned and then read as signed, so that bits may move into the sign: 1
    // << 31 gives -2147483648.
    case VMScriptOp::Shl: return static_cast<int32_t>(AsUint32(a) << shift);
    case VMScriptOp::Shr:
        // With -8 and a count of 1, the unsigned form gives 2147483644 and the signed form -4.
        return unsignedShift ? static_cast<double>(AsUint32(a) >> shift) : static_cast<double>(AsInt32(a) >> shift);
    // VM_ScriptBinary sends Add to AddValues, so an addition that gets here is purely numeric.
    default: return a + b;
    }
}

// An error no try block took leaves the operands taken and no result
// pushed; with errors silenced the code after it would run over a stack of
// another shape, so the block ends as it does after a fatal error.
uint8_t* Stopped(VMFrame* frame, uint8_t* sp)
{
    // While an unwind is active, the program counter is left alone; otherwise it moves to the end
    // of the code, so no further instruction runs.
    if (!g_VMUnwind.active) {
        frame->pc = frame->length;
        frame->failed = true;
    }
    return sp;
}

} // namespace

// Runs a two-operand operator: takes the operands, rejects unset ones, then goes through AddValues
// for Add, or through Numbers and Compute for the rest.
uint8_t* VM_ScriptBinary(VMScriptOp op, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    ScopedValue r;
    ScopedValue l;
    if (!TakeOperands(word, sp, frame, l, r))
        return Stopped(frame, sp);
    const ScriptTexts& t = kTexts[static_cast<int>(op)];
    if (IsUnset(l) || IsUnset(r))
    {
        // When both operands are unset, the left one is named.
        JS_ThrowReferenceError(IsUnset(l) ? t.missingLeft : t.missingRight);
        return Stopped(frame, sp);
    }
    if (op == VMScriptOp::Add)
    {
        // A plain RValue and not a ScopedValue, because its payload, perhaps a string, passes to
        // the stack cell.
        RValue out;
        RValue_InitUnset(&out);
        if (!AddValues(&l.value, &r.value, &out))
            return Stopped(frame, sp);
        sp -= 16;
        VM_Store(sp, out);
        return sp;
    }
    // This bit tells >>> from >>; Numbers and Compute look at it for Shr alone.
    const bool unsignedShift = (word & 0x8000) != 0;
    double a = 0;
    double b = 0;
    if (!Numbers(op, &l.value, &r.value, a, b, unsignedShift))
        return Stopped(frame, sp);
    return PushReal(sp, Compute(op, a, b, unsignedShift));
}

uint8_t* VM_ScriptNeg(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    // The four bits from bit 8 choose the form: 2 is unary plus, which only converts, and others
    // negate.
    const bool plus = ((word >> 8) & 15) == 2;
    ScopedValue v;
    if (!TakeOperand(word, sp, frame, v,
                     plus ? "could not find lhs variable in unary - #2" : "could not find lhs variable in unary-"))
        return Stopped(frame, sp);
    double d = 0;
    if (!Convert(ToNumber, &v.value, "Unary - could not convert expr to a number", d))
        return Stopped(frame, sp);
    // Negating a NaN would flip its sign bit, so the fixed NaN is pushed instead.
    return PushReal(sp, plus ? d : std::isnan(d) ? ScriptNaN() : -d);
}

uint8_t* VM_ScriptNot(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    // Form 1 is the logical not, which pushes a bool cell; others are the bitwise not, which
    // pushes a real value.
    const bool logical = ((word >> 8) & 15) == 1;
    ScopedValue v;
    if (!TakeOperand(word, sp, frame, v,
                     logical ? "could not find lhs variable in logical not" : "could not find lhs variable in binary not"))
        return Stopped(frame, sp);
    if (logical)
        return PushBool(sp, !JS_ToBoolean(&v.value));
    double d = 0;
    if (!Convert(JS_ToInt32, &v.value, "Unary ~ could not convert expr to a number", d))
        return Stopped(frame, sp);
    // The operand is cut to int32 first: ~5 gives -6.
    return PushReal(sp, ~AsInt32(d));
}

uint8_t* VM_ScriptConv(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    ScopedValue v;
    if (!TakeOperand(word, sp, frame, v, "could not find lhs variable on conv"))
        return Stopped(frame, sp);
    // This bit asks for a boolean, which has no failure path; without it the operand becomes a
    // number, and that may fail.
    if ((word & 0x100) != 0)
        return PushBool(sp, JS_ToBoolean(&v.value));
    double d = 0;
    if (!Convert(ToNumber, &v.value, "DoConv - could not convert expr to a number", d))
        return Stopped(frame, sp);
    return PushReal(sp, d);
}

namespace {

// These are the values of the four-bit comparison field in the instruction word. MissingText
// compares them by size, so their order matters too.
enum Comparison : int32_t
{
    SCRIPT_LESS = 7,
    SCRIPT_GREATER = 8,
    SCRIPT_LESS_EQUAL = 9,
    SCRIPT_GREATER_EQUAL = 10,
    SCRIPT_IN = 11,
    LOOSE_EQUAL = 12,
    LOOSE_NOT_EQUAL = 13,
    STRICT_EQUAL = 14,
    STRICT_NOT_EQUAL = 15,
};

// <, >, <= and >= through the runtime's less-than; undefined gives false.
bool Relational(int32_t kind, const RValue* l, const RValue* r)
{
    // Everything is reduced to one less-than: a > b is b < a, a <= b is not (b < a), and a >= b is
    // not (a < b). For 2 <= 3 it asks 3 < 2, gets false and returns true. The last argument tells
    // JS_LessThan whether its first operand is the left one.
    const bool swapped = kind == SCRIPT_GREATER || kind == SCRIPT_LESS_EQUAL;
    ScopedValue less;
    // The undefined case must leave before the negation below, or <= and >= would turn it into
    // true.
    if (JS_LessThan(&less.value, swapped ? r : l, swapped ? l : r, !swapped) != 0 ||
        RValue_GetKind(&less.value) == VALUE_UNDEFINED)
        return false;
    const bool outcome = JS_ToBoolean(&less.value);
    return kind == SCRIPT_LESS || kind == SCRIPT_GREATER ? outcome : !outcome;
}

bool In(const RValue* l, const RValue* r, bool& outcome)
{
    if (RValue_GetKind(r) != VALUE_OBJECT || r->pObj == nullptr)
    {
        ReportError("right-hand side of in operator must be an object");
        return false;
    }
    ScopedValue name;
    if (JS_ToString(&name.value, l) != 0 || RValue_GetKind(&name.value) != VALUE_STRING)
    {
        ReportError("could not convert left-hand side of in operator to a string");
        return false;
    }
    ScopedValue property;
    JS_GetProperty(r->pObj, &property.value, RValue_GetStringText(&name.value));
    // A property that exists but holds undefined still counts as present; only an unset result
    // means absent.
    outcome = RValue_GetKind(&property.value) != VALUE_UNSET;
    return true;
}

// Relies on the order of the Comparison values: up to 10 relational, 11 in, up to 13 loose
// equality, then strict equality.
const char* MissingText(int32_t kind, bool left)
{
    if (kind <= SCRIPT_GREATER_EQUAL)
        return "could not find lhs variable on assignment";
    if (kind == SCRIPT_IN)
        return left ? "could not find variable before 'in'" : "could not find variable after 'in'";
    if (kind <= LOOSE_NOT_EQUAL)
        return left ? "could not find variable before comparison" : "could not find variable after comparison";
    return left ? "could not find variable before '==='/'!=='" : "could not find variable after '==='/'!=='";
}

} // namespace

// Takes both operands, rejects unset ones, and pushes the outcome of the comparison kind in the
// word as a bool cell.
uint8_t* VM_ScriptCompare(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const int32_t kind = static_cast<int32_t>((word >> 8) & 15);
    ScopedValue r;
    ScopedValue l;
    if (!TakeOperands(word, sp, frame, l, r))
        return Stopped(frame, sp);
    if (IsUnset(l) || IsUnset(r))
    {
        JS_ThrowReferenceError(MissingText(kind, IsUnset(l)));
        return Stopped(frame, sp);
    }
    bool outcome = false;
    switch (kind)
    {
    case SCRIPT_IN:
        // False here means that an error was reported, not that the property is absent; the answer
        // itself comes back in outcome.
        if (!In(&l.value, &r.value, outcome))
            return Stopped(frame, sp);
        break;
    case LOOSE_EQUAL:
    case LOOSE_NOT_EQUAL:
    {
        ScopedValue equal;
        if (JS_LooseEquals(&equal.value, &l.value, &r.value) != 0)
            return Stopped(frame, sp);
        // Comparing with the kind flips the answer for the not-equal form: unequal operands give
        // false == false, which is true.
        outcome = JS_ToBoolean(&equal.value) == (kind == LOOSE_EQUAL);
        break;
    }
    case STRICT_EQUAL:
    // Strict equality returns its answer directly and, unlike the loose form, has no failure to
    // handle.
    case STRICT_NOT_EQUAL: outcome = JS_StrictEquals(&l.value, &r.value) == (kind == STRICT_EQUAL); break;
    default: outcome = Relational(kind, &l.value, &r.value); break;
    }
    return PushBool(sp, outcome);
}
