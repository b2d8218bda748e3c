// The bytecode encoding: 32-bit instruction words (opcode byte, two 4-bit
// operand types and a 16-bit field), the operand sizes by type and the
// handler table indexed by the opcode's low five bits.
#pragma once

#include <cstdint>

struct VMFrame;
struct RValue;

enum VMType : int32_t
{
    VM_DOUBLE = 0,
    VM_FLOAT = 1,
    VM_INT = 2,
    VM_LONG = 3,
    VM_BOOL = 4,
    VM_VAR = 5,
    VM_STRING = 6,
    VM_DEBUG_STRING = 7,
    VM_NONE = 8,
    VM_UNDEFINED = 9,
    VM_IMMEDIATE = 15,
};

constexpr uint32_t VM_ONE_TYPE_BIT = 0x80000000u;
constexpr uint32_t VM_OPERAND_BIT = 0x40000000u;
constexpr uint32_t VM_BRANCH_BIT = 0x20000000u;
constexpr uint32_t VM_BREAK_WORD_MIN = 0xff000000u;

// Every handler takes (word, stack pointer, operand address, frame) and
// returns the new stack pointer; the stack grows downward.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

extern const VMHandler VMOpcodeTable[32];

// The prepared loop runs operations: preparation gives each instruction a
// record with an operation and what it decoded of the instruction. An
// operation takes its record, the stack pointer and the frame, and returns
// the new stack pointer with the record to run next, or null to hand back
// to the loop (the block ended, a call returned into other code, an unwind
// began); it keeps the frame's program counter up to date only then.
struct VMDecoded;
struct VMStep
{
    uint8_t* sp;
    const VMDecoded* next;
};
using VMOperation = VMStep (*)(const VMDecoded* op, uint8_t* sp, VMFrame* frame);

struct VMDecoded
{
    VMOperation run;
    VMOperation alone; // a fused operation's first instruction on its own
    int32_t offset;  // code offset of the instruction
    int32_t next;    // code offset of the following instruction
    int32_t local;   // slot of the local variable named, in a call's row of local cells; -1 for none
    int32_t local2;  // the variable id of an "argumentN" pushed; the index of a script called
    int32_t target;  // a branch's target instruction number; -1 for none
    int32_t compare; // a comparison's kind; the argument count of a script call
    double number;   // the constant operand of a fused run
    // The own member cell that the instruction's variable named in the
    // object of serial memberSerial (ZqObjectBase::m_serial), found on an
    // earlier run; never 0, so that no object matches before a first find.
    mutable uint64_t memberSerial = ~uint64_t{0};
    mutable RValue* memberCell = nullptr;
    // Where in its object's members' table the member was found last: the
    // objects a site meets in turn (the instances of a walk) mostly hold
    // their members in the same places. -1 before a first find.
    mutable int32_t memberSlot = -1;
};

extern const int32_t VMOperandSizeTable[16];

// The function operand of "call.i" that names a script called the common
// way: 100000 to 500000, but 499999 (which takes the script from argument 0).
constexpr int32_t VM_SCRIPT_FUNCTION_BASE = 100000;
inline bool VM_CallsScriptDirectly(int32_t m) { return m >= VM_SCRIPT_FUNCTION_BASE && m <= 500000 && m != 499999; }

inline int32_t VM_FirstType(uint32_t word) { return static_cast<int32_t>((word >> 16) & 15); }
inline int32_t VM_SecondType(uint32_t word) { return static_cast<int32_t>((word >> 20) & 15); }
inline int32_t VM_Slot(uint32_t word) { return static_cast<int32_t>((word >> 24) & 31); }
inline int32_t VM_Field(uint32_t word) { return static_cast<int16_t>(word & 0xffff); }
// The argument count of a call instruction.
inline int32_t VM_CallArgumentCount(uint32_t word)
{
    return static_cast<int32_t>(word & 0xffff);
}
// Bytes from the start of the word to the next instruction.
inline int32_t VM_InstructionSize(uint32_t word)
{
    return 4 + ((word & VM_OPERAND_BIT) != 0 ? VMOperandSizeTable[VM_FirstType(word)] : 0);
}
// The branch target's distance in bytes from the branch word.
inline int32_t VM_BranchDistance(uint32_t word)
{
    return static_cast<int32_t>(static_cast<uint32_t>(word) << 9) >> 7;
}
// Bytes a cell of the type takes on the interpreter stack (floats keep
// their 4 bytes).
inline int32_t VM_CellSize(int32_t type)
{
    switch (type)
    {
    case VM_DOUBLE:
    case VM_LONG:
    case VM_STRING:
    case VM_DEBUG_STRING: return 8;
    case VM_FLOAT:
    case VM_INT:
    case VM_BOOL: return 4;
    case VM_VAR: return 16;
    default: return 0;
    }
}
