/*
 * Runs the bytecode instructions that move values between the VM stack and variables: push, pop,
 * delete, duplicate and reorder. The general path has DecodeTarget turn a 32-bit reference into a
 * Target, popping its index, instance and container cells in a fixed order, and then Read or Write
 * picks the storage from the instance number. A Target owns the value cells it popped until the
 * instruction ends. Handlers for locals, globals and builtins skip that decoding and go straight
 * to their storage. The stack grows downwards, so a pop raises sp and a push lowers it, and each
 * handler returns the sp the next instruction starts from.
 */
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RefString.h"
#include "runtime/code/TypedOperand.h"
#include "runtime/code/VM_FastPaths.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/InstanceResolve.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/JS_Property.h"
#include "base/console/ReportError.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/objects/InstanceIds.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/objects/PropertyObject.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstdio>
#include <cstring>

namespace {

// Its low 27 bits are zero, so the id decodes to 0. A stack-top instance named by the word still
// takes its value cells.
constexpr uint32_t kNoOperandReference = 0xA0000000u; // no index, instance in the word

// A decoded variable reference: the id, the array index and the instance.
struct Target
{
    int32_t id;
    // ARRAY_INDEX_WHOLE_VALUE when the reference asks for no element.
    int32_t index;
    int32_t instance;
    bool forWrite;
    // Set when an index was popped although the reference is marked as having none, which happens
    // only together with forWrite.
    bool create;
    // Stack-top targets: the value naming the target (-9), or the container
    // and the key (-10); owned until the instruction ends.
    RValue top;
    RValue key;
    // Also runs when DecodeTarget gave up before popping either cell, so a Target has to be made
    // with {} to give both a defined value. A Target is passed by reference throughout, because a
    // copy would destroy the same cells twice.
    ~Target()
    {
        RValue_Destroy(&top);
        RValue_Destroy(&key);
    }
};

// Takes the 16 bytes over as they are, without a new reference, so whoever receives the value must
// release it. The caller checks VM_CanPop first.
RValue PopValueCell(uint8_t*& sp)
{
    RValue value = VM_Load<RValue>(sp);
    sp += 16;
    return value;
}

// Pops the index and instance the reference asks for; false on underflow.
bool DecodeTarget(uint32_t word, uint32_t reference, uint8_t*& sp, VMFrame* frame, Target& target)
{
    // The low 27 bits are the id and the bits above are flags. For example, 0x00000007 is id 7
    // with both an index and an instance on the stack, while 0xA0000007 is id 7 with neither.
    target.id = static_cast<int32_t>(reference & 0x7ffffff);
    target.forWrite = (reference & 0x10000000u) != 0;
    target.create = false;
    target.index = ARRAY_INDEX_WHOLE_VALUE;
    const bool noIndex = (reference & 0x80000000u) != 0;
    // The index lies above the instance, which lies above the container and the key, so the pops
    // must keep this order. When a later pop fails, sp stays past the cells already taken.
    if (!noIndex || target.forWrite)
    {
        if (!VM_CanPop(frame, sp, 4))
            return false;
        target.index = VM_Load<int32_t>(sp);
        sp += 4;
        target.create = noIndex;
    }
    const bool instanceInWord = (reference & 0x20000000u) != 0;
    if (instanceInWord)
        target.instance = VM_Field(word);
    else
    {
        if (!VM_CanPop(frame, sp, 4))
            return false;
        target.instance = VM_Load<int32_t>(sp);
        sp += 4;
    }
    // Added before the stack-top test below, so that the test sees the final number. An instance
    // of 3 with this bit set becomes INSTANCE_ID_FIRST + 3.
    if ((reference & 0x40000000u) != 0)
        target.instance += INSTANCE_ID_FIRST;
    if (target.instance == INSTANCE_ID_STACK_TOP || target.instance == INSTANCE_ID_KEYED_STACK_TOP)
    {
        // The check before the run counts the value cells of a stack-top
        // target only when the word names it: a number computed at run time
        // naming one would take cells that hold something else.
        if (!instanceInWord)
        {
            VM_FatalError(frame, "Variable reference at 0x%08x takes its stack-top target from a computed instance %d",
                          static_cast<uint32_t>(frame->currentOffset), target.instance);
            return false;
        }
        const int32_t cells = target.instance == INSTANCE_ID_STACK_TOP ? 1 : 2;
        // Both cells of a keyed target are checked at once, 32 bytes, so a container is never
        // taken without its key.
        if (!VM_CanPop(frame, sp, cells * 16))
            return false;
        // The container is on top and the key under it.
        target.top = PopValueCell(sp);
        if (cells == 2)
            target.key = PopValueCell(sp);
    }
    return true;
}

bool IsNumberLike(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_REF;
}

// An object kind with a null pointer does not count; ObjectNamedBy then treats it like any other
// value and converts it to an id.
bool IsObjectValue(const RValue& value)
{
    const uint32_t kind = RValue_GetKind(&value);
    return (kind == VALUE_OBJECT || kind == VALUE_PTR) && value.pObj != nullptr;
}

// Reports a stack-top target that names nothing; under the tolerance flag
// it quietly stands for undefined. True when the access goes on as undefined.
bool Unresolved(const Target& target, const RValue& value)
{
    // Tested before the name lookup and the reporting, so a tolerated reference costs neither.
    if (g_VMBadRefsIgnore)
        return true;
    const char* name = Code_Variable_GetName(0, target.id);
    // Unset raises a script reference error, while undefined is only reported.
    if (RValue_GetKind(&value) == VALUE_UNSET)
    {
        char text[256];
        std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", "<unset>", name, target.id,
                      target.index);
        JS_ThrowReferenceError(text);
    }
    else
        ReportError("Variable %s.%s(%d, %d) cannot be resolved.", "<undefined>", name, target.id, target.index);
    return false;
}

