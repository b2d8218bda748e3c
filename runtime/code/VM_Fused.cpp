#include "runtime/code/VM_Fused.h"

#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/VM_Call.h"
#include "runtime/code/VM_Try.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/VM_FastPaths.h"
#include "runtime/code/VM_Numbers.h"
#include "runtime/code/VM_Operand.h"
#include "runtime/objects/PropertyObject.h"

#include <cmath>
#include <optional>

namespace
{

// Where an operand of a fused run comes from: a push of a local or of an
// "argumentN" (its own record), or a push of a constant (decoded into the
// record of the run's first instruction).
enum class Source
{
    Local,
    Argument,
    Constant,
};

// A local's cell as this call found it; null until found. The fast paths
// read cells through it and decline on null, so that no lookup call (and
// no saving of registers for one) weighs on them.
[[gnu::always_inline]] inline RValue* KnownLocal(const VMFrame* frame, const VMDecoded* op)
{
    return frame->pCells[op->local];
}

// What a fused run of Span records does when its fast path turns it down:
// the cells of its locals not yet found in this call are looked up, and when
// that finds any the run is tried again; otherwise its first instruction
// runs alone. Each retry finds one more cell, so retries end.
template <int32_t Span>
[[gnu::noinline]] VMStep Decline(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    bool found = false;
    for (int32_t k = 0; k < Span; ++k)
        if (op[k].local >= 0 && frame->pCells[op[k].local] == nullptr)
            found = VM_FindLocal(frame, op + k) != nullptr || found;
    return found ? op->run(op, sp, frame) : op->alone(op, sp, frame);
}

// The operand, when it is a real number.
template <Source S>
[[gnu::always_inline]] inline bool Number(VMFrame* frame, const VMDecoded* first, const VMDecoded* op, double& out)
{
    if constexpr (S == Source::Local) {
        const RValue* cell = KnownLocal(frame, op);
        return cell != nullptr && VM_RealOf(cell, out);
    } else if constexpr (S == Source::Argument) {
        const int32_t n = VM_KnownArgumentNumberOf(op->local2);
        return n >= 0 && n < frame->argCount && VM_RealOf(&frame->pArgs[n], out);
    } else {
        out = first->number;
        return true;
    }
}

// A value that holds no reference, in a cell that a number or another such
// value replaces by plain assignment.
[[gnu::always_inline]] inline bool HoldsNoReference(const RValue* value)
{
    return RValue_GetKind(value) < 32 && !RValue_KindOwnsReference(value->kind);
}

// The cell of the local that the record's "pop.v.v" stores into, when a
// number replaces what it holds by plain assignment: no string (whose
// release the handler makes), array, struct or accessor.
[[gnu::always_inline]] inline RValue* StoreCell(VMFrame* frame, const VMDecoded* op)
{
    RValue* cell = KnownLocal(frame, op);
    return cell != nullptr && HoldsNoReference(cell) ? cell : nullptr;
}

// As one piece: the next push of the local (a 16-byte load) takes it
// straight from the store.
void StoreReal(RValue* cell, double number)
{
    VM_StoreWhole(reinterpret_cast<uint8_t*>(cell), RValue{{number}, 0, VALUE_REAL});
}

// Counts the branch of the record that goes on to next; where the count
// pumps the window messages and the game quits, the block ends there.
[[gnu::noinline]] VMStep PumpThenGo(const VMDecoded* branch, uint8_t* sp, VMFrame* frame, const VMDecoded* next)
{
    if (!VM_PumpAtBranch(frame))
        return VM_QuitAt(branch, sp, frame);
    return {sp, next};
}
[[gnu::always_inline]] inline VMStep CountedBranch(const VMDecoded* branch, uint8_t* sp, VMFrame* frame,
                                                   const VMDecoded* next)
{
    if ((++g_VMBranchCount & 0xfffu) != 0)
        return {sp, next};
    return PumpThenGo(branch, sp, frame, next);
}

// What follows an arithmetic on two pushed operands: nothing (the result
// stays on the stack), "pop.v.v" into a local, that store and "b" (the end
// of a loop's body), or "ret.v" from an inline call.
enum class Then
{
    Push,
    Store,
    StoreAndBranch,
    Return,
};

// Two pushes, an arithmetic instruction, then what T says.
template <VMArith O, Then T>
struct ArithmeticOf
{
    static constexpr int32_t kSpan = T == Then::Push ? 3 : 4;

