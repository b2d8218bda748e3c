#include "runtime/code/VM_Try.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/VM_Abandon.h"
#include "runtime/code/VM_Call.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/VM_Stack.h"

#include <cstdint>
#include <cstring>

VMUnwindState g_VMUnwind;

namespace {

// Hooks and unhooks made so far, and their count when a look along the
// frame chain last found no try block that catches. Only they can make a
// try block take values; an uncaught error leaving many nested runs asks at
// each of them and is answered at once.
uint64_t s_tryChanges = 0;
uint64_t s_noTryAt = UINT64_MAX;

uint8_t* StackTop(const VMFrame* frame) { return frame->pStack + frame->stackSize; }

VMCallRecord* CurrentRecord(const VMFrame* frame)
{
    auto* record = reinterpret_cast<VMCallRecord*>(frame->pStackStart);
    return record != nullptr && record->marker == VM_CALL_RECORD_MARKER ? record : nullptr;
}

// The caller's record of a call record, null at the outermost one.
VMCallRecord* CallerRecord(const VMFrame* frame, const VMCallRecord* record)
{
    if (record->stackStart < 0)
        return nullptr;
    auto* caller = reinterpret_cast<VMCallRecord*>(StackTop(frame) - record->stackStart);
    return caller->marker == VM_CALL_RECORD_MARKER ? caller : nullptr;
}

VMTryRecord* TryOf(const VMCallRecord* record) { return static_cast<VMTryRecord*>(record->pTry); }

bool Catches(const VMTryRecord* t) { return t != nullptr && (t->catchOffset != -1 || t->finallyOffset != -1); }

// The number of calls to pop in the frame before its current call record
// holds a try record: the innermost record with one, or the outermost.
int32_t CallsToTry(const VMFrame* frame, const VMCallRecord*& record)
{
    record = CurrentRecord(frame);
    int32_t pops = 0;
    for (int32_t depth = frame->inlineDepth; record != nullptr && depth > 0 && TryOf(record) == nullptr; --depth)
    {
        record = CallerRecord(frame, record);
        ++pops;
    }
    return pops;
}

void PopCalls(VMFrame* frame, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        VM_ReturnFromCall(frame->pStackStart, frame);
}

} // namespace

void VM_TryHook(int32_t catchOffset, int32_t finallyOffset)
{
    VMFrame* frame = g_pCurrentVMFrame;
    VMCallRecord* record = frame != nullptr ? CurrentRecord(frame) : nullptr;
    if (record == nullptr)
        return;
    auto* t = static_cast<VMTryRecord*>(MemoryManager::Alloc(sizeof(VMTryRecord), __FILE__, __LINE__, true));
    t->pPrevious = TryOf(record);
    t->pSelf = frame->pSelf;
    t->pOther = frame->pOther;
    t->stackPosition = frame->builtinArgsEnd;
    t->catchOffset = catchOffset;
    t->finallyOffset = finallyOffset;
    t->argumentCount = frame->argCount;
    t->argumentArea = static_cast<int32_t>(StackTop(frame) - reinterpret_cast<uint8_t*>(frame->pArgs));
    record->pTry = t;
    ++s_tryChanges;
}

void VM_TryUnhook()
{
    VMFrame* frame = g_pCurrentVMFrame;
    VMCallRecord* record = frame != nullptr ? CurrentRecord(frame) : nullptr;
    VMTryRecord* t = record != nullptr ? TryOf(record) : nullptr;
    if (t == nullptr)
        return;
    frame->pSelf = t->pSelf;
    frame->pOther = t->pOther;
    record->pTry = t->pPrevious;
    MemoryManager::Free(t);
    ++s_tryChanges;
}

void VM_FreeTryRecords(VMCallRecord* record)
{
    for (VMTryRecord* t = TryOf(record); t != nullptr;)
    {
        VMTryRecord* previous = t->pPrevious;
        MemoryManager::Free(t);
        t = previous;
    }
    record->pTry = nullptr;
}

bool VM_HasActiveTry()
{
    if (s_noTryAt == s_tryChanges)
        return false;
    for (const VMFrame* frame = g_pCurrentVMFrame; frame != nullptr; frame = frame->pParent)
        for (const VMCallRecord* record = CurrentRecord(frame); record != nullptr;
             record = CallerRecord(frame, record))
            if (Catches(TryOf(record)))
                return true;
    s_noTryAt = s_tryChanges;
    return false;
}

// Finds the nearest frame whose current call record, after popping the
// calls without a try record, catches; nothing changes when none does, so
// the value leaves the interpreter with every frame as it was.
bool VM_ThrowException()
{
    VMFrame* target = nullptr;
    for (VMFrame* frame = g_pCurrentVMFrame; frame != nullptr && target == nullptr; frame = frame->pParent)
    {
        const VMCallRecord* record = nullptr;
        CallsToTry(frame, record);
        if (record != nullptr && Catches(TryOf(record)))
            target = frame;
    }
    if (target == nullptr)
    {
        g_VMUnwind.active = false;
        return false;
    }
    // Frames inside the target end: their calls are popped and their
    // stacks released.
    for (VMFrame* frame = g_pCurrentVMFrame; frame != target; frame = frame->pParent)
        VM_ReleaseAbandoned(frame);
    const VMCallRecord* record = nullptr;
    PopCalls(target, CallsToTry(target, record));
    const VMTryRecord* t = TryOf(record);
    VM_JumpTo(target, t->catchOffset != -1 ? t->catchOffset : t->finallyOffset);
    g_VMUnwind.active = true;
    g_VMUnwind.pTarget = target;
    g_VMUnwind.stackPosition = t->stackPosition;
    g_VMUnwind.argumentCount = t->argumentCount;
    g_VMUnwind.argumentArea = t->argumentArea;
    return true;
}

uint8_t* VM_ResumeUnwind(VMFrame* frame)
{
    g_VMUnwind.active = false;
    g_VMUnwind.pTarget = nullptr;
    uint8_t* sp = StackTop(frame) - g_VMUnwind.stackPosition - 16;
    RValue value;
    RValue_InitUnset(&value);
    RValue_Assign(&value, &g_JSPendingException);
    VM_Store(sp, value);
    frame->argCount = g_VMUnwind.argumentCount;
    frame->pArgs = reinterpret_cast<RValue*>(StackTop(frame) - g_VMUnwind.argumentArea);
    VM_PublishArguments(frame);
    g_pCurrentVMFrame = frame;
    return sp;
}
