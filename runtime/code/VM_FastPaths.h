// The operations of the prepared loop (VM_Bytecode.h: VMDecoded): the one
// that runs an instruction's prepared handler, the fast paths of single
// instructions (VM_FastPaths.cpp) and of runs of them (VM_Fused.cpp), and
// what they share.
#pragma once

#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/rollback/Rollback_SessionState.h"

#include <vector>

// Runs the record's instruction through its prepared handler as the loop
// would: the frame's position set first, a stack near its end grown, and
// after it the record to go on with (null when the loop must look at the
// frame). Every fast path hands what it does not do itself to it.
VMStep VM_RunHandler(const VMDecoded* op, uint8_t* sp, VMFrame* frame);
// The record past the last instruction: ends the code.
VMStep VM_EndOfCode(const VMDecoded* op, uint8_t* sp, VMFrame* frame);

// The single-instruction operation for the instruction at offset (the
// record's local slot taken from locals when it names one), or
// VM_RunHandler. The target of a branch is decoded separately.
class VMLocalSlots;
VMOperation VM_ChooseOperation(const uint8_t* code, int32_t offset, VMLocalSlots& locals, VMDecoded& decoded);
// Branches to a decoded target jump there directly.
VMOperation VM_BranchOperation(int32_t slot);

// What the fused operations look for in the records of single instructions:
// a push of a whole local, a store into one, a push of a number constant
// (the cell type it pushes, VM_DOUBLE or VM_INT, and its value; -1 for
// none), a branch (0 none, 1 always, 2 when true, 3 when false).
bool VM_PushesLocal(const VMDecoded& decoded);
// "pop.v.v" into a local; "popz.v" (a return compares its caller's next
// record with them in line).
VMStep VM_PopLocal(const VMDecoded* op, uint8_t* sp, VMFrame* frame);
VMStep VM_DiscardValue(const VMDecoded* op, uint8_t* sp, VMFrame* frame);
inline bool VM_StoresLocal(const VMDecoded& decoded)
{
    return decoded.alone == VM_PopLocal;
}
// A push of a member of the struct on the stack, a store into one; a push
// of "argumentN"; "conv.v.i"; a push of an element of a local array, a store
// into one.
bool VM_ReadsMemberOfTop(const VMDecoded& decoded);
bool VM_WritesMemberOfTop(const VMDecoded& decoded);
// A push of a member of self, a store into one.
bool VM_ReadsMemberOfSelf(const VMDecoded& decoded);
bool VM_WritesMemberOfSelf(const VMDecoded& decoded);
bool VM_PushesArgument(const VMDecoded& decoded);
bool VM_ConvertsToIndex(const VMDecoded& decoded);
bool VM_ReadsLocalElement(const VMDecoded& decoded);
// "pushaf" (the element of the array value under the index).
bool VM_ReadsElementOfTop(const VMDecoded& decoded);
bool VM_WritesLocalElement(const VMDecoded& decoded);
inline bool VM_DiscardsValue(const VMDecoded& decoded)
{
    return decoded.alone == VM_DiscardValue;
}
// "call.i" of a script (VM_CallScriptOperation).
bool VM_CallsScript(const VMDecoded& decoded);
// "ret.v"; "conv.i.v" or "conv.d.v" (a number cell made a value).
bool VM_ReturnsValue(const VMDecoded& decoded);
bool VM_ConvertsToValue(const VMDecoded& decoded);
int32_t VM_PushesConstant(const uint8_t* code, const VMDecoded& decoded, double* value);
int32_t VM_BranchKind(const VMDecoded& decoded);

// Numbers the distinct local variables that the operations of a code name.
class VMLocalSlots
{
public:
    int32_t SlotOf(uint32_t reference);
    int32_t Count() const { return static_cast<int32_t>(m_ids.size()); }

private:
    std::vector<int32_t> m_ids;
};

// The member cell of the local that the record names, from the current
// call's row, looked up on the first access: for reading (null while the
// local does not exist), or for writing (made, with the locals object,
// when absent).
RValue* VM_FindLocal(VMFrame* frame, const VMDecoded* op);
RValue* VM_MakeLocal(VMFrame* frame, const VMDecoded* op);
inline RValue* VM_LocalForRead(VMFrame* frame, const VMDecoded* op)
{
    RValue* cell = frame->pCells[op->local];
    return cell != nullptr ? cell : VM_FindLocal(frame, op);
}
inline RValue* VM_LocalForWrite(VMFrame* frame, const VMDecoded* op)
{
    RValue* cell = frame->pCells[op->local];
    return cell != nullptr ? cell : VM_MakeLocal(frame, op);
}

inline VMStep VM_Advance(const VMDecoded* op, uint8_t* sp, int32_t instructions = 1)
{
    return {sp, op + instructions};
}