    template <Source A, Source B>
    static VMStep Run(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
    {
        double a;
        double b;
        if (!Number<A>(frame, op, op, a) || !Number<B>(frame, op, op + 1, b))
            return Decline<kSpan>(op, sp, frame);
        if constexpr (T == Then::Store || T == Then::StoreAndBranch) {
            RValue* cell = StoreCell(frame, op + 3);
            if (cell == nullptr)
                return Decline<kSpan>(op, sp, frame);
            StoreReal(cell, VM_Apply<O>(a, b));
            if constexpr (T == Then::Store)
                return VM_Advance(op, sp, 4);
            return CountedBranch(op + 4, sp, frame, frame->pDecoded + op[4].target);
        } else if constexpr (T == Then::Return) {
            if (frame->inlineDepth == 0)
                return op->alone(op, sp, frame);
            return VM_ReturnNumber(op + 3, sp, frame, VM_Apply<O>(a, b));
        } else {
            if (!VM_HasRoom(sp, frame))
                return op->alone(op, sp, frame);
            return VM_Advance(op, VM_PushResult<VM_VAR, VM_VAR>(sp, VM_Apply<O>(a, b)), 3);
        }
    }
};

// Two pushes, a comparison, "bt" (Want true) or "bf".
template <int32_t Compare, bool Want>
struct BranchOf
{
    template <Source A, Source B>
    static VMStep Run(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
    {
        double a;
        double b;
        if (!Number<A>(frame, op, op, a) || !Number<B>(frame, op, op + 1, b) || std::isnan(a - b))
            return Decline<2>(op, sp, frame);
        const bool taken = VM_DecideComparison(Compare, a - b, Math_Epsilon) == Want;
        return CountedBranch(op + 3, sp, frame, taken ? frame->pDecoded + op[3].target : op + 4);
    }
};

// The branches of a loop's step one at a time, as the instructions count
// them: when one of them pumps the window messages, or the counter is NaN
// (the head's test then runs on its own).
template <int32_t Compare, bool Want>
[[gnu::noinline]] VMStep LoopStepCountingEach(const VMDecoded* op, uint8_t* sp, VMFrame* frame, double difference)
{
    const VMDecoded* head = frame->pDecoded + op[4].target;
    if (!VM_CountBranch(frame))
        return VM_QuitAt(op + 4, sp, frame);
    if (std::isnan(difference))
        return {sp, head};
    if (!VM_CountBranch(frame))
        return VM_QuitAt(head + 3, sp, frame);
    if (VM_DecideComparison(Compare, difference, Math_Epsilon) == Want)
        return VM_JumpToTarget(head + 3, sp, frame);
    return VM_Advance(head, sp, 4);
}

// The end of a loop's body, push.l i; push c; op; pop.v.v i; b head, when
// the head tests the same local against a constant as BranchOf<Compare,
// Want> does (push.l i; push k; compare; bt or bf): the test runs here on
// the number just stored, as the head would run it, both branches counted.
// The body runs from here too, operation by operation as the prepared loop
// runs them, while it stays between the head and the step; it nests only
// steps before this one, so that steps never nest without end.
template <VMArith O, int32_t Compare, bool Want>
VMStep LoopStep(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    for (;;) {
        // The step reads and stores the same local (a real stays replaceable).
        RValue* cell = KnownLocal(frame, op);
        if (cell == nullptr || cell->kind != VALUE_REAL)
            return Decline<1>(op, sp, frame);
        const double i = VM_Apply<O>(cell->real, op->number);
        StoreReal(cell, i);
        const VMDecoded* head = frame->pDecoded + op[4].target;
        const double difference = i - head->number;
        // Neither of the two branches is a pump's: both are counted at once.
        if ((g_VMBranchCount & 0xfffu) >= 0xffeu || std::isnan(difference))
            return LoopStepCountingEach<Compare, Want>(op, sp, frame, difference);
        g_VMBranchCount += 2;
        if (VM_DecideComparison(Compare, difference, Math_Epsilon) == Want)
            return VM_JumpToTarget(head + 3, sp, frame);
        const auto first = reinterpret_cast<uintptr_t>(head);
        const auto last = reinterpret_cast<uintptr_t>(op);
        const VMDecoded* next = head + 4;
        while (next != op) {
            const auto at = reinterpret_cast<uintptr_t>(next);
            if (at < first || at > last)
                return {sp, next};
            const VMStep step = next->run(next, sp, frame);
            sp = step.sp;
            next = step.next;
        }
    }
}

template <VMArith O, bool Want>
VMOperation LoopStepOf(int32_t compare)
{
    switch (compare) {
    case 1: return LoopStep<O, 1, Want>;
    case 2: return LoopStep<O, 2, Want>;
    case 3: return LoopStep<O, 3, Want>;
    case 4: return LoopStep<O, 4, Want>;
    case 5: return LoopStep<O, 5, Want>;
    case 6: return LoopStep<O, 6, Want>;
    default: return nullptr;
    }
}

template <bool Want>
VMOperation LoopStepFor(VMArith o, int32_t compare)
{
    switch (o) {
    case VMArith::Add: return LoopStepOf<VMArith::Add, Want>(compare);
    case VMArith::Sub: return LoopStepOf<VMArith::Sub, Want>(compare);
    case VMArith::Mul: return LoopStepOf<VMArith::Mul, Want>(compare);
    case VMArith::Div: return LoopStepOf<VMArith::Div, Want>(compare);
    }
    return nullptr;
}

template <typename Of>
VMOperation ForSources(Source a, Source b)
{
    constexpr Source l = Source::Local;
    constexpr Source g = Source::Argument;
    switch (b) {
    case Source::Local: return a == l ? Of::template Run<l, l> : Of::template Run<g, l>;
    case Source::Argument: return a == l ? Of::template Run<l, g> : Of::template Run<g, g>;
    case Source::Constant:
        return a == l ? Of::template Run<l, Source::Constant> : Of::template Run<g, Source::Constant>;
    }
    return nullptr;
}

template <Then T>
VMOperation ArithmeticFor(VMArith o, Source a, Source b)
{
    switch (o) {
    case VMArith::Add: return ForSources<ArithmeticOf<VMArith::Add, T>>(a, b);
    case VMArith::Sub: return ForSources<ArithmeticOf<VMArith::Sub, T>>(a, b);
    case VMArith::Mul: return ForSources<ArithmeticOf<VMArith::Mul, T>>(a, b);
    case VMArith::Div: return ForSources<ArithmeticOf<VMArith::Div, T>>(a, b);
    }
    return nullptr;
}

template <bool Want>
VMOperation BranchFor(int32_t compare, Source a, Source b)
{
    switch (compare) {
    case 1: return ForSources<BranchOf<1, Want>>(a, b);
    case 2: return ForSources<BranchOf<2, Want>>(a, b);
    case 3: return ForSources<BranchOf<3, Want>>(a, b);
    case 4: return ForSources<BranchOf<4, Want>>(a, b);
    case 5: return ForSources<BranchOf<5, Want>>(a, b);
    case 6: return ForSources<BranchOf<6, Want>>(a, b);
    default: return nullptr;
    }
}

// The struct that a local holds; its copy pushed on the stack would be
// reported to the collector as a value copy is.
ZqObjectBase* LocalStruct(VMFrame* frame, const VMDecoded* op)
{
    const RValue* cell = VM_LocalForRead(frame, op);
    if (cell == nullptr || RValue_GetKind(cell) != VALUE_OBJECT || Property_IsAccessor(cell))
        return nullptr;
    return cell->pObj;
}

// The same for a local this call found already; null otherwise.
[[gnu::always_inline]] inline ZqObjectBase* KnownStruct(const VMFrame* frame, const VMDecoded* op)
{
    const RValue* cell = KnownLocal(frame, op);
    return cell != nullptr && RValue_GetKind(cell) == VALUE_OBJECT && !Property_IsAccessor(cell) ? cell->pObj : nullptr;
}

// push.l o; push.v x #-9: o.x on the stack.
VMStep LocalMemberRead(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    ZqObjectBase* object = VM_HasRoom(sp, frame) ? LocalStruct(frame, op) : nullptr;
    const RValue* member = object != nullptr ? VM_MemberForRead(frame, object, op + 1) : nullptr;
    if (member == nullptr)
        return op->alone(op, sp, frame);
    GC_WriteBarrier(GC_RootTop(), object);
    return VM_Advance(op, VM_PushCopy(sp, member), 2);
}

// push.l o; push.v m #-9; call.v #n, with the self value and the arguments
// below: o.m called as call.v calls it when it is a method, without its
// value on the stack.
VMStep LocalMethodCall(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const VMDecoded* call = op + 2;
    const int32_t n = VM_CallArgumentCount(VM_Load<uint32_t>(frame->pCodeBytes + call->offset));
    const bool inputs = sp + 16 + int64_t{n} * 16 <= frame->pStackStart && VM_HasRoom(sp, frame);
    ZqObjectBase* object = inputs ? LocalStruct(frame, op) : nullptr;
    CScriptRef* method = object != nullptr ? VM_MethodMember(frame, object, op + 1) : nullptr;
    if (method == nullptr)
        return op->alone(op, sp, frame);
    // The self value leaves the stack with its reference, released however the call ends.
    ScopedValue selfValue;
    selfValue.value = VM_Load<RValue>(sp);
    return VM_CallMethod(method, selfValue.value, n, sp + 16, frame, call);
}

// The write barrier that the struct's copy pushed on the stack makes, then
// the call: kept out of line, off the common path.
[[gnu::noinline]] VMStep RecordThenCall(ZqObjectBase* object, CScriptRef* method, const RValue& selfValue, int32_t n,
                                        uint8_t* sp, VMFrame* frame, const VMDecoded* call)
{
    GC_WriteBarrier(GC_RootTop(), object);
    return VM_CallMethod(method, selfValue, n, sp, frame, call);
}

// ReceiverMethodCall for any operands: the local and the member looked up.
[[gnu::noinline]] VMStep ReceiverMethodCallLookingUp(const VMDecoded* op, uint8_t* sp, VMFrame* frame, int32_t n)
{
    ZqObjectBase* object = LocalStruct(frame, op);
    CScriptRef* method = object != nullptr ? VM_MethodMember(frame, object, op + 2) : nullptr;
    if (method == nullptr)
        return op->alone(op, sp, frame);
    return RecordThenCall(object, method, *VM_LocalForRead(frame, op), n, sp, frame, op + 3);
}

// push.l o; push.l o; push.v m #-9; call.v #n, with the arguments below: as
// LocalMethodCall, the self value read from the local instead of the stack
// (the local holds it while the call is set up, as its copy would). The
// common case, a local this call found and the member's cell that the site
// remembers, makes no call before the method's.
VMStep ReceiverMethodCall(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const VMDecoded* call = op + 3;
    const int32_t n = VM_CallArgumentCount(VM_Load<uint32_t>(frame->pCodeBytes + call->offset));
    if (sp + int64_t{n} * 16 > frame->pStackStart || !VM_HasRoom(sp, frame))
        return op->alone(op, sp, frame);
    ZqObjectBase* object = KnownStruct(frame, op);
    const RValue* member = object != nullptr ? VM_RememberedMember(object, op + 2) : nullptr;
    if (member == nullptr || !JS_IsMethodValue(member))
        return ReceiverMethodCallLookingUp(op, sp, frame, n);
    auto* method = static_cast<CScriptRef*>(member->pObj);
    if (g_GC.enabled && GC_RootTop() != nullptr)
        return RecordThenCall(object, method, *KnownLocal(frame, op), n, sp, frame, call);
    return VM_CallMethod(method, *KnownLocal(frame, op), n, sp, frame, call);
}

// push.l a, then the receiver call that the next push starts: a's value its
// last argument, as o.m(a) compiles.
VMStep ArgumentThenReceiverCall(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const RValue* a = KnownLocal(frame, op);
    if (a == nullptr || !VM_Holdable(a) || !VM_HasRoom(sp, frame))
        return op->alone(op, sp, frame);
    return ReceiverMethodCall(op + 1, VM_PushCopy(sp, a), frame);
}

// push c; conv.d.v (or conv.i.v); ret.v from an inline call.
VMStep ReturnConstant(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    if (frame->inlineDepth == 0)
        return op->alone(op, sp, frame);
    return VM_ReturnNumber(op + 2, sp, frame, op->number);
}

// push.l o; pop.v.v x #-9: the value on the stack into o.x.
VMStep LocalMemberWrite(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    ZqObjectBase* object = sp + 16 <= frame->pStackStart ? LocalStruct(frame, op) : nullptr;
    RValue* member = object != nullptr ? VM_MemberForWrite(frame, object, op + 1) : nullptr;
    if (member == nullptr)
        return op->alone(op, sp, frame);
    const auto value = VM_Load<RValue>(sp);
    if (!VM_Holdable(&value) || !VM_Replaceable(member))
        return op->alone(op, sp, frame);
    GC_WriteBarrier(GC_RootTop(), object);
    VM_MoveInto(member, value);
    return VM_Advance(op, sp + 16, 2);
}

// push.l a; push.l b: both on the stack, as for a call's arguments.
VMStep LocalPair(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    uint8_t* pushed = VM_PushLocalPair(op, sp, frame);
    if (pushed == nullptr)
        return op->alone(op, sp, frame);
    return VM_Advance(op, pushed, 2);
}

// The index that "push.l i; conv.v.i" leaves on the stack, of a real in
// the int32 range.
[[gnu::always_inline]] inline bool LocalIndex(const VMFrame* frame, const VMDecoded* op, int32_t& index)
{
    const RValue* cell = KnownLocal(frame, op);
    if (cell == nullptr || cell->kind != VALUE_REAL || !VM_InIndexRange(cell->real))
        return false;
    index = static_cast<int32_t>(cell->real);
    return true;
}

// The element at index of the array that the record's local holds, as
// VM_ElementOf reads it; null for none.
[[gnu::always_inline]] inline const RValue* KnownElement(const VMFrame* frame, const VMDecoded* op, int32_t index)
{
    const RValue* cell = KnownLocal(frame, op);
    return cell != nullptr ? VM_ElementOf(cell, index) : nullptr;
}

// The element that push.l i; conv.v.i; push.v a[] #-7 pushes, null when
// the handlers must do it.
[[gnu::always_inline]] inline const RValue* ArrayElement(const VMFrame* frame, const VMDecoded* op)
{
    int32_t index;
    return LocalIndex(frame, op, index) ? KnownElement(frame, op + 2, index) : nullptr;
}

// push.l i; conv.v.i; push.v a[] #-7: a[i] on the stack.
VMStep LocalIndexedRead(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const RValue* element = VM_HasRoom(sp, frame) ? ArrayElement(frame, op) : nullptr;
    if (element == nullptr || !VM_Holdable(element))
        return Decline<3>(op, sp, frame);
    return VM_Advance(op, VM_PushCopy(sp, element), 3);
}

// Whose member an update changes: self's, or the struct's that a local holds.
enum class Holder
{
    Self,
    Local,
};

// The write barrier that a struct's copy pushed on the stack makes, then on
// to next: kept out of line, off the fast paths.
[[gnu::noinline]] VMStep RecordThenGo(ZqObjectBase* object, uint8_t* sp, const VMDecoded* next)
{
    GC_WriteBarrier(GC_RootTop(), object);
    return {sp, next};
}
[[gnu::always_inline]] inline VMStep BarrierThenGo(ZqObjectBase* object, uint8_t* sp, const VMDecoded* next)
{
    if (g_GC.enabled && GC_RootTop() != nullptr)
        return RecordThenGo(object, sp, next);
    return {sp, next};
}

// Reads, changes and stores back a number member with one lookup of its cell:
// push.v x #-1; push b; op; pop.v.v x #-1 (self), or
// push.l o; push.v x #-9; push b; op; push.l o; pop.v.v x #-9 (a local's).
template <Holder H, VMArith O, Source B>
[[gnu::noinline]] VMStep MemberUpdateLookingUp(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    constexpr int32_t read = H == Holder::Self ? 0 : 1;
    ZqObjectBase* object = H == Holder::Self ? frame->pSelf : LocalStruct(frame, op);
    RValue* cell = object != nullptr ? VM_MemberForWrite(frame, object, op + read) : nullptr;
    double a;
    double b;
    if (cell == nullptr || !VM_RealOf(cell, a) || !Number<B>(frame, op, op + read + 1, b))
        return op->alone(op, sp, frame);
    if constexpr (H == Holder::Local)
        GC_WriteBarrier(GC_RootTop(), object);
    cell->real = VM_Apply<O>(a, b);
    return VM_Advance(op, sp, H == Holder::Self ? 4 : 6);
}

// The same with the member's cell found without hashing and the locals
// this call found; the lookups above otherwise.
template <Holder H, VMArith O, Source B>
VMStep MemberUpdate(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    constexpr int32_t read = H == Holder::Self ? 0 : 1;
    ZqObjectBase* object = H == Holder::Self ? frame->pSelf : KnownStruct(frame, op);
    RValue* cell = object != nullptr && !g_RollbackSessionState.running
                       ? VM_MemberWithoutHashing(frame, object, op + read)
                       : nullptr;
    double a;
    double b;
    if (cell == nullptr || !VM_RealOf(cell, a) || !Number<B>(frame, op, op + read + 1, b))
        return MemberUpdateLookingUp<H, O, B>(op, sp, frame);
    cell->real = VM_Apply<O>(a, b);
    if constexpr (H == Holder::Local)
        return BarrierThenGo(object, sp, op + 6);
    return VM_Advance(op, sp, 4);
}

template <Holder H, VMArith O>
VMOperation MemberUpdateFrom(Source b)
{
    switch (b) {
    case Source::Local: return MemberUpdate<H, O, Source::Local>;
    case Source::Argument: return MemberUpdate<H, O, Source::Argument>;
    case Source::Constant: return MemberUpdate<H, O, Source::Constant>;
    }
    return nullptr;
}

template <Holder H>
VMOperation MemberUpdateFor(VMArith o, Source b)
{
    switch (o) {
    case VMArith::Add: return MemberUpdateFrom<H, VMArith::Add>(b);
    case VMArith::Sub: return MemberUpdateFrom<H, VMArith::Sub>(b);
    case VMArith::Mul: return MemberUpdateFrom<H, VMArith::Mul>(b);
    case VMArith::Div: return MemberUpdateFrom<H, VMArith::Div>(b);
    }
    return nullptr;
}

// The element that push.l i; conv.v.i; push.v a[] #-7; push.l j; conv.v.i;
// pushaf pushes, read without the row on the stack; null when the handlers
// must do it.
[[gnu::always_inline]] inline const RValue* GridElement(const VMFrame* frame, const VMDecoded* op)
{
    int32_t i;
    int32_t j;
    if (!LocalIndex(frame, op, i) || !LocalIndex(frame, op + 3, j))
        return nullptr;
    const RValue* row = KnownElement(frame, op + 2, i);
    return row != nullptr ? VM_ElementOf(row, j) : nullptr;
}

// a[i][j] on the stack, without the row a[i] on it.
VMStep LocalIndexedRead2(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const RValue* element = VM_HasRoom(sp, frame) ? GridElement(frame, op) : nullptr;
    if (element == nullptr || !VM_Holdable(element))
        return Decline<6>(op, sp, frame);
    return VM_Advance(op, VM_PushCopy(sp, element), 6);
}

// The number operand that a run of instructions pushes, read without
// pushing it: an element of a local array, of an array of arrays, or an
// arithmetic on a local and a second operand (its constant in the record
// of the run before, outer).
struct ElementOperand
{
    static constexpr int32_t kLength = 3;
    [[gnu::always_inline]] static bool Read(VMFrame* frame, const VMDecoded*, const VMDecoded* op, double& out)
    {
        const RValue* element = ArrayElement(frame, op);
        return element != nullptr && VM_RealOf(element, out);
    }
};

struct GridOperand
{
    static constexpr int32_t kLength = 6;
    [[gnu::always_inline]] static bool Read(VMFrame* frame, const VMDecoded*, const VMDecoded* op, double& out)
    {
        const RValue* element = GridElement(frame, op);
        return element != nullptr && VM_RealOf(element, out);
    }
};

template <VMArith O, Source B>
struct ArithmeticOperand
{
    static constexpr int32_t kLength = 3;
    [[gnu::always_inline]] static bool Read(VMFrame* frame, const VMDecoded* outer, const VMDecoded* op, double& out)
    {
        double a;
        double b;
        if (!Number<Source::Local>(frame, op, op, a) || !Number<B>(frame, outer, op + 1, b))
            return false;
        out = VM_Apply<O>(a, b);
        return true;
    }
};

// push.l a; a run that pushes a number R; op; pop.v.v t: t = a op R.
template <VMArith O, typename R>
VMStep LocalWithOperand(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    double a;
    double b;
    RValue* cell = nullptr;
    if (!Number<Source::Local>(frame, op, op, a) || !R::Read(frame, op, op + 1, b) ||
        (cell = StoreCell(frame, op + R::kLength + 2)) == nullptr)
        return Decline<R::kLength + 3>(op, sp, frame);
    StoreReal(cell, VM_Apply<O>(a, b));
    return VM_Advance(op, sp, R::kLength + 3);
}

template <typename R>
VMOperation LocalWithOperandFor(VMArith o)
{
    switch (o) {
    case VMArith::Add: return LocalWithOperand<VMArith::Add, R>;
    case VMArith::Sub: return LocalWithOperand<VMArith::Sub, R>;
    case VMArith::Mul: return LocalWithOperand<VMArith::Mul, R>;
    case VMArith::Div: return LocalWithOperand<VMArith::Div, R>;
    }
    return nullptr;
}

template <Source B>
VMOperation LocalWithArithmeticFor(VMArith outer, VMArith inner)
{
    switch (inner) {
    case VMArith::Add: return LocalWithOperandFor<ArithmeticOperand<VMArith::Add, B>>(outer);
    case VMArith::Sub: return LocalWithOperandFor<ArithmeticOperand<VMArith::Sub, B>>(outer);
    case VMArith::Mul: return LocalWithOperandFor<ArithmeticOperand<VMArith::Mul, B>>(outer);
    case VMArith::Div: return LocalWithOperandFor<ArithmeticOperand<VMArith::Div, B>>(outer);
    }
    return nullptr;
}

// LocalIntoElement for any operands: the locals looked up, the array grown
// for an index past its end, a string element released.
[[gnu::noinline]] VMStep StoreLocalIntoElement(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const RValue* value = VM_LocalForRead(frame, op);
    int32_t index;
    if (value == nullptr || RValue_KindOwnsReference(value->kind) || RValue_GetKind(value) == VALUE_UNSET ||
        !LocalIndex(frame, op + 1, index) || !VM_StoreLocalElement(frame, op + 3, index, *value))
        return op->alone(op, sp, frame);
    return VM_Advance(op, sp, 4);
}

// push.l x; push.l i; conv.v.i; pop.v.v a[] #-7: a[i] = x for an x that
// holds no reference; here an element within the array that holds none
// either.
VMStep LocalIntoElement(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const RValue* value = KnownLocal(frame, op);
    const RValue* cell = KnownLocal(frame, op + 3);
    RefDynamicArrayOfRValue* array = cell != nullptr ? VM_WritableArray(cell) : nullptr;
    int32_t index;
    if (value == nullptr || array == nullptr || !HoldsNoReference(value) || !LocalIndex(frame, op + 1, index) ||
        static_cast<uint32_t>(index) >= static_cast<uint32_t>(array->Length()) ||
        !HoldsNoReference(array->ElementAt(index)))
        return StoreLocalIntoElement(op, sp, frame);
    array->SetOwnerIfNone();
    *array->ElementAt(index) = *value;
    return VM_Advance(op, sp, 4);
}

// push.l i; conv.v.i; pop.v.v a[] #-7: the value on the stack into a[i].
VMStep LocalIndexedWrite(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    int32_t index;
    if (sp + 16 > frame->pStackStart || !LocalIndex(frame, op, index) ||
        !VM_StoreLocalElement(frame, op + 2, index, VM_Load<RValue>(sp)))
        return op->alone(op, sp, frame);
    return VM_Advance(op, sp + 16, 3);
}

// push c; op on the value on the stack and c.
template <VMArith O>
VMStep TopArithmetic(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    double a;
    if (sp + 16 > frame->pStackStart || !VM_ReadNumber<VM_VAR>(sp, a))
        return op->alone(op, sp, frame);
    return VM_Advance(op, VM_PushResult<VM_VAR, VM_VAR>(sp + 16, VM_Apply<O>(a, op->number)), 2);
}

VMOperation TopArithmeticFor(VMArith o)
{
    switch (o) {
    case VMArith::Add: return TopArithmetic<VMArith::Add>;
    case VMArith::Sub: return TopArithmetic<VMArith::Sub>;
    case VMArith::Mul: return TopArithmetic<VMArith::Mul>;
    case VMArith::Div: return TopArithmetic<VMArith::Div>;
    }
    return nullptr;
}

// An arithmetic instruction on the two cells on the stack, then pop.v.v of
// its value result into a local.
template <VMArith O, int32_t Left, int32_t Right>
VMStep StackArithmeticStore(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    constexpr int32_t rightSize = VM_NumberCellSize(Right);
    constexpr int32_t inputs = rightSize + VM_NumberCellSize(Left);
    double a;
    double b;
    RValue* cell = nullptr;
    if (sp + inputs > frame->pStackStart || !VM_ReadNumber<Right>(sp, b) || !VM_ReadNumber<Left>(sp + rightSize, a) ||
        (cell = StoreCell(frame, op + 1)) == nullptr)
        return op->alone(op, sp, frame);
    StoreReal(cell, VM_Apply<O>(a, b));
    return VM_Advance(op, sp + inputs, 2);
}

// A comparison of the two cells on the stack, then bt or bf.
template <int32_t Left, int32_t Right, bool Want>
VMStep StackBranch(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    constexpr int32_t rightSize = VM_NumberCellSize(Right);
    constexpr int32_t inputs = rightSize + VM_NumberCellSize(Left);
    double a;
    double b;
    if (sp + inputs > frame->pStackStart || !VM_ReadNumber<Right>(sp, b) || !VM_ReadNumber<Left>(sp + rightSize, a) ||
        std::isnan(a - b))
        return op->alone(op, sp, frame);
    if (!VM_CountBranch(frame))
        return VM_QuitAt(op + 1, sp, frame);
    if (VM_DecideComparison(op->compare, a - b, Math_Epsilon) == Want)
        return VM_JumpToTarget(op + 1, sp + inputs, frame);
    return VM_Advance(op, sp + inputs, 2);
}

// The type pairs (left, right) of stack operands that the fused operations
// take: a value with a value, a double or an int32.
template <template <int32_t, int32_t> class Make>
VMOperation ForPair(int32_t left, int32_t right)
{
    constexpr int32_t d = VM_DOUBLE;
    constexpr int32_t i = VM_INT;
    constexpr int32_t v = VM_VAR;
    switch (left * 16 + right) {
    case v * 16 + v: return Make<v, v>::kOperation;
    case v * 16 + d: return Make<v, d>::kOperation;
    case v * 16 + i: return Make<v, i>::kOperation;
    case d * 16 + v: return Make<d, v>::kOperation;
    case i * 16 + v: return Make<i, v>::kOperation;
    default: return nullptr;
    }
}

template <VMArith O>
struct StackStoreOf
{
    template <int32_t Left, int32_t Right>
    struct Make
    {
        static constexpr VMOperation kOperation = StackArithmeticStore<O, Left, Right>;
    };
};

template <bool Want>
struct StackBranchOf
{
    template <int32_t Left, int32_t Right>
    struct Make
    {
        static constexpr VMOperation kOperation = StackBranch<Left, Right, Want>;
    };
};

VMOperation StackArithmeticStoreFor(VMArith o, int32_t left, int32_t right)
{
    switch (o) {
    case VMArith::Add: return ForPair<StackStoreOf<VMArith::Add>::Make>(left, right);
    case VMArith::Sub: return ForPair<StackStoreOf<VMArith::Sub>::Make>(left, right);
    case VMArith::Mul: return ForPair<StackStoreOf<VMArith::Mul>::Make>(left, right);
    case VMArith::Div: return ForPair<StackStoreOf<VMArith::Div>::Make>(left, right);
    }
    return nullptr;
}

// Reads the instructions of a code through their records.
class Instructions
{
public:
    Instructions(const uint8_t* code, int32_t count, VMDecoded* decoded)
        : m_code(code), m_count(count), m_decoded(decoded)
    {}

