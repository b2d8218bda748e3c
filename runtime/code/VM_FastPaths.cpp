// Fast paths of single instructions for the prepared loop: locals through
// the call's row of cells, constants, arithmetic and comparisons of numbers,
// branches to decoded targets, elements of local arrays and members of
// structs. Each does the plain case itself and hands any other to the
// instruction's prepared handler untouched, so that every error, conversion
// and side effect stays the handler's.
#include "runtime/code/VM_FastPaths.h"

#include "runtime/objects/InstanceIds.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/VM_Call.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/VM_Numbers.h"
#include "runtime/code/VM_Operand.h"
#include "runtime/code/VM_Try.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/PropertyObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The numbers VM_Slot gives for the instructions treated here. They must agree with it, since
// VM_ChooseOperation switches on them and a wrong one would attach an operation to another
// instruction.
constexpr int32_t kSlotPush = 0;
constexpr int32_t kSlotPushLocal = 1;
constexpr int32_t kSlotPushImmediate = 4;
constexpr int32_t kSlotPop = 5;
constexpr int32_t kSlotConv = 7;
constexpr int32_t kSlotSet = 21;
constexpr int32_t kSlotBranch = 22;
constexpr int32_t kSlotBranchTrue = 23;
constexpr int32_t kSlotBranchFalse = 24;
constexpr int32_t kSlotCall = 25;
constexpr int32_t kSlotReturn = 28;
constexpr int32_t kSlotExit = 29;
constexpr int32_t kSlotDiscard = 30;
constexpr int32_t kSlotBreak = 31;
// The field of "pushaf" among the break words.
constexpr int32_t kPushArrayElement = -2;

// The top four bits of a variable reference: a whole variable of the
// instance in the word, or an element (index popped) of it, not for write.
constexpr uint32_t kWholeOfWordInstance = 0xA;
constexpr uint32_t kElementOfWordInstance = 0x2;

// The object a struct value on the stack names; null for anything else.
ZqObjectBase* StructOnStack(const uint8_t* sp)
{
    const auto value = VM_Load<RValue>(sp);
    return RValue_GetKind(&value) == VALUE_OBJECT ? value.pObj : nullptr;
}

// A whole local: a copy with a new reference (not an accessor's, which the
// handler reads through it).
VMStep PushLocal(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // The stack is untouched up to this point, so the handler can start the instruction over and
    // raise its own error for a missing or unset variable.
    const RValue* cell = VM_LocalForRead(frame, op);
    if (cell == nullptr || RValue_GetKind(cell) == VALUE_UNSET || !VM_HasRoom(sp, frame))
        return VM_RunHandler(op, sp, frame);
    if (VM_Holdable(cell))
        return VM_Advance(op, VM_PushCopy(sp, cell));
    if (Property_IsAccessor(cell))
        return VM_RunHandler(op, sp, frame);
    // The new reference made by the copy passes to the stack cell with its bits, so the local copy
    // must not be destroyed.
    RValue copy;
    RValue_CopyConstruct(&copy, cell);
    sp -= 16;
    VM_StoreWhole(sp, copy);
    return VM_Advance(op, sp);
}

// "argumentN" of the running call (its variable id decoded into local2):
// undefined past the arguments given.
VMStep PushArgument(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const int32_t n = VM_ArgumentNumberOf(op->local2);
    // The order of the tests matters: pArgs[n] is looked at when n is below argCount and not
    // otherwise.
    if (n < 0 || !VM_HasRoom(sp, frame) || (n < frame->argCount && !VM_Holdable(&frame->pArgs[n])))
        return VM_RunHandler(op, sp, frame);
    if (n < frame->argCount)
        return VM_Advance(op, VM_PushCopy(sp, &frame->pArgs[n]));
    // With two arguments given, n = 2 lands here and pushes undefined.
    sp -= 16;
    VM_StoreWhole(sp, RValue{{0}, 0, VALUE_UNDEFINED});
    return VM_Advance(op, sp);
}

VMStep PushLocalElement(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // The stack grows down from pStackStart, so sp + 4 beyond it means that there is no index
    // cell. Room is needed too: the 4-byte index makes way for a 16-byte element, and sp ends 12
    // bytes lower.
    const RValue* element = sp + 4 <= frame->pStackStart && VM_HasRoom(sp, frame)
                                ? VM_LocalElementForRead(frame, op, VM_Load<int32_t>(sp))
                                : nullptr;
    if (element == nullptr)
        return VM_RunHandler(op, sp, frame);
    return VM_Advance(op, VM_PushCopy(sp + 4, element));
}