// The object a stack-top value (-9) or a keyed container (-10) names; null
// after reporting when none.
ZqObjectBase* ObjectNamedBy(VMFrame* frame, const RValue& value)
{
    if (IsObjectValue(value))
        return value.pObj;
    // Anything that is not an object is read as an instance id and resolved against the frame's
    // self and other.
    const int32_t id = RValue_ToInt32(&value);
    ZqObjectBase* object = Instance_ResolveId(frame->pSelf, frame->pOther, id);
    if (object == nullptr)
        ReportError(IsNumberLike(RValue_GetKind(&value)) ? "Unable to find instance for object index %d"
                                                         : "Unable to get object for index %d\n",
                    id);
    return object;
}

// Overwrites without releasing, so out must own nothing when this is called.
void SetUndefined(RValue* out)
{
    out->v64 = 0;
    out->kind = VALUE_UNDEFINED;
}

bool ReadStackTop(VMFrame* frame, Target& target, RValue* out)
{
    const uint32_t kind = RValue_GetKind(&target.top);
    if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET)
    {
        if (Unresolved(target, target.top))
            SetUndefined(out);
        // True even after a report. In that case out is still unset, so PushVariable goes on to
        // its "not set before reading it" error rather than pushing a value.
        return true;
    }
    ZqObjectBase* object = ObjectNamedBy(frame, target.top);
    return object != nullptr &&
           Variable_GetValue_Object(object, target.id, target.index, out, target.forWrite, target.create);
}

// The key as a member name; false after reporting.
bool KeyName(const RValue& key, RValue* text)
{
    RValue_InitUnset(text);
    // JS_ToString answers 0 on success. Only on success does the caller own the text and have to
    // destroy it.
    if (JS_ToString(text, &key) == 0 && RValue_GetKind(text) == VALUE_STRING)
        return true;
    RValue_Destroy(text);
    ReportError("could not convert array-style access key to a string");
    return false;
}

bool ReadKeyed(VMFrame* frame, Target& target, RValue* out)
{
    RValue& container = target.top;
    const uint32_t kind = RValue_GetKind(&container);
    // An array takes the key as an integer index; only other containers look the key up as a
    // member.
    if (kind == VALUE_ARRAY)
        return RValue_ArrayIndex(out, &container, frame->pSelf, RValue_ToInt32(&target.key), false, false);
    if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET)
    {
        // An unset container reads as undefined even after the error was raised. An undefined one
        // does so only under the tolerance flag, and otherwise leaves out unset.
        if (Unresolved(target, container) || kind == VALUE_UNSET)
            SetUndefined(out);
        return true;
    }
    ZqObjectBase* object = ObjectNamedBy(frame, container);
    if (object == nullptr)
        return false;
    // A borrowed view of the object: it takes no reference, so it must not be destroyed.
    RValue objectValue{};
    objectValue.pObj = object;
    objectValue.kind = VALUE_OBJECT;
    // A missing or unset member reads as undefined instead of failing. Out is released first
    // because SetUndefined does not do it.
    if (!JS_GetByKey(&objectValue, &target.key, out) || RValue_GetKind(out) == VALUE_UNSET)
    {
        RValue_Destroy(out);
        SetUndefined(out);
    }
    return true;
}

// Returns true on every path, including the reported ones, so that DoPop does not add its "read
// only variable" error. The value stays the caller's to release.
bool WriteKeyed(VMFrame* frame, Target& target, const RValue* value)
{
    RValue& container = target.top;
    if (RValue_GetKind(&container) == VALUE_ARRAY)
    {
        RValue_ArraySetInPlace(&container, value, frame->pSelf, RValue_ToInt32(&target.key));
        return true;
    }
    // Stricter than ReadKeyed: a number is not resolved to an instance here, only a real object
    // can take the member.
    if (!IsObjectValue(container))
    {
        if (!g_VMBadRefsIgnore)
            ReportError("Variable %s[%s](%d, %d) cannot be resolved.", "<container>", "<key>", target.id,
                        target.index);
        return true;
    }
    RValue name;
    if (!KeyName(target.key, &name))
        return true;
    JS_Put(container.pObj, value, RValue_GetStringText(&name), false);
    RValue_Destroy(&name);
    return true;
}

