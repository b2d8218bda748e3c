/*
 * Replaces the typed cell on top of the operand stack by the same value in another type. DoConv
 * hands script conversions away and checks the cell, and Convert then picks FromValue, FromString
 * or FromNumber by the source type. Each gives an empty optional for a target it has no rule for,
 * which Convert turns into a fatal error with the stack left as it was. Otherwise the old cell is
 * released and the result is written in its place.
 */
#include "runtime/code/ArgGetters.h"
#include "base/console/ReportError.h"
#include "runtime/code/StringParse.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_ScriptSemantics.h"
#include "runtime/code/VM_Operand.h"
#include "runtime/code/VM_Stack.h"

#include <cinttypes>
#include <cstdio>
#include <optional>

namespace {

using K = VMOperandKind;

// The source type decides which member of the operand holds the number: d for doubles and floats,
// l for the rest. With %g a real keeps six significant digits, so 2.5 gives "2.5" and 1234567
// gives "1.23457e+06".
RefString* TextOf(const VMOperand& o, int32_t from)
{
    char text[64];
    switch (from)
    {
    case VM_DOUBLE:
    case VM_FLOAT: std::snprintf(text, sizeof text, "%g", o.d); break;
    case VM_INT: std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(o.l)); break;
    case VM_LONG: std::snprintf(text, sizeof text, "%" PRId64, o.l); break;
    default: return RefString_Create(o.l != 0 ? "true" : "false");
    }
    return RefString_Create(text);
}

// A value converted by the argument getters' rules, or to its text form.
std::optional<VMOperand> FromValue(const RValue* v, int32_t to)
{
    switch (to)
    {
    case VM_DOUBLE: return VMOperand{K::Double, Arg_GetReal(v, 0)};
    case VM_FLOAT: return VMOperand{K::Float, Arg_GetFloat(v, 0)};
    case VM_INT: return VMOperand{K::Int, 0, Arg_GetInt32(v, 0)};
    case VM_LONG: return VMOperand{K::Long, 0, Arg_GetInt64(v, 0)};
    case VM_BOOL: return VMOperand{K::Bool, 0, Arg_GetBool(v, 0) ? 1 : 0};
    case VM_STRING:
    {
        // A string value shares its record instead of copying the text. The extra reference is
        // needed because Convert releases the source cell afterwards, which would otherwise take
        // the result's record with it.
        if (RValue_GetKind(v) == VALUE_STRING)
        {
            if (v->pRefString != nullptr)
                RefString_AddRef(v->pRefString);
            return VMOperand{K::String, 0, 0, v->pRefString};
        }
        ScopedTextBuilder text;
        TextBuilder_AppendValue(&text.builder, v);
        return VMOperand{K::String, 0, 0, RefString_Create(TextBuilder_Text(&text.builder))};
    }
    default: return std::nullopt;
    }
}

std::optional<VMOperand> FromString(const RefString* s, int32_t to)
{
    const char* text = RefString_Text(s);
    switch (to)
    {
    case VM_DOUBLE:
    case VM_FLOAT:
    {
        // The number starts at zero, so a text the parser rejects without storing anything
        // converts to 0 if ReportError returns.
        double d = 0;
        if (!String_ParseReal(text, &d))
            ReportError("unable to convert string \"%s\" to float", text);
        return VMOperand{to == VM_DOUBLE ? K::Double : K::Float, d};
    }
    case VM_INT:
    case VM_LONG:
    {
        int64_t l = 0;
        if (!String_ParseInt64(text, &l))
            ReportError("unable to convert string \"%s\" to int64", text);
        // The text is parsed at 64 bits and an int keeps the low 32 of them: "4294967297" becomes
        // 1.
        return VMOperand{to == VM_INT ? K::Int : K::Long, 0, to == VM_INT ? static_cast<int32_t>(l) : l};
    }
    case VM_BOOL:
    {
        bool failed = false;
        return VMOperand{K::Bool, 0, String_ToBool(text, true, &failed) ? 1 : 0};
    }
    case VM_STRING:
        if (s != nullptr)
            RefString_AddRef(const_cast<RefString*>(s));
        return VMOperand{K::String, 0, 0, s};
    default: return std::nullopt;
    }
}