// "pushaf": the array value under the index replaced by its element.
VMStep PushElementOfTop(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // The index takes 4 bytes and the array value under it 16. The element needs 16 again, so the
    // stack shrinks by 4 and no room check is needed.
    if (sp + 20 > frame->pStackStart)
        return VM_RunHandler(op, sp, frame);
    auto array = VM_Load<RValue>(sp + 4);
    const RValue* element = VM_ElementOf(&array, VM_Load<int32_t>(sp));
    if (element == nullptr || !VM_Holdable(element))
        return VM_RunHandler(op, sp, frame);
    // The element is copied before the array is destroyed, because it lies inside the array and
    // dropping the last reference would free it. The array value itself was loaded earlier, as the
    // push overwrites its cell.
    sp = VM_PushCopy(sp + 20, element);
    RValue_Destroy(&array);
    return VM_Advance(op, sp);
}

VMStep PushMemberOfTop(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // A struct goes and a member comes, both 16 bytes, so the stack keeps its size and needs no
    // room check.
    ZqObjectBase* object = sp + 16 <= frame->pStackStart ? StructOnStack(sp) : nullptr;
    const RValue* cell = object != nullptr ? VM_MemberForRead(frame, object, op) : nullptr;
    if (cell == nullptr)
        return VM_RunHandler(op, sp, frame);
    // The struct value it replaces holds no reference.
    return VM_Advance(op, VM_PushCopy(sp + 16, cell));
}

// A member of self, read as the handler reads any object's.
VMStep PushMemberOfSelf(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    ZqObjectBase* self = frame->pSelf;
    // Nothing is popped here, unlike the read through a struct on the stack, so room for one more
    // value has to be checked.
    const bool plain = self != nullptr && VM_HasRoom(sp, frame);
    const RValue* cell = plain ? VM_MemberForRead(frame, self, op) : nullptr;
    if (cell == nullptr)
        return VM_RunHandler(op, sp, frame);
    return VM_Advance(op, VM_PushCopy(sp, cell));
}

VMStep PopMemberOfSelf(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    ZqObjectBase* self = frame->pSelf;
    const bool plain = self != nullptr && sp + 16 <= frame->pStackStart;
    RValue* cell = plain ? VM_MemberForWrite(frame, self, op) : nullptr;
    // On success the value's reference moves into the member, and popping is just moving sp. On
    // refusal the value must still be whole on the stack, because the handler repeats the store
    // from the same sp.
    if (cell == nullptr || !VM_MoveInto(cell, VM_Load<RValue>(sp)))
        return VM_RunHandler(op, sp, frame);
    return VM_Advance(op, sp + 16);
}

} // namespace

VMStep VM_PopLocal(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // The size test comes first, so VM_LocalForWrite is not asked for a cell when the stack holds
    // no complete value.
    RValue* cell = sp + 16 <= frame->pStackStart ? VM_LocalForWrite(frame, op)
                                                 : nullptr;
    if (cell == nullptr || !VM_MoveInto(cell, VM_Load<RValue>(sp)))
        return VM_RunHandler(op, sp, frame);
    return VM_Advance(op, sp + 16);
}

namespace
{

VMStep PopLocalElement(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // The index is on top and the value under it at sp + 4, 20 bytes together. The bounds test
    // stands first so that neither is read past the stack's start.
    if (sp + 20 > frame->pStackStart || !VM_StoreLocalElement(frame, op, VM_Load<int32_t>(sp), VM_Load<RValue>(sp + 4)))
        return VM_RunHandler(op, sp, frame);
    return VM_Advance(op, sp + 20);
}

VMStep PopMemberOfTop(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // The struct is on top and the value to store lies under it at sp + 16, so both together take
    // 32 bytes. The struct is popped without a release, as it holds no reference.
    ZqObjectBase* object = sp + 32 <= frame->pStackStart ? StructOnStack(sp) : nullptr;
    RValue* cell = object != nullptr ? VM_MemberForWrite(frame, object, op) : nullptr;
    if (cell == nullptr || !VM_MoveInto(cell, VM_Load<RValue>(sp + 16)))
        return VM_RunHandler(op, sp, frame);
    return VM_Advance(op, sp + 32);
}

// "ret.v" from an inline call: the value goes where the callee's arguments
// ended.
VMStep ReturnValue(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // At depth zero the handler is needed: DoRet stores the value as the frame's result and ends
    // the block, which the inline return does not do.
    if (frame->inlineDepth == 0 || sp + 16 > frame->pStackStart)
        return VM_RunHandler(op, sp, frame);
    // The value is passed as already popped, so its reference travels with it to the caller's side
    // of the stack.
    return VM_ReturnInline(op, sp + 16, frame, VM_Load<RValue>(sp));
}

// "exit" at the outermost level with nothing left on the stack: the block
// ends, as at the end of its code.
VMStep ExitBlock(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // A stack pointer below pStackStart means that cells are left over; DoExit releases them, so
    // that case goes to the handler.
    if (frame->inlineDepth != 0 || sp < frame->pStackStart)
        return VM_RunHandler(op, sp, frame);
    // VM_EndOfCode sets pc and the instruction number but not this offset, so the frame's position
    // is put on the "exit" here.
    frame->currentOffset = op->offset;
    return VM_EndOfCode(op, frame->pStackStart, frame);
}

} // namespace