    bool Has(int32_t n) const { return n < m_count; }
    uint32_t Word(int32_t n) const { return VM_Load<uint32_t>(m_code + m_decoded[n].offset); }

    // The arithmetic of instruction n when it has the operand types
    // (classic mode, two-type form).
    std::optional<VMArith> Arithmetic(int32_t n, int32_t left, int32_t right) const
    {
        if (!Has(n) || !Classic(Word(n), left, right))
            return std::nullopt;
        return VM_ArithOf(VM_Slot(Word(n)));
    }

    // Instruction n is a comparison 1 to 6 of the operand types.
    bool Comparison(int32_t n, int32_t left, int32_t right) const
    {
        return Has(n) && VM_Slot(Word(n)) == kSlotSet && Classic(Word(n) & ~0xf00u, left, right) &&
               m_decoded[n].compare >= 1 && m_decoded[n].compare <= 6;
    }

    // The kind of conditional branch at n (2 when true, 3 when false), else 0.
    int32_t Conditional(int32_t n) const
    {
        const int32_t kind = Has(n) ? VM_BranchKind(m_decoded[n]) : 0;
        return kind == 2 || kind == 3 ? kind : 0;
    }

    // The source of the operand that instruction n pushes, if a fused run
    // takes it; a constant's value goes into value.
    std::optional<Source> Pushes(int32_t n, int32_t* cellType, double* value) const
    {
        if (!Has(n))
            return std::nullopt;
        *cellType = VM_VAR;
        if (VM_PushesLocal(m_decoded[n]))
            return Source::Local;
        if (VM_PushesArgument(m_decoded[n]))
            return Source::Argument;
        *cellType = VM_PushesConstant(m_code, m_decoded[n], value);
        return *cellType >= 0 ? std::optional(Source::Constant) : std::nullopt;
    }

