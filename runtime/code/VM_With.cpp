// "pushenv" and "popenv": with blocks. The targets of a block are collected
// when it starts; the first becomes self at once and the rest wait on the
// operand stack (8-byte cells, top first):
//   none or one target:  null, saved other, saved self
//   two targets:         second target, null, saved other, saved self
//   three or more:       -1, cursor into the array, the array (targets in
//                        reverse order of their visit, element 0 null),
//                        saved other, saved self
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIds.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/InstanceWalk.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kSkipped = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;
constexpr int64_t kArrayMarker = -1;
constexpr uint32_t kStructForm = 0x00800000u;
constexpr uint32_t kLeaveEarly = 0xF0;

bool Visitable(const ZqObjectBase* object)
{
    return object != nullptr && (object->m_objectKind != OBJECT_KIND_INSTANCE ||
                                 (static_cast<const CInstance*>(object)->m_instanceFlags & kSkipped) == 0);
}

// The targets of the block collect here; kept between blocks so that a
// with over many instances allocates only when it outgrows every earlier one.
std::vector<ZqObjectBase*>& Targets()
{
    static std::vector<ZqObjectBase*> targets;
    return targets;
}

void Collect(int32_t target, VMFrame* frame, std::vector<ZqObjectBase*>& out)
{
    if (target == INSTANCE_ID_ALL)
    {
        if (HookTable<InstanceWalk>::Current().hasCurrentRoom())
            for (CInstance* instance = HookTable<InstanceWalk>::Current().activeHead(); instance != nullptr;
                 instance = HookTable<InstanceWalk>::Current().activeNext(instance))
                if (Visitable(instance))
                    out.push_back(instance);
        return;
    }
    InstanceIterator it;
    it.Begin(target, frame->pSelf, frame->pOther, false);
    for (ZqObjectBase* object = it.Current(); object != nullptr; it.Next(), object = it.Current())
    {
        // Instances met again on the change lists are visited once.
        if (!Visitable(object) ||
            (it.state > InstanceIterator::STATE_DESCENDANTS && std::find(out.begin(), out.end(), object) != out.end()))
            continue;
        out.push_back(object);
    }
}

uint8_t* PushPointer(uint8_t* sp, const void* p)
{
    sp -= 8;
    VM_Store(sp, p);
    return sp;
}

// Saves self and other, makes the first target self (other the old self)
// and stores the rest; with no target jumps to the block's popenv.
uint8_t* Enter(uint32_t word, uint8_t* sp, VMFrame* frame, const std::vector<ZqObjectBase*>& targets)
{
    uint8_t* room = VM_StackReserve(sp, frame, 48);
    if (room == nullptr)
        return sp;
    sp = PushPointer(room, frame->pSelf);
    sp = PushPointer(sp, frame->pOther);
    if (targets.empty())
    {
        sp = PushPointer(sp, nullptr);
        VM_JumpTo(frame, frame->currentOffset + VM_BranchDistance(word));
        return sp;
    }
    const size_t n = targets.size();
    if (n <= 2)
    {
        sp = PushPointer(sp, nullptr);
        if (n == 2)
            sp = PushPointer(sp, targets[1]);
    }
    else
    {
        auto** array = static_cast<ZqObjectBase**>(MemoryManager::Alloc(n * sizeof(void*), __FILE__, __LINE__, true));
        array[0] = nullptr;
        for (size_t i = 1; i < n; ++i)
            array[i] = targets[n - i];
        sp = PushPointer(sp, array);
        sp = PushPointer(sp, &array[n - 1]);
        sp -= 8;
        VM_Store(sp, kArrayMarker);
    }
    frame->pOther = frame->pSelf;
    frame->pSelf = targets[0];
    g_pCurrentSelf = frame->pSelf;
    return sp;
}

// Self and other from the saved pair at sp; returns the stack above it.
uint8_t* Restore(uint8_t* sp, VMFrame* frame)
{
    frame->pOther = VM_Load<ZqObjectBase*>(sp);
    frame->pSelf = VM_Load<ZqObjectBase*>(sp + 8);
    g_pCurrentSelf = frame->pSelf;
    return sp + 16;
}