// "popz.v" of a value that holds no reference but a string's.
VMStep VM_DiscardValue(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    if (sp + 16 > frame->pStackStart)
        return VM_RunHandler(op, sp, frame);
    auto value = VM_Load<RValue>(sp);
    // An unset value is accepted here even if VM_Holdable refuses it. Other values that are not
    // holdable keep their cell and go to the handler.
    if (!VM_Holdable(&value) && RValue_GetKind(&value) != VALUE_UNSET)
        return VM_RunHandler(op, sp, frame);
    RValue_Destroy(&value);
    return VM_Advance(op, sp + 16);
}

namespace
{

template <int32_t Bytes> VMStep PushConstant(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    if (!VM_HasRoom(sp, frame))
        return VM_RunHandler(op, sp, frame);
    sp -= Bytes;
    // The operand follows the 4-byte instruction word and is copied bit for bit. One size
    // therefore serves several types: 8 bytes for doubles and longs, 4 for floats, ints and bools.
    std::memcpy(sp, frame->pCodeBytes + op->offset + 4, Bytes);
    return VM_Advance(op, sp);
}

VMStep PushImmediate(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    if (!VM_HasRoom(sp, frame))
        return VM_RunHandler(op, sp, frame);
    sp -= 4;
    // The number sits in the instruction word's own field, so no operand is read; it is widened to
    // a full int cell.
    VM_Store<int32_t>(sp, VM_Field(VM_Load<uint32_t>(frame->pCodeBytes + op->offset)));
    return VM_Advance(op, sp);
}

VMStep ConvVarToInt(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // The kind is read at byte 12 of the value, and anything but a real goes to the handler, which
    // has the parsing and error rules.
    if (sp + 16 > frame->pStackStart || VM_Load<uint32_t>(sp + 12) != VALUE_REAL)
        return VM_RunHandler(op, sp, frame);
    const int32_t number = VM_IndexOfReal(VM_Load<double>(sp));
    // The 4-byte result takes the upper end of the old 16-byte cell, where the kind was. A real
    // holds no reference, so nothing has to be released.
    sp += 12;
    VM_Store(sp, number);
    return VM_Advance(op, sp);
}

// "conv.i.v" and "conv.d.v": the number cell becomes a real value.
template <typename Number>
VMStep ConvNumberToValue(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    constexpr int32_t size = sizeof(Number);
    if (sp + size > frame->pStackStart || !VM_HasRoom(sp, frame))
        return VM_RunHandler(op, sp, frame);
    const double number = VM_Load<Number>(sp);
    // The cell grows downwards to 16 bytes: sp drops by 12 for an int and by 8 for a double. The
    // number is loaded beforehand because the new value covers its bytes.
    sp -= 16 - size;
    VM_StoreWhole(sp, RValue{{number}, 0, VALUE_REAL});
    return VM_Advance(op, sp);
}

// Two number operands of an arithmetic instruction (right on top); the
// result is a real value when either is a value cell, else a double cell.
template <VMArith O, int32_t Left, int32_t Right> VMStep Arithmetic(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // For a value on the left and an int on the right, the right operand takes 4 bytes at sp, the
    // left one starts at sp + 4, and the inputs are 20 bytes together.
    constexpr int32_t rightSize = VM_NumberCellSize(Right);
    constexpr int32_t inputs = rightSize + VM_NumberCellSize(Left);
    double a;
    double b;
    // The reads do not move sp, so when either operand turns out not to be a usable number, the
    // handler still finds both in place.
    if (sp + inputs > frame->pStackStart || !VM_ReadNumber<Right>(sp, b) || !VM_ReadNumber<Left>(sp + rightSize, a))
        return VM_RunHandler(op, sp, frame);
    return VM_Advance(op, VM_PushResult<Left, Right>(sp + inputs, VM_Apply<O>(a, b)));
}

// Comparisons 1 to 6 of two numbers, one of them a double: the difference
// against the math epsilon. A NaN difference takes the handler's rules.
template <int32_t Left, int32_t Right> VMStep Comparison(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    constexpr int32_t rightSize = VM_NumberCellSize(Right);
    constexpr int32_t inputs = rightSize + VM_NumberCellSize(Left);
    const int32_t comparison = op->compare;
    double a;
    double b;
    // Two equal infinities also give a NaN difference, so they are left to the handler as well.
    if (sp + inputs > frame->pStackStart || !VM_ReadNumber<Right>(sp, b) || !VM_ReadNumber<Left>(sp + rightSize, a) ||
        std::isnan(a - b))
        return VM_RunHandler(op, sp, frame);
    // Both inputs make way for one 4-byte bool: two doubles take 16 bytes, so sp rises by 12.
    sp += inputs - 4;
    VM_Store<int32_t>(sp, VM_DecideComparison(comparison, a - b, Math_Epsilon) ? 1 : 0);
    return VM_Advance(op, sp);
}

// Both types are packed into one switch key, which needs the right type to be below 16. Two ints
// have no entry, so integer arithmetic stays with the handler, as do floats, longs, bools and
// strings; null tells the caller so.
template <VMArith O> VMOperation ArithmeticFor(int32_t left, int32_t right)
{
    constexpr int32_t d = VM_DOUBLE;
    constexpr int32_t i = VM_INT;
    constexpr int32_t v = VM_VAR;
    switch (left * 16 + right)
    {
    case d * 16 + d: return Arithmetic<O, d, d>;
    case d * 16 + i: return Arithmetic<O, d, i>;
    case d * 16 + v: return Arithmetic<O, d, v>;
    case i * 16 + d: return Arithmetic<O, i, d>;
    case i * 16 + v: return Arithmetic<O, i, v>;
    case v * 16 + d: return Arithmetic<O, v, d>;
    case v * 16 + i: return Arithmetic<O, v, i>;
    case v * 16 + v: return Arithmetic<O, v, v>;
    default: return nullptr;
    }
}

// Takes the same pairs as ArithmeticFor. Two ints are absent again, since the epsilon comparison
// is for pairs in which a real may occur.
VMOperation ComparisonFor(int32_t left, int32_t right)
{
    constexpr int32_t d = VM_DOUBLE;
    constexpr int32_t i = VM_INT;
    constexpr int32_t v = VM_VAR;
    switch (left * 16 + right)
    {
    case d * 16 + d: return Comparison<d, d>;
    case d * 16 + i: return Comparison<d, i>;
    case d * 16 + v: return Comparison<d, v>;
    case i * 16 + d: return Comparison<i, d>;
    case i * 16 + v: return Comparison<i, v>;
    case v * 16 + d: return Comparison<v, d>;
    case v * 16 + i: return Comparison<v, i>;
    case v * 16 + v: return Comparison<v, v>;
    default: return nullptr;
    }
}

VMStep Branch(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // A false count means that the run must stop, so the jump is not taken.
    if (!VM_CountBranch(frame))
        return VM_QuitAt(op, sp, frame);
    return VM_JumpToTarget(op, sp, frame);
}

template <bool Want> VMStep BranchIf(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    // This test comes before the branch is counted: the handler counts for itself, and the other
    // order would count one branch twice.
    if (sp + 4 > frame->pStackStart)
        return VM_RunHandler(op, sp, frame);
    // The bool is still on the stack when the run stops here; it is popped after the count has
    // allowed the branch.
    if (!VM_CountBranch(frame))
        return VM_QuitAt(op, sp, frame);
    const bool value = VM_Load<int32_t>(sp) != 0;
    return value == Want ? VM_JumpToTarget(op, sp + 4, frame) : VM_Advance(op, sp + 4);
}

// True when the word has neither the one-type nor the branch bit, so that both of its type fields
// may be read as operand types.
bool TwoTypes(uint32_t word) { return (word & (VM_ONE_TYPE_BIT | VM_BRANCH_BIT)) == 0; }
// Tests bits 8 to 11. This is stricter than DoConv, which looks at 8 and 9 alone: a word with just
// bit 10 or 11 set also goes to the handler.
bool Mode(uint32_t word) { return (word & 0xf00) != 0; }

// Chooses by operand type first and, for variables, by the instance in the word and the form in
// the reference. What the operation needs at run time is stored in decoded here, so choosing and
// decoding must stay together.
VMOperation PushOperation(uint32_t word, uint32_t reference, VMLocalSlots& locals, VMDecoded& decoded)
{
    switch (VM_FirstType(word))
    {
    case VM_DOUBLE:
    case VM_LONG: return PushConstant<8>;
    case VM_FLOAT:
    case VM_INT:
    case VM_BOOL: return PushConstant<4>;
    case VM_VAR: break;
    default: return VM_RunHandler;
    }
    // A reference of 0xA0000005 has the form 0xA, a whole variable, and the variable id 5 in its
    // low 27 bits.
    const uint32_t form = reference >> 28;
    if (VM_Field(word) == INSTANCE_ID_LOCAL && (form == kWholeOfWordInstance || form == kElementOfWordInstance))
    {
        decoded.local = locals.SlotOf(reference);
        return form == kWholeOfWordInstance ? PushLocal : PushLocalElement;
    }
    if (VM_Field(word) == INSTANCE_ID_STACK_TOP && form == kWholeOfWordInstance)
        return PushMemberOfTop;
    if (VM_Field(word) == INSTANCE_ID_SELF && form == kWholeOfWordInstance)
        return PushMemberOfSelf;
    if (VM_Field(word) == INSTANCE_ID_ARGUMENT && form == kWholeOfWordInstance)
    {
        // The variable id is stored here and not a slot of the locals' row; PushArgument turns it
        // into an argument number when it runs.
        decoded.local2 = static_cast<int32_t>(reference & 0x7ffffff);
        return PushArgument;
    }
    return VM_RunHandler;
}

// The counterpart of PushOperation for stores. It has no case for arguments, so writing to one
// goes through the handler.
VMOperation PopOperation(uint32_t word, uint32_t reference, VMLocalSlots& locals, VMDecoded& decoded)
{
    const uint32_t form = reference >> 28;
    if (VM_Field(word) == INSTANCE_ID_LOCAL && (form == kWholeOfWordInstance || form == kElementOfWordInstance))
    {
        decoded.local = locals.SlotOf(reference);
        return form == kWholeOfWordInstance ? VM_PopLocal : PopLocalElement;
    }
    if (VM_Field(word) == INSTANCE_ID_STACK_TOP && form == kWholeOfWordInstance)
        return PopMemberOfTop;
    if (VM_Field(word) == INSTANCE_ID_SELF && form == kWholeOfWordInstance)
        return PopMemberOfSelf;
    return VM_RunHandler;
}

VMOperation ConvOperation(uint32_t word)
{
    if (Mode(word))
        return VM_RunHandler;
    // Longs and bools have no fast form here: they keep their own kind in a value, as FromNumber
    // shows, while ConvNumberToValue makes a real.
    if (VM_FirstType(word) == VM_INT && VM_SecondType(word) == VM_VAR)
        return ConvNumberToValue<int32_t>;
    if (VM_FirstType(word) == VM_DOUBLE && VM_SecondType(word) == VM_VAR)
        return ConvNumberToValue<double>;
    if (VM_FirstType(word) == VM_VAR && VM_SecondType(word) == VM_INT && TwoTypes(word))
        return ConvVarToInt;
    return VM_RunHandler;
}

} // namespace

