#include "runtime/Code/VM_Fused.h"

#include "runtime/Code/GC_RootStack.h"
#include "runtime/Code/GC_WriteBarrier.h"
#include "runtime/Code/ValueCompare.h"
#include "runtime/Code/VM_FastPaths.h"
#include "runtime/Code/VM_Numbers.h"
#include "runtime/Code/VM_Operand.h"
#include "runtime/Object/PropertyObject.h"

#include <cmath>
#include <optional>

namespace {

// The real value of the local that the record's instruction pushes.
inline bool LocalNumber(VMFrame* frame, const VMDecoded* op, double& out)
{
    const RValue* cell = VM_LocalForRead(frame, op);
    return cell != nullptr && VM_RealOf(cell, out);
}

// The second operand of a run: the next record's local, or the constant
// that preparation decoded into the first record.
template <bool SecondLocal> bool SecondNumber(VMFrame* frame, const VMDecoded* op, double& out)
{
    if constexpr (SecondLocal)
        return LocalNumber(frame, op + 1, out);
    out = op->number;
    return true;
}

// The cell of the local that the record's "pop.v.v" stores into, when it
// takes a number by plain assignment.
inline RValue* StoreCell(VMFrame* frame, const VMDecoded* op)
{
    RValue* cell = VM_LocalForWrite(frame, op);
    return cell != nullptr && VM_Replaceable(cell) ? cell : nullptr;
}

void StoreReal(RValue* cell, double number)
{
    RValue old = *cell;
    *cell = RValue{{number}, 0, VALUE_REAL};
    if (RValue_GetKind(&old) == VALUE_STRING)
        RValue_ReleaseString(&old);
}

// push.l a; push.l b or push c; op: a op b on the stack (Store: then
// pop.v.v into a local).
template <VMArith O, bool SecondLocal, bool Store> VMStep LocalArithmetic(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    double a;
    double b;
    if (!LocalNumber(frame, op, a) || !SecondNumber<SecondLocal>(frame, op, b))
        return op->alone(op, sp, frame);
    if constexpr (Store)
    {
        RValue* cell = StoreCell(frame, op + 3);
        if (cell == nullptr)
            return op->alone(op, sp, frame);
        StoreReal(cell, VM_Apply<O>(a, b));
        return VM_Advance(op, sp, 4);
    }
    if (!VM_HasRoom(sp, frame))
        return op->alone(op, sp, frame);
    return VM_Advance(op, VM_PushResult<VM_VAR, VM_VAR>(sp, VM_Apply<O>(a, b)), 3);
}

// push.l a; push.l b or push c; set; bt or bf.
template <int32_t Compare, bool SecondLocal, bool Want>
VMStep LocalBranch(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    double a;
    double b;
    if (!LocalNumber(frame, op, a) || !SecondNumber<SecondLocal>(frame, op, b) || std::isnan(a - b))
        return op->alone(op, sp, frame);
    if (!VM_CountBranch(frame))
        return VM_QuitAt(op + 3, sp, frame);
    if (VM_DecideComparison(Compare, a - b, Math_Epsilon) == Want)
        return VM_JumpToTarget(op + 3, sp, frame);
    return VM_Advance(op, sp, 4);
}

// An arithmetic instruction on the two cells on the stack, then pop.v.v of
// its value result into a local.
template <VMArith O, int32_t Left, int32_t Right> VMStep StackArithmeticStore(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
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
template <int32_t Left, int32_t Right, bool Want> VMStep StackBranch(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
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

// The struct that a local holds; its copy pushed on the stack would be
// reported to the collector as a value copy is.
ZqObjectBase* LocalStruct(VMFrame* frame, const VMDecoded* op)
{
    const RValue* cell = VM_LocalForRead(frame, op);
    if (cell == nullptr || RValue_GetKind(cell) != VALUE_OBJECT || Property_IsAccessor(cell))
        return nullptr;
    return cell->pObj;
}

// push.l o; push.v x #-9: o.x on the stack.
VMStep LocalMemberRead(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    ZqObjectBase* object = VM_HasRoom(sp, frame) ? LocalStruct(frame, op) : nullptr;
    const RValue* member = object != nullptr ? VM_MemberForRead(object, VM_OperandVariable(frame, op + 1)) : nullptr;
    if (member == nullptr)
        return op->alone(op, sp, frame);
    GC_WriteBarrier(GC_RootTop(), object);
    return VM_Advance(op, VM_PushCopy(sp, member), 2);
}

// push.l o; pop.v.v x #-9: the value on the stack into o.x.
VMStep LocalMemberWrite(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    ZqObjectBase* object = sp + 16 <= frame->pStackStart ? LocalStruct(frame, op) : nullptr;
    RValue* member = object != nullptr ? VM_MemberForWrite(object, VM_OperandVariable(frame, op + 1)) : nullptr;
    const auto value = VM_Load<RValue>(sp);
    if (member == nullptr || !VM_Holdable(&value) || !VM_Replaceable(member))
        return op->alone(op, sp, frame);
    GC_WriteBarrier(GC_RootTop(), object);
    VM_MoveInto(member, value);
    return VM_Advance(op, sp + 16, 2);
}

// push c; op on the value on the stack and c.
template <VMArith O> VMStep TopArithmetic(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    double a;
    if (sp + 16 > frame->pStackStart || !VM_ReadNumber<VM_VAR>(sp, a))
        return op->alone(op, sp, frame);
    return VM_Advance(op, VM_PushResult<VM_VAR, VM_VAR>(sp + 16, VM_Apply<O>(a, op->number)), 2);
}

template <bool SecondLocal, bool Store> VMOperation LocalArithmeticFor(VMArith o)
{
    switch (o)
    {
    case VMArith::Add: return LocalArithmetic<VMArith::Add, SecondLocal, Store>;
    case VMArith::Sub: return LocalArithmetic<VMArith::Sub, SecondLocal, Store>;
    case VMArith::Mul: return LocalArithmetic<VMArith::Mul, SecondLocal, Store>;
    case VMArith::Div: return LocalArithmetic<VMArith::Div, SecondLocal, Store>;
    }
    return nullptr;
}

template <bool SecondLocal, bool Want> VMOperation LocalBranchFor(int32_t compare)
{
    switch (compare)
    {
    case 1: return LocalBranch<1, SecondLocal, Want>;
    case 2: return LocalBranch<2, SecondLocal, Want>;
    case 3: return LocalBranch<3, SecondLocal, Want>;
    case 4: return LocalBranch<4, SecondLocal, Want>;
    case 5: return LocalBranch<5, SecondLocal, Want>;
    case 6: return LocalBranch<6, SecondLocal, Want>;
    default: return nullptr;
    }
}

// The type pairs (left, right) of stack operands that the fused operations
// take: a value with a value, a double or an int32.
template <template <int32_t, int32_t> class Make> VMOperation ForPair(int32_t left, int32_t right)
{
    constexpr int32_t d = VM_DOUBLE;
    constexpr int32_t i = VM_INT;
    constexpr int32_t v = VM_VAR;
    switch (left * 16 + right)
    {
    case v * 16 + v: return Make<v, v>::kOperation;
    case v * 16 + d: return Make<v, d>::kOperation;
    case v * 16 + i: return Make<v, i>::kOperation;
    case d * 16 + v: return Make<d, v>::kOperation;
    case i * 16 + v: return Make<i, v>::kOperation;
    default: return nullptr;
    }
}

template <VMArith O> struct StoreOf
{
    template <int32_t Left, int32_t Right> struct Make
    {
        static constexpr VMOperation kOperation = StackArithmeticStore<O, Left, Right>;
    };
};

template <bool Want> struct BranchOf
{
    template <int32_t Left, int32_t Right> struct Make
    {
        static constexpr VMOperation kOperation = StackBranch<Left, Right, Want>;
    };
};

VMOperation TopArithmeticFor(VMArith o)
{
    switch (o)
    {
    case VMArith::Add: return TopArithmetic<VMArith::Add>;
    case VMArith::Sub: return TopArithmetic<VMArith::Sub>;
    case VMArith::Mul: return TopArithmetic<VMArith::Mul>;
    case VMArith::Div: return TopArithmetic<VMArith::Div>;
    }
    return nullptr;
}

VMOperation StackArithmeticStoreFor(VMArith o, int32_t left, int32_t right)
{
    switch (o)
    {
    case VMArith::Add: return ForPair<StoreOf<VMArith::Add>::Make>(left, right);
    case VMArith::Sub: return ForPair<StoreOf<VMArith::Sub>::Make>(left, right);
    case VMArith::Mul: return ForPair<StoreOf<VMArith::Mul>::Make>(left, right);
    case VMArith::Div: return ForPair<StoreOf<VMArith::Div>::Make>(left, right);
    }
    return nullptr;
}

// Reads the instructions of a code through their records.
class Run
{
public:
    Run(const uint8_t* code, int32_t count, VMDecoded* decoded) : m_code(code), m_count(count), m_decoded(decoded) {}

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

    int32_t CompareKind(int32_t n) const { return m_decoded[n].compare; }
    bool PushesLocal(int32_t n) const { return Has(n) && VM_PushesLocal(m_decoded[n]); }
    bool ReadsMemberOfTop(int32_t n) const { return Has(n) && VM_ReadsMemberOfTop(m_decoded[n]); }
    bool WritesMemberOfTop(int32_t n) const { return Has(n) && VM_WritesMemberOfTop(m_decoded[n]); }
    bool StoresLocal(int32_t n) const { return Has(n) && VM_StoresLocal(m_decoded[n]); }
    int32_t PushesConstant(int32_t n, double* value) const
    {
        return Has(n) ? VM_PushesConstant(m_code, m_decoded[n], value) : -1;
    }

private:
    static constexpr int32_t kSlotSet = 21;

    static bool Classic(uint32_t word, int32_t left, int32_t right)
    {
        return (word & (VM_ONE_TYPE_BIT | VM_BRANCH_BIT)) == 0 && (word & 0xf00) == 0 && VM_SecondType(word) == left &&
               VM_FirstType(word) == right;
    }

    const uint8_t* m_code;
    int32_t m_count;
    VMDecoded* m_decoded;
};

// Runs starting with a push of a local: an arithmetic or a comparison with
// a second local or a constant.
VMOperation FuseLocal(const Run& run, int32_t n, VMDecoded& decoded)
{
    if (run.ReadsMemberOfTop(n + 1))
        return LocalMemberRead;
    if (run.WritesMemberOfTop(n + 1))
        return LocalMemberWrite;
    double constant = 0;
    const bool secondLocal = run.PushesLocal(n + 1);
    const int32_t constantType = secondLocal ? -1 : run.PushesConstant(n + 1, &constant);
    if (!secondLocal && constantType < 0)
        return nullptr;
    const int32_t right = secondLocal ? VM_VAR : constantType;
    decoded.number = constant;
    if (const std::optional<VMArith> o = run.Arithmetic(n + 2, VM_VAR, right))
    {
        const bool store = run.StoresLocal(n + 3);
        if (secondLocal)
            return store ? LocalArithmeticFor<true, true>(*o) : LocalArithmeticFor<true, false>(*o);
        return store ? LocalArithmeticFor<false, true>(*o) : LocalArithmeticFor<false, false>(*o);
    }
    const int32_t branch = run.Conditional(n + 3);
    if (!run.Comparison(n + 2, VM_VAR, right) || branch == 0)
        return nullptr;
    const int32_t compare = run.CompareKind(n + 2);
    if (secondLocal)
        return branch == 2 ? LocalBranchFor<true, true>(compare) : LocalBranchFor<true, false>(compare);
    return branch == 2 ? LocalBranchFor<false, true>(compare) : LocalBranchFor<false, false>(compare);
}

// Runs on the two cells on the stack: an arithmetic stored into a local, a
// comparison and a conditional branch.
VMOperation FuseStack(const Run& run, int32_t n, VMDecoded& decoded)
{
    const int32_t constantType = run.PushesConstant(n, &decoded.number);
    if (constantType >= 0)
    {
        const std::optional<VMArith> o = run.Arithmetic(n + 1, VM_VAR, constantType);
        return o ? TopArithmeticFor(*o) : nullptr;
    }
    const uint32_t word = run.Word(n);
    const int32_t left = VM_SecondType(word);
    const int32_t right = VM_FirstType(word);
    if (const std::optional<VMArith> o = run.Arithmetic(n, left, right); o && run.StoresLocal(n + 1))
        return StackArithmeticStoreFor(*o, left, right);
    const int32_t branch = run.Conditional(n + 1);
    if (!run.Comparison(n, left, right) || branch == 0)
        return nullptr;
    return branch == 2 ? ForPair<BranchOf<true>::Make>(left, right) : ForPair<BranchOf<false>::Make>(left, right);
}

} // namespace

void VM_FuseInstructions(const uint8_t* code, int32_t count, VMDecoded* decoded)
{
    const Run run(code, count, decoded);
    for (int32_t n = 0; n < count; ++n)
    {
        const VMOperation fused = run.PushesLocal(n) ? FuseLocal(run, n, decoded[n]) : FuseStack(run, n, decoded[n]);
        if (fused != nullptr)
            decoded[n].run = fused;
    }
}
