/*
 * Holds the work still to be marked as a last-in, first-out vector. Objects queued with checks
 * carry flags bit 4, which keeps them from being queued twice. References are pushed with no test
 * beyond kind and null, so one object can be on the stack many times; GC_MarkStack_Unmarked
 * applies the same tests to it later.
 */
#include "runtime/gc/GC_MarkStack.h"

#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"

#include <vector>

namespace
{
std::vector<GC_MarkEntry>& Stack()
{
    // Never destroyed: objects released during static destruction still
    // leave the stack.
    static auto* s_stack = new std::vector<GC_MarkEntry>();
    return *s_stack;
}

bool HoldsMarkableObject(const RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    return (kind == VALUE_ARRAY || kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && value->pObj != nullptr;
}

// Queues an object neither queued nor marked in this cycle; unforced, only
// one of the generations being marked.
inline void Queue(std::vector<GC_MarkEntry>& stack, ZqObjectBase* object, bool forced)
{
    if ((object->m_flags & OBJECT_FLAG_ON_MARK_STACK) != 0 || object->m_markStamp == g_GC.cycle)
        return;
    // With highestMarked 1, an unforced object of generation 2 stops here, while a forced one is
    // still queued.
    if (!forced && object->m_generation > g_GC.highestMarked)
        return;
    object->m_flags |= OBJECT_FLAG_ON_MARK_STACK;
    stack.push_back({object, forced, true});
}
} // namespace

void ZqObjectBase::AddToMarkStack(ZqObjectBase* object, ZqObjectBase* /*container*/, bool forced)
{
    Queue(Stack(), object, forced);
}

void RValue_AddToMarkStack(const RValue* value, ZqObjectBase* /*container*/)
{
    if (HoldsMarkableObject(value))
        Stack().push_back({value->pObj, false, false});
}

void RValue_AddRangeToMarkStack(const RValue* values, int32_t count, ZqObjectBase* /*container*/)
{
    auto& stack = Stack();
    for (int32_t i = 0; i < count; ++i)
        if (HoldsMarkableObject(&values[i]))
            stack.push_back({values[i].pObj, false, false});
}

void RValue_MarkForGC(const RValue* value) { RValue_AddToMarkStack(value, nullptr); }

void GC_MarkStack_PushReference(ZqObjectBase* object) { Stack().push_back({object, false, false}); }

void GC_MarkStack_Push(ZqObjectBase* object, bool forced) { Stack().push_back({object, forced, true}); }

bool GC_MarkStack_Unmarked(const ZqObjectBase* object)
{
    return (object->m_flags & OBJECT_FLAG_ON_MARK_STACK) == 0 && object->m_markStamp != g_GC.cycle &&
           object->m_generation <= g_GC.highestMarked;
}

// The next entries are taken soon: their objects are fetched meanwhile.
bool GC_MarkStack_Pop(GC_MarkEntry* out)
{
    constexpr size_t kAhead = 8;
    auto& stack = Stack();
    if (stack.empty())
        return false;
    *out = stack.back();
    // Only the entry goes: flags bit 4 of a checked object stays set after the pop.
    stack.pop_back();
    // With 20 entries left, index 12 is fetched: seven more pops come before it if nothing is
    // pushed. The object is null there if it was forgotten while queued.
    if (stack.size() >= kAhead && stack[stack.size() - kAhead].object != nullptr)
        __builtin_prefetch(stack[stack.size() - kAhead].object);
    return true;
}

bool GC_MarkStack_Empty() { return Stack().empty(); }

// References carry no flag of their own.
void GC_MarkStack_Clear()
{
    for (GC_MarkEntry& e : Stack())
        if (e.object != nullptr && e.checked)
            e.object->m_flags &= ~OBJECT_FLAG_ON_MARK_STACK;
    Stack().clear();
}

void GC_MarkStack_Forget(ZqObjectBase* object)
{
    // The whole stack is searched because references can repeat the object. Entries are nulled,
    // not erased, so whoever pops must expect a null object.
    for (GC_MarkEntry& e : Stack())
        if (e.object == object)
            e.object = nullptr;
    object->m_flags &= ~OBJECT_FLAG_ON_MARK_STACK;
}
