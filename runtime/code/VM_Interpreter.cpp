#include "runtime/code/VM_Interpreter.h"

#include "base/console/Console.h"
#include "base/console/ErrorHooks.h"
#include "base/console/ReportError.h"
#include "base/memory/Bucket.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/NativeStack.h"
#include "base/options/Options.h"
#include "base/time/Timing.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VMDebugInfo.h"
#include "runtime/code/VM_Abandon.h"
#include "runtime/code/VM_Call.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_Listing.h"
#include "runtime/code/VM_LocalCells.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/VM_Try.h"
#include "runtime/code/VM_Verify.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/debug/DebuggerHooks.h"
#include "runtime/debug/Debug_PauseState.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_Generation.h"
#include "runtime/gc/GC_ObjectTable.h"
#include "runtime/objects/ObjectPool.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

VMFrame* g_pCurrentVMFrame = nullptr;

int32_t VM_CallDepth()
{
    int32_t depth = 0;
    for (const VMFrame* f = g_pCurrentVMFrame; f != nullptr; f = f->pParent)
        depth += f->inlineDepth + 1;
    return depth;
}
bool g_VMListingEnabled = false;
bool g_VMBadRefsIgnore = false;
bool g_VMBreakOnError = false;

const int32_t VMOperandSizeTable[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

const VMHandler VMOpcodeTable[32] = {
    DoPush,    DoPushLocal, DoPushGlobal, DoPushBuiltin, DoPushImmediate, DoPop,         DoDup,   DoConv,
    DoMul,     DoDiv,       DoRem,        DoMod,         DoAdd,           DoSub,         DoAnd,   DoOr,
    DoXor,     DoNeg,       DoNot,        DoShl,         DoShr,           DoSet,         DoBranch, DoBranchTrue,
    DoBranchFalse, DoCall,  DoPushEnv,    DoPopEnv,      DoRet,           DoExit,        DoPopNull, DoPopNull,
};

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
        // The loop's end pops the inline calls, releasing what they hold.
        frame->pc = frame->length;
        frame->failed = true;
        return;
    }
    // The report names the event and the line as any error's does, but is
    // shown rather than thrown: no script may catch it and go on.
    const ErrorHooks& errors = HookTable<ErrorHooks>::Current();
    errors.handle(text, true, true);
    errors.endProcess(-1);
}

void VM_JumpTo(VMFrame* frame, int32_t target)
{
    // A block ended by a fatal error stays ended.
    if (frame->failed)
        return;
    // A target between instructions or outside the block would run operand
    // words as code.
    if (target < 0 || target > frame->length || (target & 3) != 0 ||
        (target < frame->length && frame->pIndex[target / 4] < 0))
    {
        VM_FatalError(frame, "Branch target 0x%08x outside the code of %s", static_cast<uint32_t>(target),
                      VM_CodeName(frame));
        return;
    }
    frame->pc = target;
    frame->instruction = target < frame->length ? frame->pIndex[target / 4] : 0;
}