// Numbers the variables in the order of their first use, so ids 9, 4, 9 get slots 0, 1, 0. A slot
// is an index into the frame's pCells, which therefore needs a cell for each id met.
int32_t VMLocalSlots::SlotOf(uint32_t reference)
{
    const auto id = static_cast<int32_t>(reference & 0x7ffffff);
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found != m_ids.end())
        return static_cast<int32_t>(found - m_ids.begin());
    m_ids.push_back(id);
    return static_cast<int32_t>(m_ids.size()) - 1;
}

RValue* VM_FindLocal(VMFrame* frame, const VMDecoded* op)
{
    if (frame->pLocals == nullptr)
        return nullptr;
    // Looks the variable up without creating it. The result is entered in the call's row even when
    // it is null, so a later creation has to replace that entry, as VM_MakeLocal does.
    RValue* cell = frame->pLocals->FindMemberById(VM_OperandVariable(frame, op));
    frame->pCells[op->local] = cell;
    return cell;
}

RValue* VM_MakeLocal(VMFrame* frame, const VMDecoded* op)
{
    // The locals object may not exist yet at a first write, so it is asked for through
    // VM_LocalsForWrite instead of being read from the frame.
    ZqObjectBase* locals = VM_LocalsForWrite(frame);
    if (locals == nullptr)
        return nullptr;
    RValue* cell = locals->GetMemberSlot(VM_OperandVariable(frame, op));
    frame->pCells[op->local] = cell;
    return cell;
}

