#include "base/console/ReportError.h"
#include "base/support/ProcessState.h"
#include "base/window/ProcessMessages.h"
#include "runtime/code/RefString.h"
#include "runtime/code/TypedOperand.h"
#include "runtime/code/VM_Abandon.h"
#include "runtime/code/VM_Call.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/debug/Debug_PauseState.h"
#include "runtime/registry/GameData_Strings.h"

#include <cstring>

namespace {

// A new string record for a string-table entry; the empty text for an
// entry of length zero, a null pointer for a missing one.
RefString* TableString(uint32_t index)
{
    const char* text = String_Get(index);
    return text != nullptr ? RefString_Create(text) : nullptr;
}

// A copy of an entry of the debugger's string table (the strings of a
// breakpoint condition); a null pointer for an entry that is null or missing.
RefString* DebugString(uint32_t index)
{
    const DebugPauseState& state = Debug_PauseState;
    const char* text =
        state.strings != nullptr && index < static_cast<uint32_t>(state.stringCount) ? state.strings[index] : nullptr;
    return text != nullptr ? RefString_Create(text) : nullptr;
}

uint8_t* Unsupported(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    VM_FatalError(frame, "Unsupported instruction %08x at 0x%08x", word, static_cast<uint32_t>(frame->currentOffset));
    return sp;
}

uint8_t* Branch(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    VM_JumpTo(frame, frame->currentOffset + VM_BranchDistance(word));
    return sp;
}

// Pops the bool cell of a conditional branch; branches when it equals want.
uint8_t* BranchIf(uint32_t word, uint8_t* sp, VMFrame* frame, bool want)
{
    if (!VM_CountBranch(frame) || !VM_CanPop(frame, sp, 4))
        return sp;
    const bool value = VM_Load<int32_t>(sp) != 0;
    sp += 4;
    if (value == want)
        Branch(word, sp, frame);
    return sp;
}

// Ends the block at the outermost level with the top cell as its result.
void EndBlock(VMFrame* frame) { VM_JumpTo(frame, frame->length); }

} // namespace

uint32_t g_VMBranchCount = 0;
uint32_t g_VMPumpsLeft = 0;

namespace {

// While the game runs any quit taken counts; the game's end events run to
// their end (they may save what the player has done), so there only a
// further quit, taken by this pump, stops them.
bool PumpForQuit()
{
    const uint32_t quitsBefore = g_RunnerProcess.quitMessages;
    ProcessMessages();
    return g_RunnerProcess.gameEnding == 0 ? g_RunnerProcess.quitReceived != 0
                                           : g_RunnerProcess.quitMessages != quitsBefore;
}

void EndForQuit(VMFrame* frame)
{
    // The next branch of an enclosing run pumps and ends too.
    g_VMBranchCount = 0xfff;
    frame->pc = frame->length;
    frame->failed = true;
}

} // namespace

bool VM_PumpAtBranch(VMFrame* frame)
{
    if (g_VMPumpsLeft != 0 && --g_VMPumpsLeft == 0)
    {
        g_ErrorRaised = 1;
        frame->pc = frame->length;
        frame->failed = true;
        return false;
    }
    if (!PumpForQuit())
        return true;
    EndForQuit(frame);
    return false;
}

bool VM_QuitDuringWork()
{
    if (!PumpForQuit())
        return false;
    if (g_pCurrentVMFrame != nullptr)
        EndForQuit(g_pCurrentVMFrame);
    return true;
}

VM_HANDLER(DoPush)
{
    const int32_t type = VM_FirstType(word);
    // Types with an operand read it from the code: without the operand bit
    // that would be the next instruction.
    if ((word & VM_OPERAND_BIT) == 0 && type < VM_NONE && type != VM_VAR)
        return Unsupported(word, sp, frame);
    switch (type)
    {
    case VM_DOUBLE:
    case VM_LONG:
        sp -= 8;
        std::memcpy(sp, operand, 8);
        return sp;
    case VM_FLOAT:
    case VM_INT:
    case VM_BOOL:
        sp -= 4;
        std::memcpy(sp, operand, 4);
        return sp;
    case VM_STRING:
        sp -= 8;
        VM_Store(sp, TableString(VM_Load<uint32_t>(operand)));
        return sp;
    case VM_IMMEDIATE: return DoPushImmediate(word, sp, operand, frame);
    case VM_VAR: return VM_PushVariable(word, sp, operand, frame);
    case VM_DEBUG_STRING:
        sp -= 8;
        VM_Store(sp, DebugString(VM_Load<uint32_t>(operand)));
        return sp;
    default: return sp;
    }
}

VM_HANDLER(DoPushImmediate)
{
    static_cast<void>(operand);
    static_cast<void>(frame);
    sp -= 4;
    VM_Store<int32_t>(sp, VM_Field(word));
    return sp;
}

VM_HANDLER(DoPopNull)
{
    if (word >= VM_BREAK_WORD_MIN)
        return DoBreak(word, sp, operand, frame);
    // Types 7 and above discard nothing: the top cell, whatever it is, stays.
    const int32_t type = VM_FirstType(word);
    if (type >= VM_DEBUG_STRING)
        return sp;
    const int32_t size = VM_CellSize(type);
    if (!VM_CanPop(frame, sp, size))
        return sp;
    VM_ReleaseCell(type, sp);
    return sp + size;
}

VM_HANDLER(DoBranch)
{
    static_cast<void>(operand);
    return VM_CountBranch(frame) ? Branch(word, sp, frame) : sp;
}

VM_HANDLER(DoBranchTrue)
{
    static_cast<void>(operand);
    return BranchIf(word, sp, frame, true);
}

VM_HANDLER(DoBranchFalse)
{
    static_cast<void>(operand);
    return BranchIf(word, sp, frame, false);
}

// The returned cell becomes the block's result value.
VM_HANDLER(DoRet)
{
    static_cast<void>(operand);
    const int32_t type = VM_FirstType(word);
    const int32_t size = VM_CellSize(type);
    if (!VM_CanPop(frame, sp, size))
        return sp;
    RValue value;
    RValue_InitUnset(&value);
    if (type == VM_IMMEDIATE || type == VM_UNDEFINED)
        value.kind = VALUE_UNDEFINED;
    else
        VM_ReadTypedOperand(&value, type, sp);
    // Values and strings move into the result; nothing else owns anything.
    if (type == VM_DEBUG_STRING)
        VM_ReleaseCell(type, sp);
    VM_ReleaseLeftovers(frame, sp + size, frame->currentOffset);
    if (frame->inlineDepth > 0)
    {
        uint8_t* end = VM_ReturnFromCall(sp + size, frame).sp - 16;
        VM_Store(end, value);
        return end;
    }
    RValue_Destroy(&frame->result);
    frame->result = value;
    frame->returned = true;
    EndBlock(frame);
    return frame->pStackStart;
}

VM_HANDLER(DoExit)
{
    static_cast<void>(word);
    static_cast<void>(operand);
    VM_ReleaseLeftovers(frame, sp, frame->currentOffset);
    if (frame->inlineDepth > 0)
        return VM_ReturnWith(sp, frame, VALUE_UNDEFINED, 0);
    EndBlock(frame);
    return frame->pStackStart;
}