namespace {

constexpr int32_t kPollInstructions = 20000;
constexpr int64_t kPollInterval = 500000; // microseconds
constexpr uint32_t kStepBreakWord = 0xff0f0000u;

// Instructions run under the debugger since its last service.
int32_t s_debugInstructionCount = 0;

uint8_t* StackTop(const VMFrame* frame) { return frame->pStack + frame->stackSize; }

// A few released items that the thread keeps for its next uses, away from
// the shared pools and their lock; what it still keeps when it ends goes
// back through Release.
template <typename T, int32_t N, void (*Release)(T*)>
class ThreadKept
{
public:
    static int32_t Count() { return t_count; }
    // A kept item, null when there is none.
    static T* Take() { return t_count > 0 ? t_items[--t_count] : nullptr; }
    // False (nothing kept) when the thread keeps N already.
    static bool Keep(T* item)
    {
        if (t_count >= N)
            return false;
        if (!t_armed) {
            // Made (and its return at thread end registered) once per thread.
            static thread_local ReturnAtExit returnAtExit;
            static_cast<void>(returnAtExit);
            t_armed = true;
        }
        t_items[t_count++] = item;
        return true;
    }

private:
    struct ReturnAtExit
    {
        ~ReturnAtExit()
        {
            while (t_count > 0)
                Release(t_items[--t_count]);
        }
    };
    static inline thread_local T* t_items[N] = {};
    static inline thread_local int32_t t_count = 0;
    static inline thread_local bool t_armed = false;
};

void ReleaseStackBlock(uint8_t* block)
{
    if (!g_InterpreterStackPool.FreeElement(block))
        MemoryManager::Free(block);
}

// Runs come and go with every event: the thread keeps blocks of the first
// size for the next (nested runs take one each).
using KeptStackBlocks = ThreadKept<uint8_t, 4, ReleaseStackBlock>;

// Blocks of the first size come from the interpreter's pool; larger ones
// (and every block where the pools are off, so that the sanitizers see
// each one) from the memory manager.
uint8_t* TakeStackBlock(int64_t size)
{
    const bool first = MemoryManager::kUsesPools && size == VM_STACK_BLOCK_SIZE;
    if (uint8_t* kept = first ? KeptStackBlocks::Take() : nullptr)
        return kept;
    static bool poolReady = false;
    if (!poolReady)
    {
        g_InterpreterStackPool.Init();
        poolReady = true;
    }
    if (first)
        if (void* block = g_InterpreterStackPool.Allocate(false))
            return static_cast<uint8_t*>(block);
    return static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(size), __FILE__, __LINE__, true));
}

void GiveBackStackBlock(uint8_t* block, int64_t size)
{
    if (!MemoryManager::kUsesPools || size != VM_STACK_BLOCK_SIZE || !KeptStackBlocks::Keep(block))
        ReleaseStackBlock(block);
}

// Doubles the block until bytes more fit above the margin. The block keeps
// every saved position as a distance from its top, so the old contents move
// to the top of the bigger block unchanged. False (after the overflow error)
// past the largest stack.
bool GrowStack(uint8_t*& sp, VMFrame* frame, int64_t bytes)
{
    const int64_t used = StackTop(frame) - sp;
    int64_t newSize = frame->stackSize;
    while (newSize - used - bytes < VM_STACK_MARGIN && newSize <= VM_STACK_MAX_SIZE)
        newSize *= 2;
    uint8_t* block = newSize <= VM_STACK_MAX_SIZE
                         ? static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(newSize), __FILE__,
                                                                      __LINE__, true))
                         : nullptr;
    if (block == nullptr)
    {
        VM_StackOverflow(frame, VM_CodeName(frame));
        return false;
    }
    const int64_t growth = newSize - frame->stackSize;
    std::memcpy(block + growth, frame->pStack, static_cast<size_t>(frame->stackSize));
    const ptrdiff_t delta = (block + growth) - frame->pStack;
    GiveBackStackBlock(frame->pStack, frame->stackSize);
    frame->pStack = block;
    frame->stackSize = newSize;
    frame->pStackStart += delta;
    frame->pArgs = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(frame->pArgs) + delta);
    if (g_pCurrentVMFrame == frame)
        VM_PublishArguments(frame);
    sp += delta;
    return true;
}

// The first block of a run whose arguments take bytes at its top.
int64_t FirstStackSize(int64_t bytes)
{
    int64_t size = VM_STACK_BLOCK_SIZE;
    while (size - bytes < VM_STACK_BLOCK_SIZE / 2)
        size *= 2;
    return size;
}

uint32_t FetchWord(const VMFrame* frame, int32_t offset)
{
    uint32_t word;
    std::memcpy(&word, frame->pCodeBytes + offset, 4);
    return word;
}

// Checks the stack and marks the instruction at the program counter as the
// one executing; false (after the error) when it runs past the code's end.
bool BeginInstruction(VMFrame* frame, uint8_t*& sp, uint32_t& word, int32_t& offset)
{
    offset = frame->pc;
    frame->currentOffset = offset;
    sp = VM_StackCheck(sp, frame);
    if (sp == nullptr)
        return false;
    word = FetchWord(frame, offset);
    if (offset + VM_InstructionSize(word) > frame->length)
    {
        VM_FatalError(frame, "Instruction %08x at 0x%08x runs past the end of the code", word,
                      static_cast<uint32_t>(offset));
        return false;
    }
    return true;
}