// Null in gives null out, so calls can be nested without a test in between.
ZqObjectBase* ObjectMember(ZqObjectBase* object, int32_t id)
{
    const RValue* member = object != nullptr ? object->FindMemberById(id) : nullptr;
    return member != nullptr && RValue_GetKind(member) == VALUE_OBJECT ? member->pObj : nullptr;
}

// The argument slot (-13): argument n of the current call, or, levels
// scopes up the locals' parent links, member n of the object that the
// scope's member 0 holds in its member 1. Null when there is none.
RValue* ScopedArgument(VMFrame* frame, const Target& target, bool forWrite)
{
    // The id packs two bytes. An id of 0x0102 gives n = 2 and levels = 1: one link up, then member
    // 0, its member 1, and in that object member 2.
    const int32_t n = target.id & 0xff;
    const int32_t levels = (target.id >> 8) & 0xff;
    // The mask keeps n from 0 to 255, so only the upper bound needs a test.
    if (levels == 0)
        return n < frame->argCount ? &frame->pArgs[n] : nullptr;
    ZqObjectBase* scope = frame->pLocals;
    // Stops early when the chain is shorter than levels; ObjectMember then passes the null on.
    for (int32_t i = 0; i < levels && scope != nullptr; ++i)
        scope = scope->m_pPoolPrev;
    ZqObjectBase* arguments = ObjectMember(ObjectMember(scope, 0), 1);
    if (arguments == nullptr)
        return nullptr;
    // A read only looks the member up, and a null result reads as undefined. For a write, null
    // ends in a fatal error.
    return forWrite ? arguments->GetMemberSlot(n) : arguments->FindMemberById(n);
}

// The ids of "argument" and "argument0": found by name once for each
// registration of the builtin variables.
VMArgumentIds FindArgumentIds()
{
    // A new registration changes the version, which makes the cached ids stale and forces the
    // lookup by name.
    if (g_VMArgumentIds.version == g_BuiltinVariablesVersion)
        return g_VMArgumentIds;
    const VMArgumentIds ids{g_BuiltinVariablesVersion, Code_Variable_Find("argument", 0),
                            Code_Variable_Find("argument0", 0)};
    // Ids of names that are no builtin variables may change without a
    // registration: those are looked up every time.
    if (Variable_BuiltIn_Find("argument") >= 0 && Variable_BuiltIn_Find("argument0") >= 0)
        g_VMArgumentIds = ids;
    return ids;
}

// The argument an "argument" or "argumentN" id names, or null.
RValue* ArgumentSlot(VMFrame* frame, Target& target)
{
    // There are two spellings. Under "argument" the index picks the argument; under "argumentN"
    // the id does, and the index still means an element inside it. The sixteen ids from argument0
    // on are taken as consecutive: with argument0 at 40, id 43 is argument 3.
    const VMArgumentIds ids = FindArgumentIds();
    int32_t n = -1;
    if (target.id == ids.argument && ids.argument >= 0)
    {
        n = target.index;
        // The index has been used up as the argument number. Left in place, the caller would apply
        // it again as an array element of that argument.
        target.index = ARRAY_INDEX_WHOLE_VALUE;
    }
    else if (ids.argument0 >= 0 && target.id >= ids.argument0 && target.id < ids.argument0 + 16)
        n = target.id - ids.argument0;
    // Arguments the call did not pass give null: Read turns that into undefined, Write into a
    // failure.
    return n >= 0 && n < frame->argCount ? &frame->pArgs[n] : nullptr;
}

// Locals are made for a write, or a read that may make an array element.
ZqObjectBase* ObjectOf(VMFrame* frame, const Target& target, bool forWrite)
{
    switch (target.instance)
    {
    case INSTANCE_ID_SELF: return frame->pSelf;
    case INSTANCE_ID_OTHER: return frame->pOther;
    case INSTANCE_ID_LOCAL: return forWrite || target.forWrite ? VM_LocalsForWrite(frame) : frame->pLocals;
    case INSTANCE_ID_STATIC: return frame->pCode != nullptr ? CCode::GetStaticStruct(frame->pCode) : nullptr;
    // The locals win only when they already hold the member; otherwise self is used. Ids below
    // VARIABLE_ID_BASE go to self without a lookup.
    case INSTANCE_ID_LOCAL_THEN_SELF:
        return frame->pLocals != nullptr && target.id >= VARIABLE_ID_BASE && frame->pLocals->FindMemberById(target.id)
                   ? frame->pLocals
                   : frame->pSelf;
    case INSTANCE_ID_BUILTIN: return frame->pSelf;
    // Null makes Read fail and makes Write raise its invalid object error.
    default: return nullptr;
    }
}

