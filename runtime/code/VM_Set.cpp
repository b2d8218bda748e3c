/*
 * Compares two operand cells and replaces them with a 4-byte 1 or 0. DoSet decodes the types and
 * the comparison kind, checks the stack, hands kinds above GREATER to VM_ScriptCompare and runs
 * Classic for the rest. Classic reads both cells as operands, rejects malformed ones and ordered
 * arrays, lets Compare decide, and only then releases the cells and stores the outcome. The right
 * operand lies at sp and the left one above it.
 */
#include "base/console/ReportError.h"
#include "runtime/code/StringParse.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_ScriptSemantics.h"
#include "runtime/code/VM_Operand.h"
#include "runtime/code/VM_Stack.h"

#include <cmath>
#include <cstring>

namespace {

using K = VMOperandKind;

// The numbers are the kinds encoded in the instruction word. GREATER has to stay the highest, as
// DoSet and Classic use it as the upper bound.
enum Comparison
{
    LESS = 1,
    LESS_EQUAL = 2,
    EQUAL = 3,
    NOT_EQUAL = 4,
    GREATER_EQUAL = 5,
    GREATER = 6,
};

// Float is left out, so Compare has to turn it into Double before it counts as a number.
bool IsNumber(K k) { return k == K::Double || k == K::Int || k == K::Long || k == K::Bool; }

// A string parsed against the other operand's kind; false when it is no
// number (reported unless the comparison is an equality).
bool ParseAgainst(const VMOperand& string, K other, int32_t comparison, VMOperand& out)
{
    // Fetched before out is written, because Compare passes the same operand as string and out.
    const char* text = RefString_Text(string.s);
    const bool quiet = comparison == EQUAL || comparison == NOT_EQUAL;
    bool ok = true;
    if (other == K::Double || other == K::Float)
    {
        double d = 0;
        ok = String_ParseReal(text, &d);
        out = {K::Double, d};
        if (!ok && !quiet)
            ReportError("unable to convert string \"%s\" to float", text);
    }
    else if (other == K::Bool)
    {
        bool b = false;
        ok = String_ParseBool(text, &b);
        out = {K::Bool, 0, b ? 1 : 0};
        if (!ok && !quiet)
            ReportError("unable to convert string \"%s\" to bool", text);
    }
    else
    {
        int64_t l = 0;
        ok = String_ParseInt64(text, &l);
        out = {K::Long, 0, l};
        if (!ok && !quiet)
            ReportError("unable to convert string \"%s\" to int64", text);
    }
    // After a failed parse an ordering still goes on with out once the error is reported, while an
    // equality gets false and is settled by the caller.
    return ok || !quiet;
}

// The outcome of a pair that the rules do not cover.
bool Uncovered(int32_t comparison) { return comparison == NOT_EQUAL; }

// Pairs are tried in turn as strings, string with number, numbers, references and undefined
// values; what is left is unequal and unordered.
bool Compare(int32_t comparison, VMOperand l, VMOperand r)
{
    const double epsilon = Math_Epsilon;
    // A Float takes part only against a string. In other pairs it becomes Malformed and ends in
    // Uncovered.
    if (l.kind == K::Float && r.kind != K::String)
        l = {K::Malformed};
    if (r.kind == K::Float && l.kind != K::String)
        r = {K::Malformed};
    if (l.kind == K::String && r.kind == K::String)
    {
        // Text is ordered by bytes, not by numeric value: "10" against "9" gives -1.
        const int order = std::strcmp(RefString_Text(l.s), RefString_Text(r.s));
        return VM_DecideComparison(comparison, order < 0 ? -1.0 : order > 0 ? 1.0 : 0.0, 0);
    }
    if (l.kind == K::String || r.kind == K::String)
    {
        // A reference, so the parsed number replaces the string in l or r and the numeric rules
        // below apply.
        VMOperand& s = l.kind == K::String ? l : r;
        const K other = l.kind == K::String ? r.kind : l.kind;
        if (!IsNumber(other) && other != K::Float)
            return Uncovered(comparison);
        if (!ParseAgainst(s, other, comparison, s))
            return comparison == NOT_EQUAL;
        if (l.kind == K::Float)
            l = {K::Double, l.d};
        if (r.kind == K::Float)
            r = {K::Double, r.d};
    }
    if (IsNumber(l.kind) && IsNumber(r.kind))
    {
        // Integers are compared directly with no tolerance, since a double cannot hold every
        // 64-bit value and a subtraction could overflow.
        if (VM_IsIntegral(l.kind) && VM_IsIntegral(r.kind))
            return VM_DecideComparison(comparison, l.l < r.l ? -1.0 : l.l > r.l ? 1.0 : 0.0, 0);
        double difference = VM_AsDouble(l) - VM_AsDouble(r);
        // Infinities of the same sign subtract to NaN and count as equal. Two NaNs get a
        // difference beyond epsilon. A single NaN makes every comparison false, NOT_EQUAL
        // included.
        if (std::isnan(difference))
        {
            const double a = VM_AsDouble(l);
            const double b = VM_AsDouble(r);
            if (std::isinf(a) && std::isinf(b))
                difference = 0;
            else if (std::isnan(a) && std::isnan(b))
                difference = 2 * epsilon;
            else
                return false;
        }
        return VM_DecideComparison(comparison, difference, epsilon);
    }
    const bool lRef = l.kind == K::Array || l.kind == K::Pointer || l.kind == K::Reference;
    const bool rRef = r.kind == K::Array || r.kind == K::Pointer || r.kind == K::Reference;
    if (lRef && rRef)
    {
        // References compare by their raw bits as unsigned numbers, not by contents.
        const auto a = static_cast<uint64_t>(l.l);
        const auto b = static_cast<uint64_t>(r.l);
        return VM_DecideComparison(comparison, a < b ? -1.0 : a > b ? 1.0 : 0.0, 0);
    }
    if (l.kind == K::Undefined && r.kind == K::Undefined)
        return VM_DecideComparison(comparison, 0, epsilon);
    return Uncovered(comparison);
}

// Structs and integer references compare as references in a comparison.
VMOperand ReadForSet(int32_t type, const uint8_t* cell)
{
    VMOperand o = VM_ReadOperand(type, cell);
    if (type == VM_VAR && o.kind == K::Malformed)
    {
        const auto v = VM_Load<RValue>(cell);
        if (RValue_GetKind(&v) == VALUE_OBJECT)
            o = {K::Reference, 0, v.v64};
        else if (RValue_GetKind(&v) == VALUE_REF)
            o = {K::Int, 0, v.v32};
    }
    return o;
}

} // namespace