// At the end of the code: false when the block is over; otherwise a callee
// ran off its end and returns the real 0.
[[gnu::always_inline]] inline bool ContinueAtEnd(VMFrame* frame, uint8_t*& sp)
{
    if (frame->failed)
        return false;
    VM_ReleaseLeftovers(frame, sp, frame->length & ~3);
    if (frame->inlineDepth == 0)
        return false;
    sp = VM_ReturnWith(sp, frame, VALUE_REAL, 0);
    return true;
}

// Keeps the debugger link alive through a long-running script.
void ServiceDebugger()
{
    if (Debug_Link == nullptr || ++s_debugInstructionCount <= kPollInstructions)
        return;
    s_debugInstructionCount = 0;
    if (Timing_GetTime() - Debug_PauseState.lastPollTime > kPollInterval)
        HookTable<DebuggerHooks>::Current().poll();
}

// Whether an armed step or a pause request stops before the current
// instruction; stopping disarms both.
bool StepStops(const VMFrame* frame)
{
    DebugPauseState& state = Debug_PauseState;
    bool stop = state.pauseRequest != 0;
    if (!stop && state.stepMode >= 0 && VM_CodeSource(frame) != nullptr) {
        const VMDebugInfoEntry* entry = VMDebugInfo_FindEntry(VM_CodeDebugTable(frame), frame->currentOffset);
        const int32_t line = VMDebugInfo_GetSourceLine(entry, VM_CodeSource(frame), nullptr);
        const bool otherSource = VM_CodeSource(frame) != state.stepSource;
        if (line != state.stepLine || otherSource)
        {
            const bool shallower = VM_CallDepth() <= state.stepDepth;
            stop = state.stepMode == 0 || (state.stepMode == 1 && shallower) ||
                   (state.stepMode == 2 && shallower && otherSource);
        }
    }
    if (stop)
    {
        state.pauseRequest = 0;
        state.stepMode = -1;
    }
    return stop;
}

// Dispatches one instruction under the debugger: the word is decoded after
// serving the debugger (a step or pause that stops runs the break, which
// re-runs the instruction at the recorded offset after the pause).
uint8_t* DispatchDebug(VMFrame* frame, uint8_t* sp, uint32_t word, int32_t offset)
{
    const uint8_t* operand = frame->pCodeBytes + offset + 4;
    frame->pc = offset + 4;
    ServiceDebugger();
    if ((Debug_PauseState.stepMode >= 0 || Debug_PauseState.pauseRequest != 0) && StepStops(frame))
        word = kStepBreakWord;
    if ((word & VM_OPERAND_BIT) != 0)
        frame->pc += VMOperandSizeTable[VM_FirstType(word)];
    sp = VMOpcodeTable[VM_Slot(word)](word, sp, operand, frame);
    g_pCurrentVMFrame = frame;
    return sp;
}

// Runs the frame until its block ends or an unwind leaves it: steps runs
// instructions until the frame needs looking at, false when the run stops.
// In line: the prepared loop's every run takes it.
template <typename Steps>
[[gnu::always_inline]] inline void Run(VMFrame* frame, uint8_t* sp, Steps steps)
{
    for (;;)
    {
        if (frame->pc >= frame->length)
        {
            if (!ContinueAtEnd(frame, sp))
                return;
            continue;
        }
        if (!steps(frame, sp))
            return;
        if (g_VMUnwind.active)
        {
            if (g_VMUnwind.pTarget != frame)
                return;
            sp = VM_ResumeUnwind(frame);
        }
    }
}

// One instruction at a time, decoding every word.
void RunDebug(VMFrame* frame, uint8_t* sp)
{
    Run(frame, sp, [](VMFrame* f, uint8_t*& s) {
        uint32_t word;
        int32_t offset;
        if (!BeginInstruction(f, s, word, offset))
            return false;
        s = DispatchDebug(f, s, word, offset);
        return true;
    });
}