const RValue* VM_LocalElementForRead(VMFrame* frame, const VMDecoded* op, int32_t index)
{
    const RValue* cell = VM_LocalForRead(frame, op);
    const RValue* element = cell != nullptr ? VM_ElementOf(cell, index) : nullptr;
    // A null result covers a missing local, an element that could not be found and one that is not
    // holdable; the caller lets the handler sort them out.
    return element != nullptr && VM_Holdable(element) ? element : nullptr;
}

bool VM_StoreLocalElement(VMFrame* frame, const VMDecoded* op, int32_t index, const RValue& value)
{
    const RValue* cell = VM_LocalForWrite(frame, op);
    RefDynamicArrayOfRValue* array = cell != nullptr ? VM_WritableArray(cell) : nullptr;
    // All refusals come before the array is grown or written, so the handler can do the store from
    // the start. The element is examined if the index is inside the array; a new one has no old
    // content to protect.
    if (array == nullptr || index < 0 || !VM_Holdable(&value) ||
        (index < array->Length() && !VM_Replaceable(array->ElementAt(index))))
        return false;
    array->SetOwnerIfNone();
    // GrowTo takes the last index needed, not a length: with 3 elements and index 5 it is called
    // with 5. The element's address is taken after this, since growing may move the elements.
    if (index >= array->Length())
        array->GrowTo(index);
    VM_MoveHoldable(array->ElementAt(index), value);
    return true;
}

