// Checks bytecode before it first runs: following every path from the
// entry, the cells each instruction takes must be on the operand stack with
// types that the instruction can read (a value or string cell read as
// anything else, or anything else read as one, would misuse its bytes), and
// paths that meet must agree on the stack. A path stops at an instruction
// that fails at run time whatever the values (its effect is not followed);
// a target computed at run time is followed as an instance, and the run
// refuses one that names the stack-top form. A stack deeper than 1048576
// cells is refused. Code reached only through a thrown exception is not
// checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VMVerifyResult
{
    int32_t offset = -1; // the first instruction that fails, -1 when none
    std::string reason;
    // Code that passes: the with blocks (their pushenv offsets, in order)
    // whose target is computed at run time, which the check follows as
    // instances; the run refuses the stack-top form there.
    std::vector<int32_t> computedWithTargets;
    // What the check kept: the states of the places where paths may meet,
    // and the cells made for all its states.
    int32_t keptStates = 0;
    int64_t cells = 0;
};

VMVerifyResult VM_VerifyCode(const uint8_t* code, int32_t length, int32_t start);

// The saved scope of a with block in a stack shape: its size depends on its targets.
constexpr int32_t VM_STACK_SHAPE_WITH = -1;

struct VMStackShape
{
    std::vector<int32_t> types; // cell types from the stack start up; VM_STACK_SHAPE_WITH for a with block
    int32_t inputs = 0;         // the top cells that the instruction takes
};

// The operand stack before the instruction at offset of code that passes
// the check; false when the check reaches the offset on no path.
bool VM_StackShapeAt(const uint8_t* code, int32_t length, int32_t start, int32_t offset, VMStackShape* shape);

class CCode;
struct VMFrame;

// Checks the code's bytecode from its entry on its first run; a failure is
// the fatal error naming the instruction. False when the code may not run.
// The code's mark after a check that passed:
constexpr uint8_t VM_CODE_CHECK_PASSED = 1;
bool VM_CheckCode(CCode* code, VMFrame* frame);
