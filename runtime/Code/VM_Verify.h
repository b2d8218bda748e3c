// Checks bytecode before it first runs: following every path from the
// entry, the cells each instruction takes must be on the operand stack with
// types that the instruction can read (a value or string cell read as
// anything else, or anything else read as one, would misuse its bytes), and
// paths that meet must agree on the stack. Constructs whose stack effect
// depends on values at run time stop the check of their path; code reached
// only through a thrown exception is not checked.
#pragma once

#include <cstdint>
#include <string>

struct VMVerifyResult
{
    int32_t offset = -1; // the first instruction that fails, -1 when none
    std::string reason;
};

VMVerifyResult VM_VerifyCode(const uint8_t* code, int32_t length, int32_t start);

class CCode;
struct VMFrame;

// Checks the code's bytecode from its entry on its first run; a failure is
// the fatal error naming the instruction. False when the code may not run.
bool VM_CheckCode(CCode* code, VMFrame* frame);