// Builtin (-6) reads and writes go to a declared global, and local-then-self
// (-8) writes do; -8 reads never do.
bool IsGlobal(const Target& target, bool forWrite)
{
    if (target.instance == INSTANCE_ID_GLOBAL)
        return true;
    const bool declarable = target.instance == INSTANCE_ID_BUILTIN || (forWrite && target.instance == INSTANCE_ID_LOCAL_THEN_SELF);
    return declarable && Variable_IsGlobalDeclared(target.id) != 0;
}

// The game-wide builtin row a builtin (-6) target names: ids from the first
// game-wide row up to 9999. Per-instance ids and named variables are self's.
const BuiltinVariable* GameWideRow(const Target& target)
{
    // Null means the target is not game-wide, and the caller goes on to self.
    if (target.instance != INSTANCE_ID_BUILTIN || target.id < g_InstanceBuiltinBoundary ||
        static_cast<uint32_t>(target.id) > BUILTIN_VARIABLE_ID_LIMIT)
        return nullptr;
    // An id past the registered rows but within the limit gets an empty row. With no getter or
    // setter the access then fails, instead of falling through to a member of self.
    static const BuiltinVariable kNoRow{};
    return target.id < g_BuiltinVariableCount ? &g_BuiltinVariables[target.id] : &kNoRow;
}

bool ReadGameWide(VMFrame* frame, const BuiltinVariable& row, const Target& target, RValue* out)
{
    return row.getter != nullptr && row.getter(frame->pSelf, target.index, out);
}

bool WriteGameWide(VMFrame* frame, const BuiltinVariable& row, const Target& target, const RValue* value)
{
    // A row that is marked read-only or lacks a setter is refused. The false result makes DoPop
    // raise a fatal error on top of this report.
    if (row.writable != 0 && row.setter != nullptr)
        return row.setter(frame->pSelf, target.index, value);
    ReportError("unable to set built in variable %s\n", Variable_BuiltIn_GetName(target.id));
    return false;
}

bool Read(VMFrame* frame, Target& target, RValue* out)
{
    // Cleared before each read, since PushVariable looks at it after a failure to choose between
    // its two messages.
    g_VariableInstanceNotFound = 0;
    switch (target.instance)
    {
    case INSTANCE_ID_STACK_TOP: return ReadStackTop(frame, target, out);
    case INSTANCE_ID_KEYED_STACK_TOP: return ReadKeyed(frame, target, out);
    // Succeeds with out still unset, which PushVariable reports as a variable not set before
    // reading.
    case INSTANCE_ID_UNSET: return true;
    case INSTANCE_ID_ARGUMENT_SLOT:
        if (RValue* slot = ScopedArgument(frame, target, false))
            RValue_CopyConstruct(out, slot);
        else
            SetUndefined(out);
        return true;
    default: break;
    }
    if (target.instance >= 0 || target.instance == INSTANCE_ID_ALL)
        return Variable_GetValue_Target(target.instance, target.id, target.index, out, target.forWrite, target.create);
    if (target.instance == INSTANCE_ID_NOONE)
    {
        g_VariableInstanceNotFound = 1;
        return false;
    }
    // The order matters: a declared global hides a game-wide builtin with the same id, and both
    // come before the members of self.
    if (IsGlobal(target, false))
        return Variable_Global_GetValue(target.id, target.index, out, target.forWrite, target.create);
    if (const BuiltinVariable* row = GameWideRow(target))
        return ReadGameWide(frame, *row, target, out);
    if (target.instance == INSTANCE_ID_ARGUMENT)
    {
        RValue* slot = ArgumentSlot(frame, target);
        // An argument that was not passed reads as undefined, whereas writing to one fails.
        if (slot == nullptr)
        {
            out->v64 = 0;
            out->kind = VALUE_UNDEFINED;
            return true;
        }
        return RValue_ArrayIndex(out, slot, frame->pSelf, target.index, target.forWrite, target.create);
    }
    ZqObjectBase* object = ObjectOf(frame, target, false);
    return object != nullptr &&
           Variable_GetValue_Object(object, target.id, target.index, out, target.forWrite, target.create);
}