namespace
{

// Variable_OwnCell of an object without a variable array: its members'
// table, looked at first where the site found the member last.
RValue* FindInMembers(ZqObjectBase* object, const VMDecoded* site, int32_t id)
{
    MemberMap* members = object->m_pMembers;
    if (members == nullptr)
        return nullptr;
    // The remembered slot is a hint and is checked against the id. A site that meets an object
    // with another table layout misses here and falls back to the search.
    RValue** value = members->FindValueAt(site->memberSlot, id);
    if (value == nullptr) {
        const int slot = members->FindIndex(id);
        if (slot < 0)
            return nullptr;
        // The slot is kept at the site, so the next object with the member in the same place is
        // served without a search.
        site->memberSlot = slot;
        value = members->FindValueAt(slot, id);
    }
    return *value;
}

// The member's own cell found by its id, remembered by the site for the
// object's current life; null for none.
RValue* FindOwnMember(ZqObjectBase* object, const VMDecoded* site, int32_t id)
{
    // Cells of an object with a variable array are looked up each time; just those from the
    // members' table are remembered.
    if (object->m_pVariables != nullptr)
        return Variable_OwnCell(object, id);
    RValue* cell = FindInMembers(object, site, id);
    if (cell != nullptr)
        VM_RememberMember(object, site, cell);
    return cell;
}

// The member's cell along the prototype chain, as Variable_FindCell finds
// it; null for a variable that an instance routes to its builtin.
RValue* FindMember(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site)
{
    if (RValue* remembered = VM_RememberedMember(object, site))
        return remembered;
    const int32_t id = VM_OperandVariable(frame, site);
    // This test precedes the search, so a cell is not remembered here for a variable that belongs
    // to a builtin. That is why a remembered cell can be returned above without testing again.
    if (VM_RoutedToBuiltin(object, id))
        return nullptr;
    if (RValue* own = FindOwnMember(object, site, id))
        return own;
    // A cell found on a prototype is not remembered, because the site's memory stands for the
    // object's own member.
    return object->m_pPrototype != nullptr ? Variable_FindCell(object->m_pPrototype, id) : nullptr;
}

} // namespace

RValue* VM_FindMemberForRead(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site)
{
    RValue* cell = FindMember(frame, object, site);
    // A cell that is not holdable is reported like a missing one, which sends the caller to the
    // handler.
    return cell != nullptr && VM_Holdable(cell) ? cell : nullptr;
}

CScriptRef* VM_MethodMember(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site)
{
    RValue* cell = FindMember(frame, object, site);
    // The function is borrowed from the member's cell without a new reference, so it must not be
    // used after that cell has been overwritten unless something else holds it.
    return cell != nullptr && JS_IsMethodValue(cell) ? static_cast<CScriptRef*>(cell->pObj) : nullptr;
}

RValue* VM_FindMemberForWrite(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site)
{
    // This must stand before the remembered cell is tried, since a cell remembered before the
    // session started would bypass it.
    if (g_RollbackSessionState.running && object->m_objectKind == OBJECT_KIND_INSTANCE)
        return nullptr;
    if (RValue* remembered = VM_RememberedMember(object, site))
        return remembered;
    const int32_t id = VM_OperandVariable(frame, site);
    // The prototype chain is left out on purpose of the store: writing to an inherited cell would
    // change it for all objects that share the prototype. Null leaves a member the object lacks to
    // the handler.
    return VM_RoutedToBuiltin(object, id) ? nullptr : FindOwnMember(object, site, id);
}

