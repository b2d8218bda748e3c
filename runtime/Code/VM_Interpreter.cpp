/*
 * Runs a block of bytecode to its end. VMExec builds a frame on a heap block, with the arguments
 * and a first call record at the top and the operand stack growing down from there, then has the
 * code checked and run. RunLoop passes each instruction to its handler, which returns the new
 * stack pointer. Script exceptions travel in g_VMUnwind, and native ones are turned into that form
 * by RunPrepared. Running frames form a chain from g_pCurrentVMFrame through pParent, and the
 * destructor of Finish restores the caller's state however the run ends.
 */
#include "runtime/Code/VM_Interpreter.h"

#include "runner/Base/Console.h"
#include "runner/Error/Error_Main.h"
#include "runner/Option/Option_Main.h"
#include "runtime/Code/CCode.h"
#include "runtime/Code/CurrentSelf.h"
#include "runtime/Code/ReportError.h"
#include "runtime/Code/VMBuffer.h"
#include "runtime/Code/VM_Call.h"
#include "runtime/Code/VM_Frame.h"
#include "runtime/Code/VM_Handlers.h"
#include "runtime/Code/VM_Listing.h"
#include "runtime/Code/VM_Stack.h"
#include "runtime/Code/VM_Try.h"
#include "runtime/Code/VM_Verify.h"
#include "runtime/Code/JS_Exception.h"
#include "runtime/Code/ZqTSLException.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/Object/ObjectPool.h"
#include "runtime/Platform/MemoryManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// The innermost running frame, null when no bytecode runs. VMExec links each new frame to the
// previous one and puts that one back at the end.
VMFrame* g_pCurrentVMFrame = nullptr;
bool g_VMListingEnabled = false;
bool g_VMBadRefsIgnore = false;

const int32_t VMOperandSizeTable[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

// RunLoop does not index this table itself; it calls through the handler list of the prepared
// buffer. The last two slots share DoPopNull, so all 32 entries are callable.
const VMHandler VMOpcodeTable[32] = {
    DoPush,    DoPushLocal, DoPushGlobal, DoPushBuiltin, DoPushImmediate, DoPop,         DoDup,   DoConv,
    DoMul,     DoDiv,       DoRem,        DoMod,         DoAdd,           DoSub,         DoAnd,   DoOr,
    DoXor,     DoNeg,       DoNot,        DoShl,         DoShr,           DoSet,         DoBranch, DoBranchTrue,
    DoBranchFalse, DoCall,  DoPushEnv,    DoPopEnv,      DoRet,           DoExit,        DoPopNull, DoPopNull,
};

// Returns to its caller only while errors are silenced, so code after a call must still leave the
// instruction at once. Text beyond 1023 characters is cut off.
void VM_FatalError(VMFrame* frame, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_ErrorRaised = 1;
    if (g_ErrorsSilenced != 0)
    {
        // With pc at the end and no inline call left open, RunLoop stops at its next pass instead
        // of running further code.
        frame->pc = frame->length;
        frame->inlineDepth = 0;
        return;
    }
    Error_Show(text, true);
    Error_EndProcess(-1);
}

void VM_JumpTo(VMFrame* frame, int32_t target)
{
    // A target between instructions or outside the block would run operand
    // words as code.
    if (target < 0 || target > frame->length || (target & 3) != 0 ||
        (target < frame->length && frame->pIndex[target / 4] < 0))
    {
        VM_FatalError(frame, "Branch target 0x%08x outside the code of %s", static_cast<uint32_t>(target),
                      frame->pName != nullptr ? frame->pName : "<unknown>");
        return;
    }
    // Position and instruction number must change together, since RunLoop reads the code through
    // one and picks the handler through the other. A target of 12 takes entry 3 of pIndex, which
    // has one entry for each 4-byte word. A target equal to the length is allowed and ends the
    // block.
    frame->pc = target;
    frame->instruction = target < frame->length ? frame->pIndex[target / 4] : 0;
}

namespace {

uint8_t* StackTop(const VMFrame* frame) { return frame->pStack + frame->stackSize; }

// The block keeps every saved position as a distance from its top, so the
// old contents are copied to the top of the bigger block unchanged.
uint8_t* GrowStack(uint8_t* sp, VMFrame* frame)
{
    const int32_t newSize = frame->stackSize + VM_STACK_GROWTH;
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(newSize, __FILE__, __LINE__, true));
    // The added space lies at the low end, where the stack grows to. A cell 40 bytes below the old
    // top is again 40 bytes below the new top.
    std::memcpy(block + VM_STACK_GROWTH, frame->pStack, frame->stackSize);
    const ptrdiff_t delta = (block + VM_STACK_GROWTH) - frame->pStack;
    MemoryManager::Free(frame->pStack);
    frame->pStack = block;
    frame->stackSize = newSize;
    // Raw pointers into the old block must all move by the same distance: pStackStart, pArgs and
    // the sp handed back. A caller that goes on with its old sp would use freed memory.
    frame->pStackStart += delta;
    frame->pArgs = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(frame->pArgs) + delta);
    // The published arguments also point into the block, so they are published again when this
    // frame is the current one.
    if (g_pCurrentVMFrame == frame)
        VM_PublishArguments(frame);
    return sp + delta;
}

