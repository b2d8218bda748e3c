// The script-semantics modes of the arithmetic, logic, conversion and
// comparison instructions (bits 8-11 of the word): both operands are
// handled as values with the conversions of the script-object runtime.
#pragma once

#include "runtime/code/VM_Frame.h"

enum class VMScriptOp
{
    Add,        // mode 1: primitives, concatenation when either is a string
    AddNumbers, // mode 2
    Sub,
    Mul,
    Div,
    Mod,
    And,
    Or,
    Xor,
    Shl,
    Shr,
};

uint8_t* VM_ScriptBinary(VMScriptOp op, uint32_t word, uint8_t* sp, VMFrame* frame);
// "neg" modes 1 (negation) and 2 (unary plus), "not" modes 1 (logical) and 2 (bitwise).
uint8_t* VM_ScriptNeg(uint32_t word, uint8_t* sp, VMFrame* frame);
uint8_t* VM_ScriptNot(uint32_t word, uint8_t* sp, VMFrame* frame);
// "conv" with bit 8 (to bool) or bit 9 (to number).
uint8_t* VM_ScriptConv(uint32_t word, uint8_t* sp, VMFrame* frame);
// "set" comparison kinds 7 to 15.
uint8_t* VM_ScriptCompare(uint32_t word, uint8_t* sp, VMFrame* frame);
