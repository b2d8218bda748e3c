// Number operands of the fast paths: the four arithmetic instructions that
// have one, and cells read as doubles.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/VM_Bytecode.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/ValueConversion.h"

#include <optional>

enum class VMArith
{
    Add,
    Sub,
    Mul,
    Div,
};

// The arithmetic of handler slots 12, 13, 8 and 9.
inline std::optional<VMArith> VM_ArithOf(int32_t slot)
{
    switch (slot)
    {
    case 12: return VMArith::Add;
    case 13: return VMArith::Sub;
    case 8: return VMArith::Mul;
    case 9: return VMArith::Div;
    default: return std::nullopt;
    }
}

template <VMArith O> inline double VM_Apply(double a, double b)
{
    if constexpr (O == VMArith::Add)
        return a + b;
    else if constexpr (O == VMArith::Sub)
        return a - b;
    else if constexpr (O == VMArith::Mul)
        return a * b;
    else
        return a / b;
}

// Cells of the number types: double, int32, and values.
constexpr int32_t VM_NumberCellSize(int32_t type) { return type == VM_VAR ? 16 : type == VM_DOUBLE ? 8 : 4; }

// A cell of the type as a number: a real value, a double or an int32; false
// for a value of any other kind.
template <int32_t Type> inline bool VM_ReadNumber(const uint8_t* cell, double& out)
{
    if constexpr (Type == VM_VAR)
    {
        if (VM_Load<uint32_t>(cell + 12) != VALUE_REAL)
            return false;
        out = VM_Load<double>(cell);
    }
    else if constexpr (Type == VM_DOUBLE)
        out = VM_Load<double>(cell);
    else
        out = VM_Load<int32_t>(cell);
    return true;
}

// A real value (the RValue is what a value cell holds) as a number.
inline bool VM_RealOf(const RValue* value, double& out)
{
    if (value->kind != VALUE_REAL)
        return false;
    out = value->real;
    return true;
}

// The int32 that "conv.v.i" makes of a real: its truncation to int64, cut
// to 32 bits (reals in the int32 range, the common case, convert directly).
inline bool VM_InIndexRange(double number)
{
    return number > -2147483649.0 && number < 2147483648.0;
}
inline int32_t VM_IndexOfReal(double number)
{
    if (VM_InIndexRange(number))
        return static_cast<int32_t>(number);
    return static_cast<int32_t>(Real_TruncToInt64(number));
}

// Pushes an arithmetic result where the operands were: a real value when
// either operand was a value cell, else a double cell.
template <int32_t Left, int32_t Right> inline uint8_t* VM_PushResult(uint8_t* sp, double result)
{
    if constexpr (Left == VM_VAR || Right == VM_VAR)
    {
        sp -= 16;
        VM_StoreWhole(sp, RValue{{result}, 0, VALUE_REAL});
    }
    else
    {
        sp -= 8;
        VM_Store(sp, result);
    }
    return sp;
}