namespace {

// Comparisons 1 to 6 on the operand cells at sp.
uint8_t* Classic(int32_t comparison, uint8_t* sp, VMFrame* frame, int32_t rightType, int32_t leftType)
{
    const int32_t rightSize = VM_CellSize(rightType);
    const int32_t leftSize = VM_CellSize(leftType);
    // The operands may still point at text owned by the cells, so neither cell may be released
    // before Compare is done.
    const VMOperand r = ReadForSet(rightType, sp);
    const VMOperand l = ReadForSet(leftType, sp + rightSize);
    if (r.kind == K::Malformed || l.kind == K::Malformed)
    {
        const bool right = r.kind == K::Malformed;
        VM_FatalError(frame, right ? "DoSet :1: Malformed variable" : "DoSet :2: Malformed variable");
        return sp;
    }
    const bool arrays = r.kind == K::Array || l.kind == K::Array;
    if (arrays && comparison != EQUAL && comparison != NOT_EQUAL)
    {
        VM_FatalError(frame, "illegal array use");
        return sp;
    }
    // Kind 0 ends here, since DoSet passes on everything up to GREATER.
    if (comparison < LESS || comparison > GREATER)
    {
        VM_FatalError(frame, "DoSet :: comparison kind %d is not supported", comparison);
        return sp;
    }
    const bool outcome = Compare(comparison, l, r);
    VM_ReleaseCell(rightType, sp);
    VM_ReleaseCell(leftType, sp + rightSize);
    // Pops both cells but keeps 4 bytes for the result: two 16-byte cells move sp up by 28.
    sp += rightSize + leftSize - 4;
    VM_Store<int32_t>(sp, outcome ? 1 : 0);
    return sp;
}

} // namespace

VM_HANDLER(DoSet)
{
    static_cast<void>(operand);
    const int32_t rightType = VM_FirstType(word);
    const int32_t leftType = VM_SecondType(word);
    const int32_t rightSize = VM_CellSize(rightType);
    const int32_t leftSize = VM_CellSize(leftType);
    if (!VM_CanPop(frame, sp, rightSize + leftSize))
        return sp;
    const int32_t comparison = static_cast<int32_t>((word >> 8) & 15);
    if (comparison > GREATER)
        return VM_ScriptCompare(word, sp, frame);
    return VM_WithInputs(rightType, sp, leftType, sp + rightSize,
                         [&] { return Classic(comparison, sp, frame, rightType, leftType); });
}
