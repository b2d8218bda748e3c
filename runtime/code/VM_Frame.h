// The state of one interpreter run: the frame of a VMExec, the record that
// heads its operand stack, and the fatal-error exit of the instructions.
#pragma once

#include "runtime/code/CCode.h"
#include "runtime/code/CurrentArguments.h"
#include "runtime/code/RValue.h"
#include "runtime/code/VM_Bytecode.h"

#include <cstddef>
#include <cstdint>

class VMBuffer;

constexpr uint32_t VM_CALL_RECORD_MARKER = 0xaabbccddu;
constexpr int32_t VM_STACK_BLOCK_SIZE = 0x8000;
constexpr int32_t VM_STACK_MARGIN = 0x400;
// The largest interpreter stack (it doubles as it grows) and the most script
// calls under way at once, counting nested runs: far beyond what a game
// needs, so that runaway recursion ends in "stack overflow in <script>".
// Distances from the block top, kept as int32 in call and try records, fit.
constexpr int64_t VM_STACK_MAX_SIZE = int64_t{1} << 30;
constexpr int32_t VM_CALL_DEPTH_LIMIT = 500000;

// Heads the operand stack of a frame; holds the caller's state for a script
// call made inside the loop (what the caller's code gives, its name, buffer
// and debug table, comes back from pCode).
struct VMCallRecord
{
    uint32_t marker;
    int32_t returnOffset;
    int32_t callOffset; // the caller's call instruction, where it stands until the result is placed
    int32_t argumentCount;
    int32_t stackStart; // distance from the block top, -1 for none
    int32_t localsGiven;
    int32_t argumentArea; // distance from the block top
    ZqObjectBase* pSelf;
    ZqObjectBase* pOther;
    CCode* pCode;
    void* pTry;
    ZqObjectBase* pLocals;
    // The caller's record at returnOffset when the call knew it (a call from
    // the prepared loop; the end of the code's after its last instruction),
    // so that the return need not look it up; else null.
    const VMDecoded* pReturn;
};

// Who owns a frame's locals object: it was given (or the code runs without
// locals), the frame made it and releases it, or the frame makes it on the
// first write to a local.
enum VMLocalsOwner : int32_t
{
    VM_LOCALS_OWNED = 0,
    VM_LOCALS_GIVEN = 1,
    VM_LOCALS_ON_FIRST_WRITE = 2,
};

// Call records lie on the byte-addressed stack at any address: their fields
// are read and written one by one (VM_Stack.h).
#define VM_RECORD_GET(record, field) VM_Load<decltype(VMCallRecord::field)>((record) + offsetof(VMCallRecord, field))
#define VM_RECORD_SET(record, field, value)                                                                            \
    VM_Store<decltype(VMCallRecord::field)>((record) + offsetof(VMCallRecord, field), (value))

// Every run sets up its own frame: VMExec gives each field its value (no
// default initialisers, which would clear the whole record before every
// event and script run).
struct VMFrame
{
    VMFrame* pChild;
    VMFrame* pParent;
    uint8_t* pStack;
    int64_t stackSize;
    int32_t localsGiven; // VMLocalsOwner
    ZqObjectBase* pLocals;
    ZqObjectBase* pSelf;
    ZqObjectBase* pOther;
    // The running code; its name, source text and debug table are read from
    // it (VM_CodeName), not copied in with every call and return.
    CCode* pCode;
    const uint8_t* pCodeBytes;
    int32_t length;
    RValue* pArgs;
    int32_t argCount;
    uint8_t* pStackStart;
    int32_t pc;
    int32_t instruction;
    int32_t currentOffset;
    int32_t inlineDepth;
    // Script calls under way outside this frame (each outer frame with its
    // inline calls), for the call depth limit.
    int32_t outerDepth;
    VMHandler* pHandlers;
    int32_t* pIndex;
    const VMDecoded* pDecoded;
    // The current call's row of local cells (VM_LocalCells.h): slot k holds
    // the cell of the k-th local that the code names, or null until found.
    RValue** pCells;
    int32_t cellRow;
    // While a builtin runs: the end of its argument cells as a distance from
    // the block top (where a try hook's result cell ends).
    int32_t builtinArgsEnd;
    // Set by a return at the outermost level: the block's result value.
    bool returned;
    RValue result;
    // Set by a fatal error while errors are silenced, or when the game quits
    // during the block: the whole block ends, its inline calls with it.
    bool failed;
    // Set once what an error left on the stack has been released.
    bool abandoned;
    // What the loop's end gives back: the running script's arguments before
    // this run, and the caller's argument array that receives the arguments
    // (null when nothing is copied back).
    CurrentArguments callerArguments;
    RValue* pCallerArgs;
    int32_t callerArgc;
};

// The running code's name ("<unknown>" without one), and its source text and
// debug table for line lookup.
inline const char* VM_CodeName(const VMFrame* frame)
{
    return frame->pCode->m_pName != nullptr ? frame->pCode->m_pName : "<unknown>";
}
inline const char* VM_CodeSource(const VMFrame* frame)
{
    return frame->pCode->m_pSource;
}
inline const VMBuffer* VM_CodeDebugTable(const VMFrame* frame)
{
    return frame->pCode->m_pDebugInfo;
}

// The frame of the innermost running VMExec, null outside the interpreter.
extern VMFrame* g_pCurrentVMFrame;

// Moves the frame to code offset target (a control transfer).
void VM_JumpTo(VMFrame* frame, int32_t target);

// Counts a branch taken: every 4096th pumps the window messages, so that a
// long loop leaves the window responsive and a quit ends it. False when the
// game is quitting: the block has ended (quietly, with its inline calls).
extern uint32_t g_VMBranchCount;
// Pumps a run may still take before it is ended as failed; 0: no limit
// (the debugger's watches and conditions have one, so a loop cannot hang the game).
extern uint32_t g_VMPumpsLeft;
bool VM_PumpAtBranch(VMFrame* frame);
// For work inside one instruction whose length a script chooses (a string of
// a billion characters), between its pieces: pumps the window messages; true
// when the game is quitting, and then the running block has ended as at a
// branch, so that the work stops quietly.
bool VM_QuitDuringWork();
inline bool VM_CountBranch(VMFrame* frame) { return (++g_VMBranchCount & 0xfffu) != 0 || VM_PumpAtBranch(frame); }

// Makes the frame's current call's arguments the running script's (what
// argument_count and argument[i] read through the builtin variables); done
// whenever the call or the argument area changes.
inline void VM_PublishArguments(const VMFrame* frame)
{
    g_CurrentArguments = CurrentArguments{frame->argCount, frame->pArgs};
}

// Raises "stack overflow in <script>" for the frame's running code: a script
// exception once the game is loaded (a try block can catch it, uncaught it
// ends the game); reported without one, it ends the block.
void VM_StackOverflow(VMFrame* frame, const char* name);

// Raises a fatal runtime error: the error report ends the run with exit
// code -1. While errors are silenced it ends the current block instead.
void VM_FatalError(VMFrame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
