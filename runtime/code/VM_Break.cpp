// The break opcode: breakpoints and the special operations of multi-level
// array access and of the statics-initialised marker.
#include "runtime/debug/DebuggerHooks.h"
#include "runtime/debug/Debug_PauseState.h"
#include "runtime/debug/Profiler.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "base/console/ReportError.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/VM_Breakpoints.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstring>

namespace {

constexpr int32_t kIndexLimit = 32000;
constexpr int32_t kFixedBuffer = 3;
constexpr int32_t kStaticsMarker = 99999;

// The array that pushac last reached through, and the one savearef kept.
ZqObjectBase* s_arrayReferenceOwner = nullptr;
ZqObjectBase* s_savedArrayReferenceOwner = nullptr;

// The value a cell holds: the cell itself, or what a pointer cell points at.
RValue* Target(RValue* cell)
{
    return RValue_GetKind(cell) == VALUE_PTR && cell->ptr != nullptr ? static_cast<RValue*>(cell->ptr) : cell;
}

uint8_t* PushBool(uint8_t* sp, bool value)
{
    sp -= 4;
    VM_Store<int32_t>(sp, value ? 1 : 0);
    return sp;
}

uint8_t* CheckIndex(uint8_t* sp, VMFrame* frame)
{
    if (!VM_CanPop(frame, sp, 4))
        return sp;
    const auto index = VM_Load<int32_t>(sp);
    if (index < 0)
        VM_FatalError(frame, "Array index must be positive");
    else if (index >= kIndexLimit)
        VM_FatalError(frame, "Array index must be < %d", kIndexLimit);
    return sp;
}

// Replaces the array cell under the index with its element.
uint8_t* PushArrayElement(uint8_t* sp, VMFrame* frame)
{
    if (!VM_CanPop(frame, sp, 20))
        return sp;
    const auto index = VM_Load<int32_t>(sp);
    sp += 4;
    auto* cell = reinterpret_cast<RValue*>(sp);
    RValue element;
    RValue_InitUnset(&element);
    element.kind = VALUE_UNDEFINED;
    if (!RValue_ArrayIndex(&element, Target(cell), frame->pSelf, index, false, false))
    {
        RValue_Destroy(&element);
        ReportError("Variable Index [%d] out of range [%d]", index, g_ArrayIndexError.length);
        return sp;
    }
    RValue_Destroy(cell);
    VM_Store(sp, element);
    return sp;
}

// Stores the value under the pointer cell into element index of its array.
uint8_t* PopArrayElement(uint8_t* sp, VMFrame* frame)
{
    if (!VM_CanPop(frame, sp, 36))
        return sp;
    const auto index = VM_Load<int32_t>(sp);
    auto* pointer = reinterpret_cast<RValue*>(sp + 4);
    auto* value = reinterpret_cast<RValue*>(sp + 20);
    if (RValue_GetKind(pointer) != VALUE_PTR || pointer->ptr == nullptr)
    {
        ReportError("Array setup incorrect");
        return sp;
    }
    if (index < 0)
        ReportError("Variable Index [%d] out of range [%d]", index, 0);
    {
        GC_RootScope root(s_arrayReferenceOwner);
        RValue_ArraySetValue(static_cast<RValue*>(pointer->ptr), value, frame->pSelf, index);
    }
    RValue_Destroy(value);
    return sp + 36;
}

// Turns the array cell under the index into a pointer to its element,
// which becomes an array when it is not one.
uint8_t* PushArrayContainer(uint8_t* sp, VMFrame* frame)
{
    if (!VM_CanPop(frame, sp, 20))
        return sp;
    const auto index = VM_Load<int32_t>(sp);
    auto* cell = reinterpret_cast<RValue*>(sp + 4);
    RValue* target = Target(cell);
    if (RValue_GetKind(target) != VALUE_ARRAY || target->pArray == nullptr)
    {
        ReportError("variable is not an array");
        return sp;
    }
    RefDynamicArrayOfRValue* array = target->pArray;
    array->SetOwnerIfNone();
    if (index < 0)
    {
        ReportError("Variable Index [%d] out of range [%d]", index, array->Length());
        return sp;
    }
    if (index >= array->Length())
        array->GrowTo(index);
    RValue* element = array->ElementAt(index);
    if (RValue_GetKind(element) != VALUE_ARRAY)
    {
        RValue_Destroy(element);
        element->flags = 0;
        element->kind = VALUE_ARRAY;
        element->pArray = Array_New();
        GC_WriteBarrier(array, element->pArray);
    }
    s_arrayReferenceOwner = array;
    if (target == cell)
        RValue_Destroy(cell);
    cell->flags = 0;
    cell->kind = VALUE_PTR;
    cell->ptr = element;
    return sp + 4;
}

uint8_t* PushStaticsDone(uint8_t* sp, VMFrame* frame)
{
    ZqObjectBase* statics = frame->pCode != nullptr ? CCode::GetStaticStruct(frame->pCode) : nullptr;
    return PushBool(sp, statics != nullptr && statics->FindMemberById(kStaticsMarker) != nullptr);
}

void MarkStaticsDone(VMFrame* frame)
{
    ZqObjectBase* statics = frame->pCode != nullptr ? CCode::GetStaticStruct(frame->pCode) : nullptr;
    if (statics == nullptr)
        return;
    RValue* slot = statics->GetMemberSlot(kStaticsMarker);
    RValue_Destroy(slot);
    slot->flags = 0;
    RValue_FromReal(slot, 1.0);
}

// Whether a breakpoint stops: always in older game data; otherwise unless
// its condition gives 0.5 or less without raising an error.
bool BreakpointStops(const uint8_t* address)
{
    if (!g_fFormat2)
        return true;
    const VMBreakpoint* breakpoint = VM_FindBreakpoint(address);
    if (breakpoint == nullptr || breakpoint->condition == nullptr)
        return true;
    IBuffer condition(const_cast<uint8_t*>(breakpoint->condition), breakpoint->conditionLength, kFixedBuffer, 1,
                      false);
    ScopedValue value;
    value.value.kind = VALUE_UNDEFINED;
    HookTable<DebuggerHooks>::Current().evaluateCondition(&value.value, &condition);
    const uint32_t kind = RValue_GetKind(&value.value);
    const bool number = kind == VALUE_REAL || kind == VALUE_BOOL || kind == VALUE_INT32 || kind == VALUE_INT64;
    const bool stop = g_ErrorRaised != 0 || (number && RValue_ToReal(&value.value) > 0.5);
    g_ErrorRaised = 0;
    return stop;
}

// A breakpoint (or a step stopping before the instruction): waits for the
// debugger when it stops, then runs the instruction that the breakpoint
// word replaced, with every breakpoint word taken out meanwhile.
uint8_t* Breakpoint(uint8_t* sp, VMFrame* frame)
{
    const int32_t offset = frame->currentOffset;
    const uint8_t* address = frame->pCodeBytes + offset;
    const bool stop = BreakpointStops(address);
    if (stop)
        Profiler::SetPaused(true);
    VM_RemoveAllBreakpoints();
    if (stop && Debug_Link != nullptr)
        HookTable<DebuggerHooks>::Current().waitWhilePaused();
    uint32_t original;
    std::memcpy(&original, address, 4);
    const int32_t size = VM_InstructionSize(original);
    // A break written into the code replaced nothing: running it again
    // would never end.
    if (original >= VM_BREAK_WORD_MIN && VM_Field(original) == 0)
        frame->pc = offset + 4;
    else if (offset + size > frame->length)
        VM_FatalError(frame, "Instruction %08x at 0x%08x runs past the end of the code", original,
                      static_cast<uint32_t>(offset));
    else
    {
        frame->pc = offset + size;
        sp = VMOpcodeTable[VM_Slot(original)](original, sp, address + 4, frame);
        g_pCurrentVMFrame = frame;
    }
    VM_ApplyBreakpoints();
    return sp;
}

uint8_t* PushIsNullish(uint8_t* sp, VMFrame* frame)
{
    if (!VM_CanPop(frame, sp, 16))
        return sp;
    const auto* top = reinterpret_cast<const RValue*>(sp);
    const uint32_t kind = RValue_GetKind(top);
    return PushBool(sp, kind == VALUE_UNDEFINED || (kind == VALUE_PTR && top->ptr == nullptr));
}

} // namespace

VM_HANDLER(DoBreak)
{
    static_cast<void>(operand);
    switch (VM_Field(word))
    {
    case 0: return Breakpoint(sp, frame);
    case -1: return CheckIndex(sp, frame);
    case -2: return PushArrayElement(sp, frame);
    case -3: return PopArrayElement(sp, frame);
    case -4: return PushArrayContainer(sp, frame);
    // Arrays here take the current self as their owner: the given owner is dropped.
    case -5: return VM_CanPop(frame, sp, 4) ? sp + 4 : sp;
    case -6: return PushStaticsDone(sp, frame);
    case -7: MarkStaticsDone(frame); return sp;
    case -8: s_savedArrayReferenceOwner = s_arrayReferenceOwner; return sp;
    case -9:
        s_arrayReferenceOwner = s_savedArrayReferenceOwner;
        s_savedArrayReferenceOwner = nullptr;
        return sp;
    case -10: return PushIsNullish(sp, frame);
    default: VM_FatalError(frame, "Unhandled break instruction %08x", static_cast<uint32_t>(VM_Field(word))); return sp;
    }
}