    // Instruction n is "call.v", a call of the function value on the stack.
    bool CallsValue(int32_t n) const
    {
        return Has(n) && VM_Slot(Word(n)) == kSlotCall && VM_FirstType(Word(n)) == VM_VAR &&
               (Word(n) & VM_OPERAND_BIT) == 0;
    }

    int32_t CompareKind(int32_t n) const { return m_decoded[n].compare; }
    // The variable id that instruction n names.
    int32_t Variable(int32_t n) const
    {
        return static_cast<int32_t>(VM_Load<uint32_t>(m_code + m_decoded[n].offset + 4) & 0x7ffffff);
    }
    int32_t LocalSlot(int32_t n) const { return m_decoded[n].local; }
    const VMDecoded& Record(int32_t n) const { return m_decoded[n]; }
    // Instruction n is an unconditional branch.
    bool Jumps(int32_t n) const { return Has(n) && VM_BranchKind(m_decoded[n]) == 1; }
    bool Is(int32_t n, bool (*test)(const VMDecoded&)) const { return Has(n) && test(m_decoded[n]); }

private:
    static constexpr int32_t kSlotSet = 21;
    static constexpr int32_t kSlotCall = 25;

    static bool Classic(uint32_t word, int32_t left, int32_t right)
    {
        return (word & (VM_ONE_TYPE_BIT | VM_BRANCH_BIT)) == 0 && (word & 0xf00) == 0 && VM_SecondType(word) == left &&
               VM_FirstType(word) == right;
    }