// Only borrows the value; DoPop releases it afterwards. False leads to DoPop's "read only
// variable" error, so most branches that raised an error of their own return true.
bool Write(VMFrame* frame, Target& target, const RValue* value)
{
    switch (target.instance)
    {
    case INSTANCE_ID_STACK_TOP:
        // A number on the stack is an instance id and goes through the lookup by id; an object is
        // written directly.
        if (IsNumberLike(RValue_GetKind(&target.top)))
            return Variable_SetValue_Id(RValue_ToInt32(&target.top), target.id, target.index, value);
        if (IsObjectValue(target.top))
            return Variable_SetValue_Object(target.top.pObj, target.id, target.index, value);
        if (!g_VMBadRefsIgnore)
            ReportError("Variable %s.%s(%d, %d) cannot be resolved.", "<undefined>",
                        Code_Variable_GetName(0, target.id), target.id, target.index);
        return true;
    case INSTANCE_ID_KEYED_STACK_TOP: return WriteKeyed(frame, target, value);
    case INSTANCE_ID_ARGUMENT_SLOT:
        if (RValue* slot = ScopedArgument(frame, target, true))
        {
            RValue_Assign(slot, value);
            return true;
        }
        VM_FatalError(frame, "Unable to find any instance for argument scope '%d / %d'", target.id & 0xff,
                      (target.id >> 8) & 0xff);
        return true;
    default: break;
    }
    if (target.instance >= 0)
        return Variable_SetValue_Id(target.instance, target.id, target.index, value);
    // Passing true lets a local-then-self write reach a declared global, which the same target
    // never does when read.
    if (IsGlobal(target, true))
    {
        Variable_Global_SetValue(target.id, target.index, value);
        return true;
    }
    if (const BuiltinVariable* row = GameWideRow(target))
        return WriteGameWide(frame, *row, target, value);
    if (target.instance == INSTANCE_ID_ARGUMENT)
    {
        RValue* slot = ArgumentSlot(frame, target);
        if (slot != nullptr)
            RValue_ArraySetValue(slot, value, frame->pSelf, target.index);
        return slot != nullptr;
    }
    // Unlike Read, a write does not accept INSTANCE_ID_ALL and ends in the error below.
    ZqObjectBase* object =
        target.instance == INSTANCE_ID_ALL || target.instance == INSTANCE_ID_NOONE || target.instance == INSTANCE_ID_UNSET ? nullptr : ObjectOf(frame, target, true);
    if (object == nullptr)
    {
        VM_FatalError(frame, "Pop :: Execution Error - Variable references invalid object (%d).%s", target.instance,
                      Code_Variable_GetName(0, target.id));
        return true;
    }
    return Variable_SetValue_Object(object, target.id, target.index, value);
}

// Pushes a copy of the value, with a new reference to what it owns.
uint8_t* PushCopy(uint8_t* sp, const RValue* value)
{
    // The copy is not destroyed here, because its reference passes to the stack cell.
    RValue copy;
    RValue_CopyConstruct(&copy, value);
    sp -= 16;
    VM_Store(sp, copy);
    return sp;
}

// A whole local that holds a plain value is copied straight from its member.
bool PushLocalDirect(uint32_t word, uint32_t reference, uint8_t*& sp, const VMFrame* frame)
{
    // The top four bits must be exactly 0xA: no index, instance in the word, no instance offset
    // and no write flag. With any other pattern there may be cells to pop, which this shortcut
    // does not do.
    if (VM_Field(word) != INSTANCE_ID_LOCAL || (reference & 0xF0000000u) != 0xA0000000u || frame->pLocals == nullptr)
        return false;
    const RValue* member = frame->pLocals->FindMemberById(static_cast<int32_t>(reference & 0x7ffffff));
    // Unset members and accessors are left to the general path. Nothing has been popped yet, so
    // falling back is free of side effects.
    if (member == nullptr || RValue_GetKind(member) == VALUE_UNSET || Property_IsAccessor(member))
        return false;
    sp = PushCopy(sp, member);
    return true;
}

uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const uint32_t reference = (word & VM_OPERAND_BIT) != 0 ? VM_Load<uint32_t>(operand) : kNoOperandReference;
    if (PushLocalDirect(word, reference, sp, frame))
        return sp;
    Target target{};
    if (!DecodeTarget(word, reference, sp, frame, target))
        return sp;
    RValue value;
    // Starting from unset lets the code below tell a read that produced nothing from one that
    // produced undefined.
    RValue_InitUnset(&value);
    value.flags = 0;
    const bool ok = Read(frame, target, &value);
    if (ok && RValue_GetKind(&value) != VALUE_UNSET)
    {
        // The value moves onto the stack, reference included, so it is not destroyed here.
        sp -= 16;
        VM_Store(sp, value);
        return sp;
    }
    const char* name = Code_Variable_GetName(0, target.id);
    if (!ok)
    {
        // A failed read may have left something in the value, and it will not reach the stack.
        RValue_Destroy(&value);
        if (g_VariableInstanceNotFound != 0)
            VM_FatalError(frame, "Unable to find any instance for object index '%d' name '%s'", target.instance, name);
        else
            VM_FatalError(frame, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", target.instance, name,
                          target.id, target.index);
        return sp;
    }
    // The read succeeded but found nothing. The target's cells are gone and nothing is pushed in
    // their place.
    VM_FatalError(frame, "Variable %s.%s(%d, %d) not set before reading it.",
                  Variable_DescribeTarget(frame->pSelf, frame->pOther, target.instance), name, target.id,
                  target.index);
    return sp;
}