// The prepared loop: each instruction's operation (VMDecoded) runs with its
// record and returns the record to run next; the frame's position is kept
// up to date only where the loop or a handler needs it. Back in the loop,
// the block has ended, a call has returned or an unwind has begun.
[[gnu::always_inline]] inline void RunFast(VMFrame* frame, uint8_t* sp)
{
    Run(frame, sp, [](VMFrame* f, uint8_t*& s) {
        const VMDecoded* op = f->pDecoded + f->instruction;
        do
        {
            const VMStep step = op->run(op, s, f);
            s = step.sp;
            op = step.next;
        } while (op != nullptr);
        return true;
    });
}

// Runs a loop; a runtime error or a natively thrown value goes to a script
// try block when there is one anywhere, else on to the native caller.
// The loop is a template argument, so that the fast one runs in line; in
// line itself, as the end below, in every run.
template <void (*loop)(VMFrame*, uint8_t*)>
[[gnu::always_inline]] inline void RunCatching(VMFrame* frame)
{
    uint8_t* sp = frame->pStackStart;
    for (;;)
    {
        try
        {
            loop(frame, sp);
            return;
        }
        catch (const ZqTSLException& e)
        {
            g_pCurrentVMFrame = frame;
            if (!VM_HasActiveTry())
                throw;
            RValue value;
            e.ScriptValue(&value);
            JS_Throw(&value);
            RValue_Destroy(&value);
            if (!g_VMUnwind.active || g_VMUnwind.pTarget != frame)
                return;
            sp = VM_ResumeUnwind(frame);
        }
    }
}

// The end of either loop, however it ends: what an error left on the stack
// is released, and the result and the arguments are handed back (the stack
// block stays with the frame for its next run).
class LoopEnd
{
public:
    LoopEnd(VMFrame* frame, RValue* result, bool releaseLocals)
        : m_frame(frame), m_result(result), m_releaseLocals(releaseLocals)
    {
    }
    LoopEnd(const LoopEnd&) = delete;
    LoopEnd& operator=(const LoopEnd&) = delete;

    // The loop returned: no native exception is passing through.
    void Returned() { m_returned = true; }

    [[gnu::always_inline]] ~LoopEnd()
    {
        VMFrame* frame = m_frame;
        const bool unwindingPast = g_VMUnwind.active && g_VMUnwind.pTarget != frame;
        if (frame->failed || unwindingPast || !m_returned)
            VM_ReleaseAbandoned(frame);
        g_CurrentArguments = frame->callerArguments;
        if (m_result != nullptr && frame->returned)
            RValue_Assign(m_result, &frame->result);
        RValue_Destroy(&frame->result);
        GiveBackArguments(frame);
        if (m_releaseLocals && frame->localsGiven == VM_LOCALS_OWNED && frame->pLocals != nullptr)
        {
            VM_ReleaseLocals(frame->pLocals);
            frame->pLocals = nullptr;
        }
    }

private:
    // Every inline call is over by now: the stack start is the run's own
    // header, with the run's arguments above it. After an unwind the
    // caller's array stays as it was.
    static void GiveBackArguments(VMFrame* frame)
    {
        uint8_t* header = frame->pStackStart;
        auto* area = reinterpret_cast<RValue*>(header + sizeof(VMCallRecord));
        const int32_t n = VM_RECORD_GET(header, argumentCount);
        if (VM_RECORD_GET(header, pTry) != nullptr)
            VM_FreeTryRecords(reinterpret_cast<VMCallRecord*>(header));
        const bool copyBack = frame->pCallerArgs != nullptr && !g_VMUnwind.active;
        if (copyBack && frame->callerArgc > 0)
            std::memcpy(static_cast<void*>(frame->pCallerArgs), area, sizeof(RValue) * frame->callerArgc);
        for (int32_t i = copyBack ? frame->callerArgc : 0; i < n; ++i)
            RValue_Destroy(&area[i]);
    }