inline VMStep VM_JumpToTarget(const VMDecoded* op, uint8_t* sp, const VMFrame* frame)
{
    return {sp, frame->pDecoded + op->target};
}

// Returns value (which holds its own reference) from an inline call at the
// record ret of "ret.v", the stack at sp as the value left it. The value
// comes in registers, so that the operations that return go on into it
// without a frame of their own.
VMStep VM_ReturnInline(const VMDecoded* ret, uint8_t* sp, VMFrame* frame, RValue value);
// VM_ReturnInline of a real number, which comes in a register of its own.
VMStep VM_ReturnNumber(const VMDecoded* ret, uint8_t* sp, VMFrame* frame, double number);

// The game quit at the record's branch: the block has ended there.
inline VMStep VM_QuitAt(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    frame->currentOffset = op->offset;
    return {sp, nullptr};
}

// Room for a push without growing the stack.
inline bool VM_HasRoom(const uint8_t* sp, const VMFrame* frame)
{
    return sp - frame->pStack >= VM_STACK_MARGIN;
}

inline int32_t VM_OperandVariable(const VMFrame* frame, const VMDecoded* op)
{
    return static_cast<int32_t>(VM_Load<uint32_t>(frame->pCodeBytes + op->offset + 4) & 0x7ffffff);
}

// The kinds below 32 that neither test below turns away: all but arrays
// and structs (one bit test on the hot paths).
constexpr uint32_t VM_PLAIN_KINDS = ~RVALUE_OWNING_KINDS | (1u << VALUE_STRING);

// A value whose copy takes no reference other than a string's: no unset,
// array, struct or accessor.
inline bool VM_Holdable(const RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    if (kind < 32)
        return ((VM_PLAIN_KINDS >> kind) & 1) != 0;
    return !RValue_KindOwnsReference(kind) && kind != VALUE_UNSET;
}

// A cell that takes a value by plain assignment: no array, struct or accessor.
inline bool VM_Replaceable(const RValue* cell)
{
    const uint32_t kind = RValue_GetKind(cell);
    if (kind < 32)
        return ((VM_PLAIN_KINDS >> kind) & 1) != 0;
    return !RValue_KindOwnsReference(kind);
}

// Pushes a copy of a holdable value.
inline uint8_t* VM_PushCopy(uint8_t* sp, const RValue* cell)
{
    RValue copy = *cell;
    if (RValue_GetKind(cell) == VALUE_STRING && copy.pRefString != nullptr)
        RefString_AddRef(copy.pRefString);
    sp -= 16;
    VM_StoreWhole(sp, copy);
    return sp;
}

// push.l a; push.l b at op: both holdable values pushed; null (nothing
// pushed) when the handlers must do it.
inline uint8_t* VM_PushLocalPair(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    const RValue* a = VM_LocalForRead(frame, op);
    const RValue* b = VM_LocalForRead(frame, op + 1);
    if (a == nullptr || b == nullptr || !VM_Holdable(a) || !VM_Holdable(b) || sp - frame->pStack < VM_STACK_MARGIN + 16)
        return nullptr;
    return VM_PushCopy(VM_PushCopy(sp, a), b);
}

// Stores a holdable value into a replaceable cell: the value's own
// reference moves with it.
inline void VM_MoveHoldable(RValue* cell, const RValue& value)
{
    RValue old = *cell;
    *cell = value;
    if (RValue_GetKind(&old) == VALUE_STRING)
        RValue_ReleaseString(&old);
}

// Stores a holdable value that leaves the stack into a replaceable cell:
// the value's own reference moves with it. False (nothing done) otherwise.
inline bool VM_MoveInto(RValue* cell, const RValue& value)
{
    if (!VM_Holdable(&value) || !VM_Replaceable(cell))
        return false;
    VM_MoveHoldable(cell, value);
    return true;
}

// The own member cell that the site's instruction names, remembered by the
// site for the object's current life (ZqObjectBase::m_serial): null when
// the site has not found it in this life, or the object keeps a variable
// array (whose cells move as it grows).
inline RValue* VM_RememberedMember(const ZqObjectBase* object, const VMDecoded* site)
{
    return object->m_serial == site->memberSerial && object->m_pVariables == nullptr ? site->memberCell : nullptr;
}

// An instance's variable of that id is its builtin's, no member of it.
inline bool VM_RoutedToBuiltin(const ZqObjectBase* object, int32_t id)
{
    return object->m_objectKind == OBJECT_KIND_INSTANCE && static_cast<uint32_t>(id) <= BUILTIN_VARIABLE_ID_LIMIT;
}

// The site remembers the object's own cell for the object's current life
// (an object without a serial has none to match).
inline void VM_RememberMember(const ZqObjectBase* object, const VMDecoded* site, RValue* cell)
{
    if (object->m_serial != 0) {
        site->memberSerial = object->m_serial;
        site->memberCell = cell;
    }
}