// Pushes a copy of member id of an object; unset is the given error.
uint8_t* PushMember(ZqObjectBase* object, uint32_t reference, uint8_t* sp, VMFrame* frame, const char* error)
{
    // The flag bits are masked off and ignored: no index or instance is popped. A null object
    // counts as a missing member.
    const auto id = static_cast<int32_t>(reference & 0x7ffffff);
    RValue* member = object != nullptr ? object->FindMemberById(id) : nullptr;
    if (member == nullptr || RValue_GetKind(member) == VALUE_UNSET)
    {
        // The error text is a format that must take the name as %s and then the id as %d.
        VM_FatalError(frame, error, Code_Variable_GetName(0, id), id);
        return sp;
    }
    return PushCopy(sp, member);
}

// The value a pop stores, read from a typed cell (strings and values move).
bool PopValue(int32_t type, bool targetFirst, uint8_t*& sp, VMFrame* frame, RValue* value)
{
    value->flags = 0;
    switch (type)
    {
    case VM_DOUBLE:
    case VM_INT:
    case VM_BOOL:
    case VM_VAR:
    case VM_STRING:
        if (!VM_CanPop(frame, sp, VM_CellSize(type)))
            return false;
        VM_ReadTypedOperand(value, type, sp);
        sp += VM_CellSize(type);
        return true;
    case VM_LONG:
        if (!VM_CanPop(frame, sp, 8))
            return false;
        // With the target first, the cell always becomes an int64; in the other order
        // VM_ReadTypedOperand decides the kind. Either way 8 bytes are taken.
        if (targetFirst)
        {
            value->v64 = VM_Load<int64_t>(sp);
            value->kind = VALUE_INT64;
        }
        else
            VM_ReadTypedOperand(value, type, sp);
        sp += 8;
        return true;
    case VM_UNDEFINED:
        // Undefined has no cell of its own, so sp does not move. It is accepted only when the
        // target comes first.
        if (!targetFirst)
            break;
        value->v64 = 0;
        value->kind = VALUE_UNDEFINED;
        return true;
    default: break;
    }
    VM_FatalError(frame, "Pop :: Execution Engine");
    return false;
}

uint8_t* PushBoolCell(uint8_t* sp, bool value)
{
    sp -= 4;
    VM_Store<int32_t>(sp, value ? 1 : 0);
    return sp;
}

// "pop" with second type ~: deletes the target instead of storing. A local
// answers whether it holds undefined, an argument slot false; a keyed
// struct loses the member.
uint8_t* Delete(VMFrame* frame, Target& target, uint8_t* sp)
{
    // A result is pushed only for a local and an argument slot. The verifier's PopInstruction
    // models a bool cell for just these two, so a change here has to be made there as well.
    switch (target.instance)
    {
    case INSTANCE_ID_LOCAL:
    {
        const RValue* member =
            frame->pLocals != nullptr ? frame->pLocals->FindMemberById(target.id) : nullptr;
        return PushBoolCell(sp, member != nullptr && RValue_GetKind(member) == VALUE_UNDEFINED);
    }
    case INSTANCE_ID_ARGUMENT_SLOT: return PushBoolCell(sp, false);
    case INSTANCE_ID_STACK_TOP:
    case INSTANCE_ID_KEYED_STACK_TOP:
    {
        // With one cell it is the value itself that must not be unset; with two it is the key.
        const RValue& key = target.instance == INSTANCE_ID_STACK_TOP ? target.top : target.key;
        if (RValue_GetKind(&key) == VALUE_UNSET)
        {
            JS_ThrowReferenceError("Cannot find variable to delete");
            return sp;
        }
        RValue name;
        // KeyName comes last because it fills name, which is destroyed only inside this branch.
        // Other combinations delete nothing.
        if (target.instance == INSTANCE_ID_KEYED_STACK_TOP && IsObjectValue(target.top) && KeyName(target.key, &name))
        {
            ScopedValue deleted;
            JS_DeleteProperty(target.top.pObj, &deleted.value, RValue_GetStringText(&name), false);
            RValue_Destroy(&name);
        }
        return sp;
    }
    default: return sp;
    }
}