    VMFrame* m_frame;
    RValue* m_result;
    bool m_releaseLocals;
    bool m_returned = false;
};

} // namespace

void VMLoopDebug(VMFrame* frame, RValue* result, int releaseLocals)
{
    LoopEnd end(frame, result, releaseLocals != 0);
    if (!frame->failed)
        RunCatching<RunDebug>(frame);
    end.Returned();
}

namespace
{

// The loop without debugger; in line in every run.
[[gnu::always_inline]] inline void VMLoopFast(VMFrame* frame, RValue* result)
{
    LoopEnd end(frame, result, true);
    if (frame->failed)
        return;
    const auto pc = static_cast<uint32_t>(frame->pc);
    frame->instruction = pc < static_cast<uint32_t>(frame->length) ? frame->pIndex[pc / 4] : 0;
    if (frame->instruction < 0)
        VM_FatalError(frame, "Code of %s starts between instructions", VM_CodeName(frame));
    else
        RunCatching<RunFast>(frame);
    end.Returned();
}

} // namespace

void VM_InitDebugLoop() { s_debugInstructionCount = 0; }

int32_t VM_StackBlocksInUse()
{
    return g_InterpreterStackPool.UsedCount() - KeptStackBlocks::Count();
}

uint8_t* VM_StackCheck(uint8_t* sp, VMFrame* frame)
{
    return sp - frame->pStack >= VM_STACK_MARGIN || GrowStack(sp, frame, 0) ? sp : nullptr;
}

uint8_t* VM_StackReserve(uint8_t* sp, VMFrame* frame, int64_t bytes)
{
    return sp - frame->pStack - bytes >= VM_STACK_MARGIN || GrowStack(sp, frame, bytes) ? sp : nullptr;
}

void VM_StackOverflow(VMFrame* frame, const char* name)
{
    ReportError("stack overflow in %s", name != nullptr ? name : "<unknown>");
    if (frame != nullptr)
    {
        frame->pc = frame->length;
        frame->failed = true;
    }
}

namespace {

// Locals objects come and go with every run and call: the thread keeps
// released ones, member maps emptied, for the next; when it ends, they go
// back to the structs' pool.
using KeptLocals = ThreadKept<ZqObjectBase, 64, ZqObjectBase_PushToPool>;

} // namespace

// Locals are no struct that scripts hold: no "dispose" member is looked
// for. Those the thread does not keep go to the structs' free pool.
void VM_ReleaseLocals(ZqObjectBase* locals)
{
    if (locals->m_objectKind != OBJECT_KIND_STRUCT)
    {
        locals->ReleaseToPool(true);
        return;
    }
    GC_ReleaseSlot(locals);
    locals->Free(true);
    locals->m_generation = 0;
    locals->m_pClassName = nullptr;
    locals->m_pPoolNext = nullptr;
    locals->m_pPoolPrev = nullptr;
    locals->m_flags = OBJECT_FLAG_EXTENSIBLE;
    if (!KeptLocals::Keep(locals))
        ZqObjectBase_PushToPool(locals);
}

ZqObjectBase* VM_LocalsForWrite(VMFrame* frame)
{
    if (frame->pLocals == nullptr && frame->localsGiven == VM_LOCALS_ON_FIRST_WRITE)
    {
        frame->pLocals = VM_NewLocals();
        frame->localsGiven = VM_LOCALS_OWNED;
    }
    return frame->pLocals;
}

void VM_WriteRunAnnouncement(const CCode* code)
{
    if (g_fTrace != 0)
        g_pDebugConsole->Output("script = %s\n", code->m_pName != nullptr ? code->m_pName : "<unknown>");
    if (g_VMListingEnabled)
        VMBuffer_WriteListing(code->m_pName, code->m_pBytecode, g_pDebugConsole);
}