// Leaves the block: the waiting targets are dropped and self and other put back.
uint8_t* Leave(uint8_t* sp, VMFrame* frame)
{
    if (VM_Load<int64_t>(sp) == kArrayMarker)
    {
        if (!VM_CanPop(frame, sp, 40))
            return sp;
        MemoryManager::Free(VM_Load<void*>(sp + 16));
        return Restore(sp + 24, frame);
    }
    if (VM_Load<void*>(sp) != nullptr)
        sp += 8;
    if (!VM_CanPop(frame, sp, 24))
        return sp;
    return Restore(sp + 8, frame);
}

// The check followed this with block's target as an instance computed at
// run time: the value cell a stack-top target takes is not there.
bool ComputedTarget(const VMFrame* frame)
{
    const std::vector<int32_t>& computed = frame->pCode->m_pBytecode->m_computedWithTargets;
    return std::binary_search(computed.begin(), computed.end(), frame->currentOffset);
}

} // namespace

VM_HANDLER(DoPushEnv)
{
    static_cast<void>(operand);
    std::vector<ZqObjectBase*>& targets = Targets();
    targets.clear();
    if ((word & kStructForm) != 0)
    {
        if (!VM_CanPop(frame, sp, 16))
            return sp;
        const auto value = VM_Load<RValue>(sp);
        if (RValue_GetKind(&value) != VALUE_OBJECT || value.pObj == nullptr)
        {
            VM_FatalError(frame, "FOo");
            return sp;
        }
        targets.push_back(value.pObj);
        VM_ReleaseCell(VM_VAR, sp);
        return Enter(word, sp + 16, frame, targets);
    }
    if (!VM_CanPop(frame, sp, 4))
        return sp;
    int32_t target = VM_Load<int32_t>(sp);
    sp += 4;
    if (target == INSTANCE_ID_STACK_TOP && ComputedTarget(frame))
    {
        VM_FatalError(frame, "With block at 0x%08x takes its stack-top target from a computed instance",
                      static_cast<uint32_t>(frame->currentOffset));
        return sp;
    }
    if (target == INSTANCE_ID_STACK_TOP)
    {
        if (!VM_CanPop(frame, sp, 16))
            return sp;
        RValue value = VM_Load<RValue>(sp);
        sp += 16;
        const uint32_t kind = RValue_GetKind(&value);
        if (kind == VALUE_OBJECT || kind == VALUE_PTR)
        {
            if (value.pObj != nullptr)
                targets.push_back(static_cast<ZqObjectBase*>(value.pObj));
            RValue_Destroy(&value);
            return Enter(word, sp, frame, targets);
        }
        if (kind == VALUE_UNDEFINED)
            return Enter(word, sp, frame, targets);
        if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL &&
            kind != VALUE_REF)
        {
            RValue_Destroy(&value);
            ReportError("invalid with reference");
            return sp;
        }
        target = RValue_ToInt32(&value);
    }
    switch (target)
    {
    case INSTANCE_ID_LOCAL: VM_FatalError(frame, "Cannot use local in with statement"); return sp;
    case INSTANCE_ID_GLOBAL: VM_FatalError(frame, "Cannot use global in with statement"); return sp;
    case INSTANCE_ID_SELF:
    case INSTANCE_ID_BUILTIN: targets.push_back(frame->pSelf); break;
    case INSTANCE_ID_OTHER: targets.push_back(frame->pOther); break;
    case INSTANCE_ID_NOONE: break;
    default:
        if (target >= 0 || target == INSTANCE_ID_ALL)
            Collect(target, frame, targets);
        break;
    }
    return Enter(word, sp, frame, targets);
}

VM_HANDLER(DoPopEnv)
{
    static_cast<void>(operand);
    if (((word >> 16) & 0xff) == kLeaveEarly)
        return Leave(sp, frame);
    if (!VM_CanPop(frame, sp, 24))
        return sp;
    ZqObjectBase* next = nullptr;
    if (VM_Load<int64_t>(sp) == kArrayMarker)
    {
        auto** cursor = VM_Load<ZqObjectBase**>(sp + 8);
        next = *cursor;
        if (next != nullptr)
            VM_Store(sp + 8, cursor - 1);
    }
    else
    {
        next = VM_Load<ZqObjectBase*>(sp);
        if (next != nullptr)
            sp += 8;
    }
    if (next == nullptr)
        return Leave(sp, frame);
    frame->pSelf = next;
    g_pCurrentSelf = next;
    VM_JumpTo(frame, frame->currentOffset + VM_BranchDistance(word));
    return sp;
}