// The typed-cell rules between d, f, i, l and b.
std::optional<VMOperand> FromNumber(const VMOperand& o, int32_t from, int32_t to)
{
    const bool isBool = from == VM_BOOL;
    switch (to)
    {
    case VM_DOUBLE:
        if (from == VM_FLOAT)
            return VMOperand{K::Double, static_cast<double>(static_cast<int64_t>(o.d))};
        return VMOperand{K::Double, isBool ? (o.l != 0 ? 1.0 : 0.0) : VM_AsDouble(o)};
    case VM_FLOAT: return VMOperand{K::Float, isBool ? (o.l != 0 ? 1.0 : 0.0) : VM_AsDouble(o)};
    case VM_INT: return VMOperand{K::Int, 0, isBool ? (o.l != 0) : static_cast<int32_t>(VM_AsInt64(o))};
    case VM_LONG: return VMOperand{K::Long, 0, isBool ? (o.l != 0) : VM_AsInt64(o)};
    case VM_BOOL:
        // Reals are true above one half, so 0.5 is false and 0.51 is true. Integers need to be
        // positive, so -1 is false, while a bool cell is true for any nonzero content.
        if (from == VM_DOUBLE || from == VM_FLOAT)
            return VMOperand{K::Bool, 0, o.d > 0.5};
        return VMOperand{K::Bool, 0, isBool ? (o.l != 0) : (o.l > 0)};
    case VM_STRING: return VMOperand{K::String, 0, 0, TextOf(o, from)};
    case VM_VAR:
        // Longs and bools keep their own kind inside a value; the other numbers become reals, so
        // the int 7 turns into 7.0.
        if (from == VM_LONG)
            return VMOperand{K::Long, 0, o.l};
        if (isBool)
            return VMOperand{K::Bool, 0, o.l != 0};
        return VMOperand{K::Double, VM_AsDouble(o)};
    default: return std::nullopt;
    }
}

// Refuses the kinds that have no conversion before an argument getter sees them. Undefined and
// null pass for a bool target alone, where Convert makes them false itself.
bool CheckValue(VMFrame* frame, const RValue* v, int32_t to)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_ARRAY: VM_FatalError(frame, "DoConv :1: illegal array use"); return false;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        if (to == VM_BOOL)
            return true;
        VM_FatalError(frame, "DoConv :1: illegal undefined/null use");
        return false;
    case VALUE_UNSET: VM_FatalError(frame, "DoConv :1: Could not find variable"); return false;
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_PTR:
    case VALUE_OBJECT: return true;
    default: VM_FatalError(frame, "DoConv :1: Malformed variable"); return false;
    }
}

// The classic conversion of the cell at sp.
uint8_t* Convert(uint8_t* sp, VMFrame* frame, int32_t from, int32_t to)
{
    const int32_t size = VM_CellSize(from);
    std::optional<VMOperand> result;
    if (from == VM_VAR)
    {
        // This is a plain copy that takes no reference: the cell on the stack stays the owner
        // until it is released below.
        const auto v = VM_Load<RValue>(sp);
        if (!CheckValue(frame, &v, to))
            return sp;
        const uint32_t kind = RValue_GetKind(&v);
        if (to == VM_BOOL && (kind == VALUE_UNDEFINED || kind == VALUE_NULL))
            result = VMOperand{K::Bool, 0, 0};
        else
            result = FromValue(&v, to);
    }
    else if (from == VM_STRING)
        result = to == VM_VAR ? std::optional<VMOperand>(VMOperand{K::String, 0, 0, VM_Load<RefString*>(sp)})
                              : FromString(VM_Load<RefString*>(sp), to);
    else
        result = FromNumber(VM_ReadOperand(from, sp), from, to);
    if (!result)
    {
        VM_FatalError(frame, "DoConv :: Execution Error");
        return sp;
    }
    // A string moving into a value keeps its reference.
    if (!(from == VM_STRING && to == VM_VAR))
        VM_ReleaseCell(from, sp);
    // The result may overlap the old cell, so it is written last. Both end at the same upper
    // address: an int turned into a value frees 4 bytes and takes 16, leaving sp 12 lower.
    return VM_WriteResult(sp + size, *result, to == VM_VAR);
}

} // namespace

VM_HANDLER(DoConv)
{
    static_cast<void>(operand);
    // Bits 8 and 9 select the script conversions; 10 and 11 alone keep the classic ones.
    if ((word & 0x300) != 0)
        return VM_ScriptConv(word, sp, frame);
    const int32_t from = VM_FirstType(word);
    const int32_t to = VM_SecondType(word);
    const int32_t size = VM_CellSize(from);
    // Cells of no size and debugger strings cannot be converted from.
    if (size == 0 || from == VM_DEBUG_STRING)
    {
        VM_FatalError(frame, "DoConv :: Execution Error");
        return sp;
    }
    if (!VM_CanPop(frame, sp, size))
        return sp;
    return VM_WithInputs(from, sp, VM_NONE, nullptr, [&] { return Convert(sp, frame, from, to); });
}