bool VM_OpenFrame(VMFrame* frame, CCode* code, int argc)
{
    frame->pChild = nullptr;
    frame->pParent = g_pCurrentVMFrame;
    frame->outerDepth = frame->pParent != nullptr ? frame->pParent->outerDepth + frame->pParent->inlineDepth + 1 : 0;
    const int32_t n = std::max(argc, code->m_argumentCount);
    // Arguments past what fits in a first block leave room for the operand stack.
    frame->stackSize = FirstStackSize(int64_t{n} * 16 + 16 + static_cast<int64_t>(sizeof(VMCallRecord)));
    // Each nested run also takes a share of the thread's own stack.
    if (frame->outerDepth >= VM_CALL_DEPTH_LIMIT || frame->stackSize > VM_STACK_MAX_SIZE || NativeStack_Low()) {
        VM_StackOverflow(nullptr, code->m_pName);
        return false;
    }
    frame->pStack = TakeStackBlock(frame->stackSize);
    return true;
}

void VM_CloseFrame(VMFrame* frame)
{
    GiveBackStackBlock(frame->pStack, frame->stackSize);
    frame->pStack = nullptr;
}

namespace
{

// What every run of the code on the frame with argc arguments starts from
// and a run that ends cleanly leaves as it found: the arguments' area, the
// call record below it, the code's buffer and tables.
[[gnu::noinline]] void ArmFrame(VMFrame* frame, CCode* code, int argc)
{
    VMBuffer* buffer = code->m_pBytecode;
    const int32_t n = std::max(argc, code->m_argumentCount);
    uint8_t* top = StackTop(frame);
    frame->pArgs = reinterpret_cast<RValue*>(top - 16 - n * 16);
    frame->argCount = n;

    uint8_t* header = reinterpret_cast<uint8_t*>(frame->pArgs) - sizeof(VMCallRecord);
    VM_RECORD_SET(header, marker, VM_CALL_RECORD_MARKER);
    VM_RECORD_SET(header, returnOffset, 0);
    VM_RECORD_SET(header, callOffset, -1);
    VM_RECORD_SET(header, argumentCount, n);
    VM_RECORD_SET(header, stackStart, -1);
    VM_RECORD_SET(header, localsGiven, 0);
    VM_RECORD_SET(header, argumentArea, static_cast<int32_t>(top - reinterpret_cast<uint8_t*>(frame->pArgs)));
    VM_RECORD_SET(header, pSelf, nullptr);
    VM_RECORD_SET(header, pOther, nullptr);
    VM_RECORD_SET(header, pCode, nullptr);
    VM_RECORD_SET(header, pTry, nullptr);
    VM_RECORD_SET(header, pLocals, nullptr);
    VM_RECORD_SET(header, pReturn, nullptr);
    frame->pStackStart = header;

    frame->pCode = code;
    frame->pCodeBytes = buffer->m_pCode;
    frame->length = buffer->m_length & ~3;
    // Prepared and checked once per code: the calls are skipped after that.
    if (buffer->m_pHandlers == nullptr)
        VMBuffer::Prepare(buffer);
    frame->pHandlers = buffer->m_pHandlers;
    frame->pIndex = buffer->m_pInstructionIndex;
    frame->pDecoded = buffer->m_pDecoded;
}

// One run on an armed frame; in line in both runs.
[[gnu::always_inline]] inline void RunArmedFrame(VMFrame* frame, CCode* code, ZqObjectBase* self, ZqObjectBase* other,
                                                 RValue* result, ZqObjectBase* locals, int argc, RValue* args)
{
    frame->instruction = 0;
    frame->inlineDepth = 0;
    frame->cellRow = 0;
    frame->builtinArgsEnd = 0;
    frame->returned = false;
    frame->result.v64 = 0;
    frame->result.flags = 0;
    frame->result.kind = VALUE_UNDEFINED;
    frame->failed = false;
    frame->abandoned = false;
    if (argc > 0)
        std::memcpy(static_cast<void*>(frame->pArgs), args, sizeof(RValue) * argc);
    for (int i = argc; i < frame->argCount; ++i) {
        frame->pArgs[i].v64 = 0;
        frame->pArgs[i].flags = 0;
        frame->pArgs[i].kind = VALUE_UNDEFINED;
    }
    frame->callerArguments = g_CurrentArguments;
    frame->pCallerArgs = args;
    frame->callerArgc = argc;
    VM_PublishArguments(frame);

    ZqObjectBase* savedSelf = g_pCurrentSelf;
    g_pCurrentSelf = self;
    frame->pSelf = self;
    frame->pOther = other;
    frame->pc = static_cast<int32_t>(code->m_scriptOrOwnerOffset);
    frame->currentOffset = -1;
    frame->pCells = nullptr;
    // Made on the first write to a local: many blocks have none.
    frame->localsGiven = locals != nullptr ? VM_LOCALS_GIVEN : VM_LOCALS_ON_FIRST_WRITE;
    frame->pLocals = locals;
    if (frame->pParent != nullptr)
        frame->pParent->pChild = frame;
    g_pCurrentVMFrame = frame;

    // The frame leaves the chain also when an error leaves the loop.
    struct Unlink
    {
        VMFrame& frame;
        ZqObjectBase* savedSelf;
        int32_t cellTop;
        ~Unlink()
        {
            VM_LocalCells_Reset(cellTop);
            if (frame.pParent != nullptr)
                frame.pParent->pChild = nullptr;
            g_pCurrentVMFrame = frame.pParent;
            g_pCurrentSelf = savedSelf;
        }
    } unlink{*frame, savedSelf, VM_LocalCells_Top()};

    // Code whose fast paths name no local reads no row: it opens none, as a
    // call of such code keeps its caller's.
    if (const int32_t slots = code->m_pBytecode->m_localSlotCount; slots > 0)
        VM_LocalCells_Open(frame, slots);

    if (code->m_bytecodeChecked != VM_CODE_CHECK_PASSED && !VM_CheckCode(code, frame))
        frame->failed = true;
    if (Debug_Link != nullptr)
        VMLoopDebug(frame, result, 0);
    else
        VMLoopFast(frame, result);
    // Locals made here that the loop did not release.
    if (frame->localsGiven == VM_LOCALS_OWNED && frame->pLocals != nullptr)
        VM_ReleaseLocals(frame->pLocals);
}

} // namespace