uint32_t FetchWord(const VMFrame* frame, int32_t offset)
{
    uint32_t word;
    std::memcpy(&word, frame->pCodeBytes + offset, 4);
    return word;
}

// Runs until the block ends or an unwind leaves this frame.
void RunLoop(VMFrame* frame, uint8_t* sp)
{
    for (;;)
    {
        // The length doubles as the stop position: a jump to the end and a silenced fatal error
        // both set pc to it.
        if (frame->pc >= frame->length)
        {
            // A callee that runs off its end returns the real 0.
            if (frame->inlineDepth == 0)
                return;
            sp = VM_ReturnWith(sp, frame, VALUE_REAL, 0);
            continue;
        }
        // Checked before each instruction, so every handler starts with at least VM_STACK_MARGIN
        // bytes free below sp.
        sp = VM_StackCheck(sp, frame);
        const int32_t offset = frame->pc;
        frame->currentOffset = offset;
        const uint32_t word = FetchWord(frame, offset);
        const int32_t size = VM_InstructionSize(word);
        if (offset + size > frame->length)
        {
            VM_FatalError(frame, "Instruction %08x at 0x%08x runs past the end of the code", word,
                          static_cast<uint32_t>(offset));
            return;
        }
        // Both counters step past the instruction before the handler runs, so that a branch can
        // overwrite them with its target.
        frame->pc = offset + size;
        const VMHandler handler = frame->pHandlers[frame->instruction++];
        sp = handler(word, sp, frame->pCodeBytes + offset + 4, frame);
        // When the catching frame is further out, this loop just returns with the unwind still
        // active. The outer loop then sees the same flag after its own handler comes back.
        if (g_VMUnwind.active)
        {
            if (g_VMUnwind.pTarget != frame)
                return;
            sp = VM_ResumeUnwind(frame);
        }
    }
}

void RunPrepared(VMFrame* frame, uint8_t* sp)
{
    frame->instruction = frame->pc < frame->length ? frame->pIndex[frame->pc / 4] : 0;
    // The entry offset must fall on the first word of an instruction. If the error is silenced, pc
    // is already at the end and RunLoop returns without calling a handler.
    if (frame->instruction < 0)
        VM_FatalError(frame, "Code of %s starts between instructions", frame->pName);
    for (;;)
    {
        try
        {
            RunLoop(frame, sp);
            return;
        }
        catch (const ZqTSLException& e)
        {
            // A runtime error or a value thrown natively: a script try block
            // takes it when there is one anywhere.
            g_pCurrentVMFrame = frame;
            // With no try record to take it, the exception goes on to the native caller, and
            // Finish cleans up this run on the way.
            if (!VM_HasActiveTry())
                throw;
            RValue value;
            e.ScriptValue(&value);
            JS_Throw(&value);
            RValue_Destroy(&value);
            if (!g_VMUnwind.active || g_VMUnwind.pTarget != frame)
                return;
            // The loop enters RunLoop again with the stack pointer for the resumed code; the old
            // sp may point into a block that has since been replaced.
            sp = VM_ResumeUnwind(frame);
        }
    }
}

} // namespace

uint8_t* VM_StackCheck(uint8_t* sp, VMFrame* frame)
{
    return sp - frame->pStack < VM_STACK_MARGIN ? GrowStack(sp, frame) : sp;
}

uint8_t* VM_StackReserve(uint8_t* sp, VMFrame* frame, int32_t bytes)
{
    // One step adds only VM_STACK_GROWTH bytes, so a large request may need several, each moving
    // the block.
    while (sp - bytes - frame->pStack < VM_STACK_MARGIN)
        sp = GrowStack(sp, frame);
    return sp;
}