VMStep VM_RunHandler(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const auto n = static_cast<int32_t>(op - frame->pDecoded);
    // The position is set before the handler runs, because handlers read it for errors and jumps.
    // The pc and instruction already name the next record, so a handler that jumps can overwrite
    // them; setting them afterwards would undo the jump.
    frame->currentOffset = op->offset;
    frame->pc = op->next;
    frame->instruction = n + 1;
    if (!VM_HasRoom(sp, frame))
    {
        uint8_t* grown = VM_StackCheck(sp, frame);
        if (grown == nullptr)
            return {sp, nullptr};
        // The check may give another stack pointer, and the handler has to work on that one. A
        // null pointer ends the run with the old one.
        sp = grown;
    }
    const uint8_t* at = frame->pCodeBytes + op->offset;
    sp = frame->pHandlers[n](VM_Load<uint32_t>(at), sp, at + 4, frame);
    // A pc at the code's end is how handlers finish a block, as the quit code does too; the null
    // record makes the loop look at the frame.
    if (g_VMUnwind.active || frame->pc >= frame->length)
        return {sp, nullptr};
    // Both parts are read from the frame again, as the handler may have jumped or, like DoRet,
    // gone back to a calling script.
    return {sp, frame->pDecoded + frame->instruction};
}

VMStep VM_EndOfCode(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    static_cast<void>(op);
    frame->pc = frame->length;
    frame->instruction = 0;
    return {sp, nullptr};
}

// Picks the operation for one instruction and fills the fields of decoded that it reads. Whatever
// is not recognised gets VM_RunHandler, which works for any instruction, so a new case here is
// purely a shortcut. The same locals object must serve a whole code block, or one variable would
// get different slots.
VMOperation VM_ChooseOperation(const uint8_t* code, int32_t offset, VMLocalSlots& locals, VMDecoded& decoded)
{
    const auto word = VM_Load<uint32_t>(code + offset);
    const bool operand = (word & VM_OPERAND_BIT) != 0 && VMOperandSizeTable[VM_FirstType(word)] != 0;
    // Without an operand the next four bytes belong to the following instruction, so they are not
    // read as a reference.
    const uint32_t reference = operand ? VM_Load<uint32_t>(code + offset + 4) : 0;
    const int32_t slot = VM_Slot(word);
    switch (slot)
    {
    case kSlotPush:
        return operand && (word & VM_ONE_TYPE_BIT) != 0 ? PushOperation(word, reference, locals, decoded)
                                                        : VM_RunHandler;
    case kSlotPushLocal:
        if (!operand || VM_FirstType(word) != VM_VAR)
            return VM_RunHandler;
        decoded.local = locals.SlotOf(reference);
        return PushLocal;
    case kSlotPushImmediate: return PushImmediate;
    case kSlotPop:
        return TwoTypes(word) && operand && VM_FirstType(word) == VM_VAR && VM_SecondType(word) == VM_VAR
                   ? PopOperation(word, reference, locals, decoded)
                   : VM_RunHandler;
    case kSlotConv: return ConvOperation(word);
    case kSlotReturn: return VM_FirstType(word) == VM_VAR ? ReturnValue : VM_RunHandler;
    case kSlotExit: return ExitBlock;
    case kSlotBreak:
        return word >= VM_BREAK_WORD_MIN && VM_Field(word) == kPushArrayElement ? PushElementOfTop : VM_RunHandler;
    case kSlotDiscard:
        // Break words can share this slot, and DoPopNull passes them on to DoBreak; they must not
        // be taken for a discard.
        return VM_FirstType(word) == VM_VAR && word < VM_BREAK_WORD_MIN ? VM_DiscardValue : VM_RunHandler;
    case kSlotCall:
    {
        const auto m = static_cast<int32_t>(reference);
        if (!operand || VM_FirstType(word) != VM_INT || !VM_CallsScriptDirectly(m))
            return VM_RunHandler;
        // Two fields serve a second purpose for calls: local2 holds the script's index, counted
        // from the function base, and compare the number of arguments.
        decoded.local2 = m - VM_SCRIPT_FUNCTION_BASE;
        decoded.compare = VM_CallArgumentCount(word);
        return VM_CallScriptOperation;
    }
    case kSlotSet:
        decoded.compare = static_cast<int32_t>((word >> 8) & 15);
        // The word's second type is the left operand, which was pushed first, and its first type
        // is the right one on top. The arguments are therefore swapped here and in the arithmetic
        // below.
        if (TwoTypes(word) && decoded.compare >= 1 && decoded.compare <= 6)
            if (VMOperation fast = ComparisonFor(VM_SecondType(word), VM_FirstType(word)))
                return fast;
        return VM_RunHandler;
    default: break;
    }
    // Operations other than these four, and type pairs without a fast form, leave the pointer null
    // and end at the handler.
    if (const std::optional<VMArith> arith = VM_ArithOf(slot); arith && TwoTypes(word) && !Mode(word))
    {
        VMOperation fast = nullptr;
        switch (*arith)
        {
        case VMArith::Add: fast = ArithmeticFor<VMArith::Add>(VM_SecondType(word), VM_FirstType(word)); break;
        case VMArith::Sub: fast = ArithmeticFor<VMArith::Sub>(VM_SecondType(word), VM_FirstType(word)); break;
        case VMArith::Mul: fast = ArithmeticFor<VMArith::Mul>(VM_SecondType(word), VM_FirstType(word)); break;
        case VMArith::Div: fast = ArithmeticFor<VMArith::Div>(VM_SecondType(word), VM_FirstType(word)); break;
        }
        if (fast != nullptr)
            return fast;
    }
    return VM_RunHandler;
}

