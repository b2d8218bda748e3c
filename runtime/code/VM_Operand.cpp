/*
 * Moves operands between raw stack cells and the VMOperand form that instructions compute with.
 * VM_ReadOperand widens a cell to a kind with a double, int64 or string payload, and
 * VM_WriteResult pushes a result back as a 16-byte value or a smaller typed cell. Strings pass
 * through as bare pointers, with no reference added or released on either way.
 */
#include "runtime/code/VM_Operand.h"

#include "runtime/code/VM_Bytecode.h"
#include "runtime/code/VM_Stack.h"

VMOperand VM_ReadOperand(int32_t type, const uint8_t* cell)
{
    // Types and value kinds without a case below stay Malformed.
    VMOperand o{VMOperandKind::Malformed};
    switch (type)
    {
    case VM_DOUBLE: o = {VMOperandKind::Double, VM_Load<double>(cell)}; break;
    case VM_FLOAT: o = {VMOperandKind::Float, VM_Load<float>(cell)}; break;
    case VM_INT: o = {VMOperandKind::Int, 0, VM_Load<int32_t>(cell)}; break;
    case VM_LONG: o = {VMOperandKind::Long, 0, VM_Load<int64_t>(cell)}; break;
    case VM_BOOL: o = {VMOperandKind::Bool, 0, VM_Load<int32_t>(cell)}; break;
    case VM_STRING:
    case VM_DEBUG_STRING: o = {VMOperandKind::String, 0, 0, VM_Load<RefString*>(cell)}; break;
    case VM_VAR:
    {
        const auto v = VM_Load<RValue>(cell);
        switch (RValue_GetKind(&v))
        {
        case VALUE_REAL: o = {VMOperandKind::Double, v.real}; break;
        // A bool value keeps its payload as a real, so it reads as Double, while a VM_BOOL cell
        // holds an int32 and reads as Bool.
        case VALUE_BOOL: o = {VMOperandKind::Double, v.real}; break;
        case VALUE_STRING: o = {VMOperandKind::String, 0, 0, v.pRefString}; break;
        case VALUE_INT32: o = {VMOperandKind::Int, 0, v.v32}; break;
        case VALUE_INT64: o = {VMOperandKind::Long, 0, v.v64}; break;
        // The payload bits go to l, but the kind is not integral, so VM_AsDouble and VM_AsInt64 do
        // not use them.
        case VALUE_ARRAY: o = {VMOperandKind::Array, 0, v.v64}; break;
        case VALUE_PTR: o = {VMOperandKind::Pointer, 0, v.v64}; break;
        case VALUE_UNDEFINED: o = {VMOperandKind::Undefined}; break;
        default: break;
        }
        break;
    }
    default: break;
    }
    return o;
}

uint8_t* VM_WriteResult(uint8_t* sp, const VMOperand& result, bool asValue)
{
    if (asValue)
    {
        RValue v{};
        switch (result.kind)
        {
        // The int32 fills only half of the payload, so the whole is cleared first.
        case VMOperandKind::Int: v.v64 = 0; v.v32 = static_cast<int32_t>(result.l); v.kind = VALUE_INT32; break;
        case VMOperandKind::Long: v.v64 = result.l; v.kind = VALUE_INT64; break;
        case VMOperandKind::Bool: v.real = result.l != 0 ? 1.0 : 0.0; v.kind = VALUE_BOOL; break;
        case VMOperandKind::String: v.pRefString = const_cast<RefString*>(result.s); v.kind = VALUE_STRING; break;
        // Float widens to a real here, as a value has no float kind.
        default: v.real = result.d; v.kind = VALUE_REAL; break;
        }
        sp -= 16;
        VM_StoreWhole(sp, v);
        return sp;
    }
    // The cell size must match the result type that later instructions assume: 4 bytes for int,
    // bool and float, 8 for the rest.
    switch (result.kind)
    {
    case VMOperandKind::Int:
    case VMOperandKind::Bool:
        sp -= 4;
        VM_Store(sp, static_cast<int32_t>(result.l));
        return sp;
    case VMOperandKind::Long: sp -= 8; VM_Store(sp, result.l); return sp;
    case VMOperandKind::String: sp -= 8; VM_Store(sp, result.s); return sp;
    case VMOperandKind::Float: sp -= 4; VM_Store(sp, static_cast<float>(result.d)); return sp;
    default: sp -= 8; VM_Store(sp, result.d); return sp;
    }
}