// Reorder form: the top n bytes move below the following bytes.
uint8_t* Reorder(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    // The moved cell is 16 bytes for a value, 8 for the 8-byte types, 0 for types from 7 on and 4
    // for the rest.
    const int32_t size = VM_SecondType(word) == VM_VAR ? 16 : VM_CellSize(VM_SecondType(word)) == 8 ? 8 : VM_SecondType(word) >= 7 ? 0 : 4;
    const int32_t below = static_cast<int32_t>(word & 0xff) * 4;
    // A signed count of bytes, not scaled by 4 as below is: 0xFC moves sp by -4. The verifier
    // accepts only 0.
    const int32_t move = static_cast<int8_t>((word >> 8) & 0xff);
    // The move must keep sp inside the stack, whose empty position pStackStart is its highest
    // address.
    if (!VM_CanPop(frame, sp, size + below) || sp + move > frame->pStackStart || sp + move < frame->pStack)
        return sp;
    uint8_t saved[16];
    // With size 4 and below 8, cells A B C from the top become B C A. The bytes only change
    // places, so no reference counts change; memmove is needed because the ranges can overlap.
    std::memcpy(saved, sp, size);
    std::memmove(sp, sp + size, below);
    std::memcpy(sp + below, saved, size);
    return sp + move;
}

} // namespace

// The version starts at UINT32_MAX so that the ids are looked up by name before the cache is first
// used.
VMArgumentIds g_VMArgumentIds{UINT32_MAX, -1, -1};

int32_t VM_FindArgumentNumber(int32_t id)
{
    // With argument0 at 40, id 40 gives 0, id 55 gives 15 and id 56 gives -1.
    const int32_t argument0 = FindArgumentIds().argument0;
    return argument0 >= 0 && id >= argument0 && id < argument0 + 16 ? id - argument0 : -1;
}

VM_HANDLER(VM_PushVariable) { return PushVariable(word, sp, operand, frame); }

// Reads the operand without testing VM_OPERAND_BIT, so it suits only words that carry one. The
// member is copied as it stands, without the accessor test PushLocalDirect makes.
VM_HANDLER(DoPushLocal)
{
    static_cast<void>(word);
    return PushMember(frame->pLocals, VM_Load<uint32_t>(operand), sp, frame,
                      "local variable %s(%d) not set before reading it.");
}

// Works like DoPushLocal, on the members of the global object.
VM_HANDLER(DoPushGlobal)
{
    static_cast<void>(word);
    return PushMember(Variable_GlobalObject(), VM_Load<uint32_t>(operand), sp, frame,
                      "global variable name '%s' index (%d) not set before reading it.");
}

VM_HANDLER(PopLocalFast)
{
    const uint32_t reference = VM_Load<uint32_t>(operand);
    int32_t index = ARRAY_INDEX_WHOLE_VALUE;
    // The value to store lies under the index and instance cells. For 0x20000005 only an index is
    // on the stack, so popped is 4 and 20 bytes must be available.
    const int32_t popped = ((reference & 0x80000000u) == 0 ? 4 : 0) + ((reference & 0x20000000u) == 0 ? 4 : 0);
    if (!VM_CanPop(frame, sp, popped + 16))
        return sp;
    if ((reference & 0x80000000u) == 0)
        index = VM_Load<int32_t>(sp);
    // An instance cell is stepped over unread, since this handler stores to the locals whatever it
    // says.
    sp += popped;
    ZqObjectBase* locals = VM_LocalsForWrite(frame);
    // Rewinding sp puts the index and instance back, so DoPop decodes the instruction from its
    // start.
    if (locals == nullptr)
        return DoPop(word, sp - popped, operand, frame);
    RValue value = VM_Load<RValue>(sp);
    if ((reference & 0x10000000u) != 0)
        value.flags &= ~2u;
    RValue* cell = locals->GetMemberSlot(static_cast<int32_t>(reference & 0x7ffffff));
    // The locals are the container of the write barriers of an array made
    // or copied, or of a reference stored; a plain value stored whole needs
    // none.
    if (index != ARRAY_INDEX_WHOLE_VALUE || RValue_KindOwnsReference(value.kind) ||
        RValue_KindOwnsReference(cell->kind))
    {
        GC_RootScope root(locals);
        RValue_ArraySetValue(cell, &value, locals, index);
    }
    else
        RValue_ArraySetValue(cell, &value, locals, index);
    // Releases the reference the stack cell held, now that the store is done.
    RValue_Destroy(&value);
    return sp + 16;
}

VM_HANDLER(DoPushBuiltin)
{
    static_cast<void>(word);
    const auto id = static_cast<int32_t>(VM_Load<uint32_t>(operand) & 0x7ffffff);
    if (id >= g_BuiltinVariableCount)
    {
        VM_FatalError(frame, "DoPushBuiltin :: variable index is out of range %d max is %d", id,
                      g_BuiltinVariableCount);
        return sp;
    }
    RValue value{};
    // There is no instance to pass, so self is null. Without a getter, the value-initialised cell
    // is pushed as it is.
    if (g_BuiltinVariables[id].getter != nullptr)
        g_BuiltinVariables[id].getter(nullptr, ARRAY_INDEX_WHOLE_VALUE, &value);
    sp -= 16;
    VM_Store(sp, value);
    return sp;
}