// This and the tests below recognise an instruction by the operation in its alone field. Most of
// those functions have internal linkage, so other files cannot compare against them directly.
bool VM_PushesLocal(const VMDecoded& decoded) { return decoded.alone == PushLocal; }

bool VM_ReadsMemberOfTop(const VMDecoded& decoded) { return decoded.alone == PushMemberOfTop; }

bool VM_PushesArgument(const VMDecoded& decoded) { return decoded.alone == PushArgument; }

bool VM_ConvertsToIndex(const VMDecoded& decoded) { return decoded.alone == ConvVarToInt; }

bool VM_ReadsLocalElement(const VMDecoded& decoded) { return decoded.alone == PushLocalElement; }

bool VM_ReadsElementOfTop(const VMDecoded& decoded)
{
    return decoded.alone == PushElementOfTop;
}

bool VM_WritesLocalElement(const VMDecoded& decoded) { return decoded.alone == PopLocalElement; }

bool VM_WritesMemberOfTop(const VMDecoded& decoded) { return decoded.alone == PopMemberOfTop; }

bool VM_ReadsMemberOfSelf(const VMDecoded& decoded)
{
    return decoded.alone == PushMemberOfSelf;
}

bool VM_WritesMemberOfSelf(const VMDecoded& decoded)
{
    return decoded.alone == PopMemberOfSelf;
}

bool VM_CallsScript(const VMDecoded& decoded)
{
    return decoded.alone == VM_CallScriptOperation;
}

bool VM_ReturnsValue(const VMDecoded& decoded)
{
    return decoded.alone == ReturnValue;
}

// Both number types count, so a caller that needs the cell's size must find out which of the two
// it is.
bool VM_ConvertsToValue(const VMDecoded& decoded)
{
    return decoded.alone == ConvNumberToValue<int32_t> || decoded.alone == ConvNumberToValue<double>;
}

// Gives the type of the pushed cell, VM_INT or VM_DOUBLE, and its number as a double; -1 means no
// such constant and leaves value unwritten. The type in the word is tested as well as the
// operation, because longs share the 8-byte push and floats and bools the 4-byte one, and their
// bits would be misread.
int32_t VM_PushesConstant(const uint8_t* code, const VMDecoded& decoded, double* value)
{
    const auto word = VM_Load<uint32_t>(code + decoded.offset);
    const uint8_t* operand = code + decoded.offset + 4;
    if (decoded.alone == PushImmediate)
        *value = VM_Field(word);
    else if (decoded.alone == PushConstant<8> && VM_FirstType(word) == VM_DOUBLE)
        *value = VM_Load<double>(operand);
    else if (decoded.alone == PushConstant<4> && VM_FirstType(word) == VM_INT)
        *value = VM_Load<int32_t>(operand);
    else
        return -1;
    return decoded.alone == PushConstant<8> ? VM_DOUBLE : VM_INT;
}

// Gives 1 for the plain branch, 2 for branch if true, 3 for branch if false and 0 for anything
// else.
int32_t VM_BranchKind(const VMDecoded& decoded)
{
    if (decoded.alone == Branch)
        return 1;
    if (decoded.alone == BranchIf<true>)
        return 2;
    return decoded.alone == BranchIf<false> ? 3 : 0;
}

// VM_ChooseOperation has no case for branches and gives them the handler. These operations jump to
// the decoded target, so a record may use one once its target is filled in.
VMOperation VM_BranchOperation(int32_t slot)
{
    switch (slot)
    {
    case kSlotBranch: return Branch;
    case kSlotBranchTrue: return BranchIf<true>;
    case kSlotBranchFalse: return BranchIf<false>;
    default: return nullptr;
    }
}