    const uint8_t* m_code;
    int32_t m_count;
    VMDecoded* m_decoded;
};

// A member update with the read of the member at read: the pushed operand,
// the arithmetic, then the store back at write into the same member (the
// operand's constant into number).
template <Holder H>
VMOperation FuseMemberUpdate(const Instructions& run, int32_t read, int32_t write, double& number)
{
    int32_t right = 0;
    double constant = 0;
    const std::optional<Source> b = run.Pushes(read + 1, &right, &constant);
    const std::optional<VMArith> o = b ? run.Arithmetic(read + 2, VM_VAR, right) : std::nullopt;
    const bool stored = H == Holder::Self ? run.Is(write, VM_WritesMemberOfSelf) : run.Is(write, VM_WritesMemberOfTop);
    if (!o || !stored || run.Variable(read) != run.Variable(write))
        return nullptr;
    number = constant;
    return MemberUpdateFor<H>(*o, *b);
}

// Runs starting with a push of a local: an update of a member of the struct
// it holds, a call of a method of it, a member of it, an element of a local
// array at its index.
VMOperation FuseLocal(const Instructions& run, int32_t n, double& number)
{
    if (run.Is(n + 1, VM_PushesLocal) && run.LocalSlot(n) == run.LocalSlot(n + 1) &&
        run.Is(n + 2, VM_ReadsMemberOfTop) && run.CallsValue(n + 3))
        return ReceiverMethodCall;
    if (run.Is(n + 1, VM_ReadsMemberOfTop) && run.Is(n + 4, VM_PushesLocal) && run.LocalSlot(n) == run.LocalSlot(n + 4))
        if (VMOperation update = FuseMemberUpdate<Holder::Local>(run, n + 1, n + 5, number))
            return update;
    if (run.Is(n + 1, VM_ReadsMemberOfTop))
        return run.CallsValue(n + 2) ? LocalMethodCall : LocalMemberRead;
    if (run.Is(n + 1, VM_WritesMemberOfTop))
        return LocalMemberWrite;
    if (!run.Is(n + 1, VM_ConvertsToIndex))
        return nullptr;
    if (run.Is(n + 2, VM_ReadsLocalElement))
        return run.Is(n + 3, VM_PushesLocal) && run.Is(n + 4, VM_ConvertsToIndex) && run.Is(n + 5, VM_ReadsElementOfTop)
                   ? LocalIndexedRead2
                   : LocalIndexedRead;
    return run.Is(n + 2, VM_WritesLocalElement) ? LocalIndexedWrite : nullptr;
}

// Runs starting with two pushes of locals whose second starts a run that
// pushes one number: the number with the first local, stored into a local;
// the first local stored into an element of a local array.
VMOperation FuseLocalWithRun(const Instructions& run, int32_t n, double& number)
{
    double unused = 0;
    const VMOperation second = run.Is(n + 1, VM_PushesLocal) ? FuseLocal(run, n + 1, unused) : nullptr;
    if (second == LocalIndexedWrite)
        return LocalIntoElement;
    const int32_t length = second == LocalIndexedRead2 ? GridOperand::kLength : ElementOperand::kLength;
    const std::optional<VMArith> o = run.Arithmetic(n + 1 + length, VM_VAR, VM_VAR);
    if (!o || !run.Is(n + 2 + length, VM_StoresLocal) || !run.Is(n + 1, VM_PushesLocal))
        return nullptr;
    if (second == LocalIndexedRead)
        return LocalWithOperandFor<ElementOperand>(*o);
    if (second == LocalIndexedRead2)
        return LocalWithOperandFor<GridOperand>(*o);
    if (second != nullptr)
        return nullptr;
    int32_t right = 0;
    double constant = 0;
    const std::optional<Source> b = run.Pushes(n + 2, &right, &constant);
    const std::optional<VMArith> inner =
        b && *b != Source::Argument ? run.Arithmetic(n + 3, VM_VAR, right) : std::nullopt;
    if (!inner)
        return nullptr;
    number = constant;
    return *b == Source::Local ? LocalWithArithmeticFor<Source::Local>(*o, *inner)
                               : LocalWithArithmeticFor<Source::Constant>(*o, *inner);
}

// i = i op c at n, ended by a branch back to a head already fused that
// tests the stored local against a constant (its BranchOf holds the
// constant in its record).
VMOperation FuseLoopStep(const Instructions& run, int32_t n, VMArith o, Source first, Source second)
{
    const int32_t head = run.Record(n + 4).target;
    if (first != Source::Local || second != Source::Constant || head < 0 || head >= n ||
        run.LocalSlot(n) != run.LocalSlot(n + 3) || run.LocalSlot(head) != run.LocalSlot(n + 3))
        return nullptr;
    const int32_t compare = run.CompareKind(head + 2);
    const int32_t branch = run.Conditional(head + 3);
    const VMOperation tested = run.Record(head).run;
    if (branch == 2 && tested == BranchFor<true>(compare, Source::Local, Source::Constant))
        return LoopStepFor<true>(o, compare);
    if (branch == 3 && tested == BranchFor<false>(compare, Source::Local, Source::Constant))
        return LoopStepFor<false>(o, compare);
    return nullptr;
}

// Runs starting with a push of a local or an argument: an arithmetic or a
// comparison with a second one or a constant.
VMOperation FuseOperands(const Instructions& run, int32_t n, Source first, VMDecoded& decoded)
{
    int32_t right = 0;
    const std::optional<Source> second = run.Pushes(n + 1, &right, &decoded.number);
    if (!second)
        return nullptr;
    if (const std::optional<VMArith> o = run.Arithmetic(n + 2, VM_VAR, right)) {
        if (run.Is(n + 3, VM_StoresLocal) && run.Jumps(n + 4))
            if (VMOperation step = FuseLoopStep(run, n, *o, first, *second))
                return step;
        if (run.Is(n + 3, VM_StoresLocal))
            return run.Jumps(n + 4) ? ArithmeticFor<Then::StoreAndBranch>(*o, first, *second)
                                    : ArithmeticFor<Then::Store>(*o, first, *second);
        return run.Is(n + 3, VM_ReturnsValue) ? ArithmeticFor<Then::Return>(*o, first, *second)
                                              : ArithmeticFor<Then::Push>(*o, first, *second);
    }
    const int32_t branch = run.Conditional(n + 3);
    if (!run.Comparison(n + 2, VM_VAR, right) || branch == 0)
        return nullptr;
    return branch == 2 ? BranchFor<true>(run.CompareKind(n + 2), first, *second)
                       : BranchFor<false>(run.CompareKind(n + 2), first, *second);
}

// Runs on the two cells on the stack: an arithmetic stored into a local, a
// comparison and a conditional branch; a constant against the top one.
VMOperation FuseStack(const Instructions& run, int32_t n, VMDecoded& decoded)
{
    int32_t constantType = 0;
    const std::optional<Source> pushed = run.Pushes(n, &constantType, &decoded.number);
    if (pushed) {
        if (pushed == Source::Constant && run.Is(n + 1, VM_ConvertsToValue) &&
            VM_FirstType(run.Word(n + 1)) == constantType && run.Is(n + 2, VM_ReturnsValue))
            return ReturnConstant;
        const std::optional<VMArith> o =
            pushed == Source::Constant ? run.Arithmetic(n + 1, VM_VAR, constantType) : std::nullopt;
        return o ? TopArithmeticFor(*o) : nullptr;
    }
    const uint32_t word = run.Word(n);
    const int32_t left = VM_SecondType(word);
    const int32_t right = VM_FirstType(word);
    if (const std::optional<VMArith> o = run.Arithmetic(n, left, right); o && run.Is(n + 1, VM_StoresLocal))
        return StackArithmeticStoreFor(*o, left, right);
    const int32_t branch = run.Conditional(n + 1);
    if (!run.Comparison(n, left, right) || branch == 0)
        return nullptr;
    return branch == 2 ? ForPair<StackBranchOf<true>::Make>(left, right)
                       : ForPair<StackBranchOf<false>::Make>(left, right);
}

// Instruction n, a push of a local, starts a fused run.
bool StartsRun(const Instructions& run, int32_t n)
{
    VMDecoded scratch = run.Record(n);
    return FuseLocalWithRun(run, n, scratch.number) != nullptr || FuseLocal(run, n, scratch.number) != nullptr ||
           FuseOperands(run, n, Source::Local, scratch) != nullptr;
}

} // namespace

void VM_FuseInstructions(const uint8_t* code, int32_t count, VMDecoded* decoded)
{
    const Instructions run(code, count, decoded);
    for (int32_t n = 0; n < count; ++n) {
        int32_t type = 0;
        double constant = 0;
        const std::optional<Source> first = run.Pushes(n, &type, &constant);
        VMOperation fused = nullptr;
        if (first == Source::Local)
            fused = FuseLocalWithRun(run, n, decoded[n].number);
        if (fused == nullptr && first == Source::Local)
            fused = FuseLocal(run, n, decoded[n].number);
        if (fused == nullptr && run.Is(n, VM_ReadsMemberOfSelf))
            fused = FuseMemberUpdate<Holder::Self>(run, n, n + 3, decoded[n].number);
        if (fused == nullptr && (first == Source::Local || first == Source::Argument))
            fused = FuseOperands(run, n, *first, decoded[n]);
        double unused = 0;
        if (fused == nullptr && first == Source::Local && run.Is(n + 1, VM_PushesLocal) &&
            FuseLocal(run, n + 1, unused) == ReceiverMethodCall)
            fused = ArgumentThenReceiverCall;
        // A pair gives way to a run that its second push starts.
        if (fused == nullptr && first == Source::Local && run.Is(n + 1, VM_PushesLocal) && !StartsRun(run, n + 1))
            fused = run.Is(n + 2, VM_CallsScript) ? VM_CallAfterLocalPair : LocalPair;
        if (fused == nullptr)
            fused = FuseStack(run, n, decoded[n]);
        if (fused != nullptr)
            decoded[n].run = fused;
    }
}