// The own member cell found without hashing: the remembered one, or the one
// at the slot of the members' table where the site found the member last,
// in another object (the instances of one object that a walk visits in turn
// hold their members alike), remembered from now on. Null when the lookup
// must hash, or no own member is the one to take.
inline RValue* VM_MemberWithoutHashing(const VMFrame* frame, ZqObjectBase* object, const VMDecoded* site)
{
    if (RValue* remembered = VM_RememberedMember(object, site))
        return remembered;
    MemberMap* members = object->m_pMembers;
    if (members == nullptr || object->m_pVariables != nullptr)
        return nullptr;
    const int32_t id = VM_OperandVariable(frame, site);
    RValue** value = VM_RoutedToBuiltin(object, id) ? nullptr : members->FindValueAt(site->memberSlot, id);
    if (value == nullptr)
        return nullptr;
    VM_RememberMember(object, site, *value);
    return *value;
}

// The cell of the member of a struct or instance that the site's
// instruction names, for a plain read (prototype chain included; a
// holdable value) or write (own cell only); null when the handler must do
// it (an instance's builtin variables, a rollback session's checks,
// anything else).
// The cells found without hashing are taken in line; the others are found
// by the member's id (VM_Find...).
RValue* VM_FindMemberForRead(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site);
RValue* VM_FindMemberForWrite(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site);
inline RValue* VM_MemberForRead(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site)
{
    RValue* own = VM_MemberWithoutHashing(frame, object, site);
    return own != nullptr && VM_Holdable(own) ? own : VM_FindMemberForRead(frame, object, site);
}
// While a rollback session runs, its guard checks writes to instances.
inline RValue* VM_MemberForWrite(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site)
{
    RValue* own = g_RollbackSessionState.running ? nullptr : VM_MemberWithoutHashing(frame, object, site);
    return own != nullptr ? own : VM_FindMemberForWrite(frame, object, site);
}
// The method value that member holds (prototype chain included); null for
// any other value.
class CScriptRef;
CScriptRef* VM_MethodMember(VMFrame* frame, ZqObjectBase* object, const VMDecoded* site);

// The argument number (0 to 15) that an "argumentN" variable id names; -1
// for any other id.
struct VMArgumentIds
{
    uint32_t version; // of the builtin variables they were found in
    int32_t argument;
    int32_t argument0; // "argument1" to "argument15" follow it
};
extern VMArgumentIds g_VMArgumentIds;
int32_t VM_FindArgumentNumber(int32_t id);
// The same without a lookup: -1 also while the ids are not found for the
// current builtin variables (the fused runs decline then, and the push of
// the argument on its own finds them).
inline int32_t VM_KnownArgumentNumberOf(int32_t id)
{
    const int32_t n = id - g_VMArgumentIds.argument0;
    return g_VMArgumentIds.version == g_BuiltinVariablesVersion && n >= 0 && n < 16 ? n : -1;
}
inline int32_t VM_ArgumentNumberOf(int32_t id)
{
    if (g_VMArgumentIds.version != g_BuiltinVariablesVersion)
        return VM_FindArgumentNumber(id);
    return VM_KnownArgumentNumberOf(id);
}

// Element index of the array that the local of the record holds: for a
// plain read (a holdable value, the array's owner set when it has none),
// or a plain store of a holdable value (the array grows to take it); null
// or false when the handler must do it (no array, out of range, shared,
// immutable, anything else).
const RValue* VM_LocalElementForRead(VMFrame* frame, const VMDecoded* op, int32_t index);
// Element index of the array a value holds, whatever it holds (the array's
// owner set when it has none); null for no array or an index out of range.
inline const RValue* VM_ElementOf(const RValue* value, int32_t index)
{
    if (RValue_GetKind(value) != VALUE_ARRAY || value->pArray == nullptr)
        return nullptr;
    RefDynamicArrayOfRValue* array = value->pArray;
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(array->Length()))
        return nullptr;
    array->SetOwnerIfNone();
    return array->ElementAt(index);
}
// The array that a value holds when a store may change it in place: not
// shared with another owner (copy-on-write), not immutable; null otherwise.
inline RefDynamicArrayOfRValue* VM_WritableArray(const RValue* value)
{
    if (RValue_GetKind(value) != VALUE_ARRAY || value->pArray == nullptr)
        return nullptr;
    RefDynamicArrayOfRValue* array = value->pArray;
    const bool shared = g_ArrayCopyOnWrite && array->m_pOwner != g_pCurrentSelf && array->m_refCount != 1;
    return shared || array->IsImmutable() ? nullptr : array;
}
bool VM_StoreLocalElement(VMFrame* frame, const VMDecoded* op, int32_t index, const RValue& value);
