// A stack cell read as a number or string operand of the arithmetic,
// comparison and conversion instructions.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/RefString.h"

#include <cstdint>

enum class VMOperandKind : uint8_t
{
    Double,
    Float,
    Int,
    Long,
    Bool,
    String,
    Reference,
    Undefined,
    Array,
    Pointer,
    Malformed,
};

struct VMOperand
{
    VMOperandKind kind;
    double d = 0;
    int64_t l = 0;
    const RefString* s = nullptr;
};

// Reads the cell of the type; a value cell is read by its value's kind.
// Does not take references.
VMOperand VM_ReadOperand(int32_t type, const uint8_t* cell);

inline bool VM_IsIntegral(VMOperandKind k)
{
    return k == VMOperandKind::Int || k == VMOperandKind::Long || k == VMOperandKind::Bool;
}
inline double VM_AsDouble(const VMOperand& o) { return VM_IsIntegral(o.kind) ? static_cast<double>(o.l) : o.d; }
inline int64_t VM_AsInt64(const VMOperand& o) { return VM_IsIntegral(o.kind) ? o.l : static_cast<int64_t>(o.d); }

// Writes a result in place of the popped cells: a value when asValue, else
// a typed cell. Returns the new stack pointer.
uint8_t* VM_WriteResult(uint8_t* sp, const VMOperand& result, bool asValue);

// Comparison kinds 1 to 6 (less, less or equal, equal, not equal, greater
// or equal, greater) of a difference left - right under the epsilon.
inline bool VM_DecideComparison(int32_t comparison, double difference, double epsilon)
{
    switch (comparison)
    {
    case 1: return difference < -epsilon;
    case 2: return difference <= epsilon;
    case 3: return difference >= -epsilon && difference <= epsilon;
    case 4: return !(difference >= -epsilon && difference <= epsilon);
    case 5: return difference >= -epsilon;
    case 6: return difference > epsilon;
    default: return false;
    }
}