VM_HANDLER(DoPop)
{
    // The first type sets the stack order: with VM_INT the value lies on top of the target's
    // cells, with VM_VAR the target's cells lie on top of the value. VM_IMMEDIATE selects the
    // reorder form, which stores nothing.
    const int32_t first = VM_FirstType(word);
    if (first == VM_IMMEDIATE)
        return Reorder(word, sp, frame);
    if (first != VM_INT && first != VM_VAR)
    {
        VM_FatalError(frame, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    // "popv" names its target on the stack alone.
    const uint32_t reference = (word & VM_OPERAND_BIT) != 0 ? VM_Load<uint32_t>(operand) : kNoOperandReference;
    RValue value{};
    Target target{};
    const bool targetFirst = first == VM_VAR;
    // Has to be handled before PopValue, which would reject the missing type with a fatal error.
    if (targetFirst && VM_SecondType(word) == VM_NONE)
        return DecodeTarget(word, reference, sp, frame, target) ? Delete(frame, target, sp) : sp;
    // The two branches run the same two steps in opposite order, matching the stack layout. The
    // short circuit keeps the second step from popping after the first has failed.
    if (targetFirst ? !DecodeTarget(word, reference, sp, frame, target) ||
                          !PopValue(VM_SecondType(word), true, sp, frame, &value)
                    : !PopValue(VM_SecondType(word), false, sp, frame, &value) ||
                          !DecodeTarget(word, reference, sp, frame, target))
        return sp;
    if (target.forWrite)
        value.flags &= ~2u;
    target.forWrite = false;
    if (!Write(frame, target, &value))
        VM_FatalError(frame, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                      Code_Variable_GetName(0, target.id));
    // Released whether or not the write succeeded, because Write leaves ownership here.
    RValue_Destroy(&value);
    return sp;
}

VM_HANDLER(DoDup)
{
    static_cast<void>(operand);
    const int32_t type = static_cast<int32_t>((word >> 16) & 0xff);
    // Types past VM_STRING have no cell to copy and make the instruction a no-op.
    const int32_t cell = type <= VM_STRING ? VM_CellSize(type) : 0;
    if (cell == 0)
        return sp;
    if ((word & 0x8000) == 0)
    {
        // The count is stored less one: a low part of 1 with 16-byte values duplicates (1 + 1) *
        // 16 = 32 bytes.
        const int32_t bytes = (static_cast<int32_t>(word & 0x7fff) + 1) * cell;
        if (!VM_CanPop(frame, sp, bytes))
            return sp;
        uint8_t* room = VM_StackReserve(sp, frame, bytes);
        if (room == nullptr)
            return sp;
        // The returned pointer replaces sp, so addresses worked out before the reserve must not be
        // used after it.
        sp = room;
        std::memmove(sp - bytes, sp, bytes);
        // The memmove duplicated raw bytes, so both halves name the same references. Each copied
        // value takes its own reference and each non-null string is made anew; otherwise popping
        // both halves would release one reference twice.
        for (uint8_t* c = sp - bytes; c < sp; c += cell)
        {
            if (type == VM_VAR)
            {
                const auto v = VM_Load<RValue>(c);
                RValue copy;
                RValue_CopyConstruct(&copy, &v);
                VM_Store(c, copy);
            }
            else if (type == VM_STRING && VM_Load<RefString*>(c) != nullptr)
                VM_Store(c, RefString_Create(RefString_Text(VM_Load<RefString*>(c))));
        }
        return sp - bytes;
    }
    if (type != VM_INT && type != VM_VAR)
    {
        VM_FatalError(frame, "Argument type %d currently unhandled by DoDup swap mode", type);
        return sp;
    }
    // Both counts are in cells: 11 bits for the top group and 4 for the group under it. A low half
    // of 0x8801 gives top = 1 and below = 1, which swaps two cells.
    const int32_t top = static_cast<int32_t>(word & 0x7ff) * cell;
    const int32_t below = static_cast<int32_t>((word >> 11) & 0xf) * cell;
    if (!VM_CanPop(frame, sp, top + below))
        return sp;
    // Sized for the largest top group, 2047 cells of 16 bytes, so the memcpy below always fits.
    uint8_t saved[0x7ff * 16];
    std::memcpy(saved, sp, top);
    // The groups trade places as raw bytes. Each cell still exists once, so no references are
    // taken or released.
    std::memmove(sp, sp + top, below);
    std::memcpy(sp + below, saved, top);
    return sp;
}
