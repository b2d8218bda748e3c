/*
 * Runs negation, complement and the widening of an integer cell to a real value on the top of the
 * stack. DoNeg and DoNot give modes 1 and 2 to the script handlers and share Unary for the others.
 * Unary checks the type and the stack, then Compute reads the cell, parses a string into a double,
 * calculates, releases the cell and writes the result.
 */
#include "base/console/ReportError.h"
#include "runtime/code/StringParse.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_ScriptSemantics.h"
#include "runtime/code/VM_Operand.h"
#include "runtime/code/VM_Stack.h"

#include <cstdint>

namespace {

using K = VMOperandKind;

// A string operand parsed as a double, fatal when it is no number.
bool ParseString(VMFrame* frame, const char* handler, VMOperand& o)
{
    double d = 0;
    const char* s = RefString_Text(o.s);
    if (!String_ParseReal(s, &d))
    {
        ReportError("unable to convert string \"%s\" to float", s);
        VM_FatalError(frame, "%s :: Execution Engine - Cannot operate on string type", handler);
        return false;
    }
    o = {K::Double, d};
    return true;
}

// Raises the variable error of a value kind that neg and not do not take.
bool CheckValueKind(VMFrame* frame, bool neg, K kind)
{
    switch (kind)
    {
    case K::Array: VM_FatalError(frame, neg ? "DoNeg :1: illegal array use" : "DoNot :: illegal array use"); return false;
    case K::Pointer:
        VM_FatalError(frame, neg ? "DoNeg :1: illegal pointer use" : "DoNot :: Malformed variable");
        return false;
    case K::Undefined:
        VM_FatalError(frame, neg ? "DoNeg :1: undefined value" : "DoNot :: Malformed variable");
        return false;
    case K::Malformed:
    case K::Reference: VM_FatalError(frame, neg ? "DoNeg :1: Malformed variable" : "DoNot :: Malformed variable"); return false;
    default: return true;
    }
}

// Integers are negated as unsigned numbers, which avoids signed overflow: -2147483648 stays as it
// is. A Bool gives an Int, so true becomes -1.
VMOperand Negate(const VMOperand& o)
{
    switch (o.kind)
    {
    case K::Int:
    case K::Bool: return {K::Int, 0, static_cast<int32_t>(0u - static_cast<uint32_t>(o.l))};
    case K::Long: return {K::Long, 0, static_cast<int64_t>(0 - static_cast<uint64_t>(o.l))};
    default: return {o.kind, -o.d};
    }
}

VMOperand Complement(const VMOperand& o, int32_t cellType)
{
    switch (o.kind)
    {
    case K::Int: return {K::Int, 0, ~static_cast<int32_t>(o.l)};
    case K::Long: return {K::Long, 0, ~o.l};
    // A bool cell stays Bool, but a bool held in a value becomes the real 1.0 or 0.0, so both
    // number fields are filled.
    case K::Bool: return {cellType == VM_BOOL ? K::Bool : K::Double, o.l == 0 ? 1.0 : 0.0, o.l == 0 ? 1 : 0};
    case K::Float: return {K::Float, static_cast<double>(~static_cast<int32_t>(o.d))};
    // The fraction is cut off before the bits are inverted: 5.7 becomes 5, then -6.0.
    default: return {K::Double, static_cast<double>(~static_cast<int64_t>(o.d))};
    }
}

// The classic mode on the operand cell at sp.
uint8_t* Compute(bool neg, uint8_t* sp, VMFrame* frame, int32_t type)
{
    const int32_t size = VM_CellSize(type);
    VMOperand o = VM_ReadOperand(type, sp);
    // Only value cells need this check, as their kind is known at run time. Strings pass it and
    // are parsed below.
    if (type == VM_VAR && !CheckValueKind(frame, neg, o.kind))
        return sp;
    // A string (cell or value) becomes a real value.
    const bool asValue = type == VM_VAR || o.kind == K::String;
    if (o.kind == K::String && !ParseString(frame, neg ? "DoNeg" : "DoNot", o))
        return sp;
    const VMOperand result = neg ? Negate(o) : Complement(o, type);
    // The result no longer refers to the cell's string, so the cell can be released before its
    // space is reused.
    VM_ReleaseCell(type, sp);
    return VM_WriteResult(sp + size, result, asValue);
}

uint8_t* Unary(bool neg, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const int32_t type = VM_FirstType(word);
    const int32_t size = VM_CellSize(type);
    if (size == 0 || type == VM_DEBUG_STRING)
    {
        VM_FatalError(frame, neg ? "DoNeg :1: Malformed variable" : "DoNot :: Malformed variable");
        return sp;
    }
    if (!VM_CanPop(frame, sp, size))
        return sp;
    // There is one input, so the second cell is VM_NONE with a null pointer, which VM_ReleaseCell
    // must not touch.
    return VM_WithInputs(type, sp, VM_NONE, nullptr, [&] { return Compute(neg, sp, frame, type); });
}

} // namespace

VM_HANDLER(DoNeg)
{
    static_cast<void>(operand);
    const uint32_t mode = (word >> 8) & 15;
    if (mode == 1 || mode == 2)
        return VM_ScriptNeg(word, sp, frame);
    return Unary(true, word, sp, frame);
}

VM_HANDLER(DoNot)
{
    static_cast<void>(operand);
    const uint32_t mode = (word >> 8) & 15;
    if (mode == 1 || mode == 2)
        return VM_ScriptNot(word, sp, frame);
    return Unary(false, word, sp, frame);
}

VM_HANDLER(ConvIntToVar)
{
    static_cast<void>(word);
    if (!VM_CanPop(frame, sp, 4))
        return sp;
    // Read first, because the kind tag overwrites the integer. The 4-byte cell becomes the top
    // word of a 16-byte value, so sp drops by 12, with the double at sp, the flags at sp + 8 and
    // the tag at sp + 12.
    const double value = VM_Load<int32_t>(sp);
    VM_Store<uint32_t>(sp, VALUE_REAL);
    sp -= 12;
    VM_Store(sp, value);
    // Clear flags keep a stale word from reading as an owned pointer.
    VM_Store<uint32_t>(sp + 8, 0);
    static_cast<void>(operand);
    return sp;
}