void VMExec(CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, ZqObjectBase* locals, int argc,
            RValue* args)
{
    // Code without bytecode is a no-op that leaves result untouched.
    VMBuffer* buffer = code->m_pBytecode;
    if (buffer == nullptr)
        return;
    if (g_fTrace != 0)
        g_pDebugConsole->Output("script = %s\n", code->m_pName != nullptr ? code->m_pName : "<unknown>");
    if (g_VMListingEnabled)
        VMBuffer_WriteListing(code->m_pName, buffer, g_pDebugConsole);

    VMFrame frame;
    frame.stackSize = VM_STACK_BLOCK_SIZE;
    const int32_t n = std::max(argc, code->m_argumentCount);
    // Arguments past what fits in a first block leave room for the operand stack.
    frame.stackSize += (n * 16 / VM_STACK_GROWTH) * VM_STACK_GROWTH;
    frame.pStack = static_cast<uint8_t*>(MemoryManager::Alloc(frame.stackSize, __FILE__, __LINE__, true));
    uint8_t* top = StackTop(&frame);
    // The area has a cell for each declared or passed argument, whichever count is larger, below
    // 16 spare bytes at the top. With one argument passed and three declared, n is 3 and pArgs
    // lies 64 bytes below the top; cells 1 and 2 are filled with undefined.
    frame.pArgs = reinterpret_cast<RValue*>(top - 16 - n * 16);
    if (argc > 0)
        std::memcpy(static_cast<void*>(frame.pArgs), args, sizeof(RValue) * argc);
    for (int i = argc; i < n; ++i)
    {
        frame.pArgs[i].v64 = 0;
        frame.pArgs[i].flags = 0;
        frame.pArgs[i].kind = VALUE_UNDEFINED;
    }
    frame.argCount = n;
    // Saved before this run publishes its own arguments, so that Finish can restore the caller's.
    const CurrentArguments callerArguments = g_CurrentArguments;
    VM_PublishArguments(&frame);

    auto* header = reinterpret_cast<VMCallRecord*>(reinterpret_cast<uint8_t*>(frame.pArgs) - sizeof(VMCallRecord));
    std::memset(static_cast<void*>(header), 0, sizeof(VMCallRecord));
    header->marker = VM_CALL_RECORD_MARKER;
    header->stackStart = -1;
    header->argumentCount = n;
    header->argumentArea = static_cast<int32_t>(top - reinterpret_cast<uint8_t*>(frame.pArgs));
    // The operand stack starts at this first call record and grows down from it.
    frame.pStackStart = reinterpret_cast<uint8_t*>(header);

    ZqObjectBase* savedSelf = g_pCurrentSelf;
    g_pCurrentSelf = self;
    frame.pSelf = self;
    frame.pOther = other;
    frame.pCode = code;
    frame.pBuffer = buffer;
    frame.pCodeBytes = buffer->m_pCode;
    // Rounded down to whole 4-byte words, so a length of 10 counts as 8.
    frame.length = buffer->m_length & ~3;
    frame.pName = code->m_pName != nullptr ? code->m_pName : "<unknown>";
    frame.pc = static_cast<int32_t>(code->m_scriptOrOwnerOffset);
    frame.pParent = g_pCurrentVMFrame;
    if (frame.pParent != nullptr)
        frame.pParent->pChild = &frame;
    g_pCurrentVMFrame = &frame;
    // Has to come before the next two lines, which take the handler list and instruction index
    // from the prepared buffer.
    VMBuffer::Prepare(buffer);
    frame.pHandlers = buffer->m_pHandlers;
    frame.pIndex = buffer->m_pInstructionIndex;
    // Remembers who owns the locals: a caller's object is left alone, while one made here goes
    // back to the pool at the end.
    frame.localsGiven = locals != nullptr ? 1 : 0;
    frame.pLocals = locals != nullptr ? locals : VM_NewLocals();

    // Everything is given back also when a builtin's error leaves the loop.
    struct Finish
    {
        // Held by reference, so the destructor sees the block and size as they are after any
        // growth.
        VMFrame& frame;
        CCode* code;
        ZqObjectBase* savedSelf;
        int argc;
        int n;
        RValue* args;
        CurrentArguments callerArguments;
        ~Finish()
        {
            g_CurrentArguments = callerArguments;
            if (frame.pParent != nullptr)
                frame.pParent->pChild = nullptr;
            g_pCurrentVMFrame = frame.pParent;
            // The argument area of this run sits at the top of the block,
            // whatever call was current when the loop ended.
            auto* area = reinterpret_cast<RValue*>(frame.pStack + frame.stackSize - 16 - n * 16);
            VM_FreeTryRecords(reinterpret_cast<VMCallRecord*>(reinterpret_cast<uint8_t*>(area) - sizeof(VMCallRecord)));
            // After an unwind the caller's arguments stay as they were.
            if (argc > 0 && !g_VMUnwind.active)
                std::memcpy(static_cast<void*>(args), area, sizeof(RValue) * argc);
            // On a normal end the first argc cells have gone back to the caller with whatever they
            // own, so only the filled-in ones are destroyed here.
            for (int i = g_VMUnwind.active ? 0 : argc; i < n; ++i)
                RValue_Destroy(&area[i]);
            g_pCurrentSelf = savedSelf;
            RValue_Destroy(&frame.result);
            MemoryManager::Free(frame.pStack);
            if (frame.localsGiven == 0 && frame.pLocals != nullptr)
                frame.pLocals->ReleaseToPool(false);
        }
    } finish{frame, code, savedSelf, argc, n, args, callerArguments};

    if (VM_CheckCode(code, &frame))
        RunPrepared(&frame, frame.pStackStart);
    // Assigned before Finish destroys frame.result. A run that never returned a value leaves
    // result as the caller set it.
    if (result != nullptr && frame.returned)
        RValue_Assign(result, &frame.result);
}

ZqObjectBase* VM_NewLocals()
{
    ZqObjectBase* locals = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    locals->m_pClassName = "Locals";
    return locals;
}