void VM_RunFrame(VMFrame* frame, CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result,
                 ZqObjectBase* locals, int argc, RValue* args)
{
    ArmFrame(frame, code, argc);
    RunArmedFrame(frame, code, self, other, result, locals, argc, args);
}

bool VM_RerunFrame(VMFrame* frame, CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, bool armed)
{
    // The code's buffer may have been prepared anew since the last run.
    const VMBuffer* buffer = code->m_pBytecode;
    if (!armed || frame->pHandlers != buffer->m_pHandlers || frame->pCodeBytes != buffer->m_pCode)
        ArmFrame(frame, code, 0);
    const uint8_t* stack = frame->pStack;
    RunArmedFrame(frame, code, self, other, result, nullptr, 0, nullptr);
    // A run that failed or ended in an error, grew the stack or left its
    // call elsewhere changed what the next run would start from.
    return !frame->failed && !frame->abandoned && frame->pStack == stack && frame->inlineDepth == 0 &&
           frame->pStackStart + sizeof(VMCallRecord) == reinterpret_cast<uint8_t*>(frame->pArgs) &&
           frame->pCode == code;
}

void VMExec(CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, ZqObjectBase* locals, int argc,
            RValue* args)
{
    if (code->m_pBytecode == nullptr)
        return;
    VM_AnnounceRun(code);
    VMFrame frame;
    if (!VM_OpenFrame(&frame, code, argc))
        return;
    // The block goes back also when an error leaves the run.
    struct Close
    {
        VMFrame& frame;
        ~Close() { VM_CloseFrame(&frame); }
    } close{frame};
    VM_RunFrame(&frame, code, self, other, result, locals, argc, args);
}

ZqObjectBase* VM_NewLocals()
{
    ZqObjectBase* locals = KeptLocals::Take();
    if (locals != nullptr)
        GC_RegisterNewObject(locals);
    else
        locals = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    locals->m_pClassName = "Locals";
    return locals;
}
