/*
 * Resolves a variable name to a numeric id and uses it to read, write, list or remove that
 * variable on the global object, an instance or a struct. The global functions go through the
 * global object, many of the others through Variable_Target, which takes the first argument
 * together with self and other. Values read are held in local RValues that own what they hold and
 * are then either moved into the result or destroyed. An unset value stands for a missing variable
 * and leaves the result as it was. Variable_RegisterBuiltins binds the functions to their script
 * names, several names often sharing one function.
 */
#include "library/builtins/Builtins_Variable.h"

#include "base/console/ReportError.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/LibraryBuiltin.h"
#include "library/builtins/Variable_Clone.h"
#include "library/builtins/Variable_Target.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/StaticStruct.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/MemberCellPool.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include <vector>

namespace
{
// The builtin ids form one block from 0. Those below the boundary belong to instances, so the
// global functions turn them away before they test IsBuiltin, which accepts both groups.
bool IsInstanceBuiltin(int32_t id) { return id >= 0 && id < g_InstanceBuiltinBoundary; }
bool IsBuiltin(int32_t id) { return id >= 0 && static_cast<uint32_t>(id) <= BUILTIN_VARIABLE_ID_LIMIT; }

// Reads a counted copy of the whole value; unset when the object has no such
// variable. False when the read failed.
bool ReadObject(ZqObjectBase* object, int32_t id, RValue* out)
{
    // Set before the read so that callers can inspect and destroy the value even when the read
    // fails.
    RValue_InitUnset(out);
    return Variable_GetValue_Object(object, id, ARRAY_INDEX_WHOLE_VALUE, out, false, false);
}

// The read value becomes the result; unset leaves it undefined.
void TakeAsResult(RValue& result, RValue* value)
{
    if (RValue_GetKind(value) == VALUE_UNSET)
        return;
    // The struct is copied bit by bit, which hands the reference over. The caller must not destroy
    // its value afterwards, or the result would lose what it holds.
    RValue_Destroy(&result);
    result = *value;
}

void ReturnRead(RValue& result, ZqObjectBase* object, int32_t id)
{
    // No destroy is needed here: TakeAsResult either moves the value out or finds it unset.
    RValue value;
    ReadObject(object, id, &value);
    TakeAsResult(result, &value);
}

// ---- Globals

// Reads a global: global builtins through their getters, the rest from the
// global object's cells. False when nothing could be read.
bool ReadGlobal(int32_t id, RValue* out)
{
    RValue_InitUnset(out);
    ZqObjectBase* global = Variable_GlobalObject();
    // Negative ids, as an unknown name gives, and instance builtins are refused with the value
    // still unset, so the callers need no separate error path.
    if (id < 0 || IsInstanceBuiltin(id) || global == nullptr)
        return false;
    if (IsBuiltin(id))
        return Variable_BuiltIn_Get(global, id, ARRAY_INDEX_WHOLE_VALUE, out);
    return ReadObject(global, id, out);
}

// A variable counts as existing only when the read succeeds and yields something other than unset.
// The value was read only for this test and is destroyed here.
void F_VariableGlobalExists(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue value;
    const bool read = ReadGlobal(Variable_NameToId(Arg_GetString(args, 0), false), &value);
    RValue_FromBool(&result, read && RValue_GetKind(&value) != VALUE_UNSET);
    RValue_Destroy(&value);
}

// The outcome of ReadGlobal is ignored because a failed read leaves the value unset, and
// TakeAsResult then keeps the result unchanged.
void F_VariableGlobalGet(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue value;
    ReadGlobal(Variable_NameToId(Arg_GetString(args, 0), false), &value);
    TakeAsResult(result, &value);
}

void F_VariableGlobalSet(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The functions that store by name pass true here, as does variable_get_hash. Those that only
    // look a name up pass false and rely on a test for a negative id.
    const int32_t id = Variable_NameToId(Arg_GetString(args, 0), true);
    ZqObjectBase* global = Variable_GlobalObject();
    if (IsInstanceBuiltin(id) || global == nullptr)
        return;
    if (!IsBuiltin(id))
    {
        Variable_Global_SetValue(id, ARRAY_INDEX_WHOLE_VALUE, &args[1]);
        return;
    }
    // This test comes before Variable_BuiltIn_Set, so a builtin that is read-only or has no setter
    // is reported by name and left unchanged.
    if (g_BuiltinVariables[id].writable == 0 || g_BuiltinVariables[id].setter == nullptr)
    {
        ReportError("unable to set built in variable %s\n", Variable_BuiltIn_GetName(id));
        return;
    }
    Variable_BuiltIn_Set(global, id, ARRAY_INDEX_WHOLE_VALUE, &args[1]);
}

// ---- Instances and structs

bool IsLiveInstance(const ZqObjectBase* object)
{
    // Only instances carry these flags, so every other kind of object counts as live.
    if (object->m_objectKind != OBJECT_KIND_INSTANCE)
        return true;
    const uint32_t flags = static_cast<const CInstance*>(object)->m_instanceFlags;
    return (flags & (INSTANCE_DEACTIVATED | INSTANCE_DESTROYING | INSTANCE_DELETED)) == 0;
}

// Asks by reading the value, since instance builtins come from getters and need not have a member
// cell to find.
bool InstanceHas(ZqObjectBase* instance, int32_t id)
{
    RValue value;
    const bool has = ReadObject(instance, id, &value) && RValue_GetKind(&value) != VALUE_UNSET;
    RValue_Destroy(&value);
    return has;
}

// Follows the prototype chain, so a member held by the static struct behind a struct counts as
// existing too.
bool StructHas(ZqObjectBase* object, int32_t id)
{
    for (ZqObjectBase* o = object; o != nullptr; o = o->m_pPrototype)
        if (o->FindMemberById(id) != nullptr)
            return true;
    return false;
}

// A direct object reference is asked alone. Any other first argument is taken as an integer id,
// and the search ends at the first live instance that has the variable.
bool TargetHas(RValue* args, ZqObjectBase* self, ZqObjectBase* other, int32_t id)
{
    if (RValue_GetKind(&args[0]) == VALUE_OBJECT)
    {
        ZqObjectBase* object = args[0].pObj;
        return object->m_objectKind == OBJECT_KIND_INSTANCE ? InstanceHas(object, id) : StructHas(object, id);
    }
    // Every instance the id denotes is asked, not only the first.
    InstanceIterator iterator;
    // The iterator gets self and other because an id may be relative to the calling instance.
    iterator.Begin(Arg_GetInt32(args, 0), self, other, false);
    for (ZqObjectBase* o = iterator.Current(); o != nullptr; iterator.Next(), o = iterator.Current())
        if (IsLiveInstance(o) && InstanceHas(o, id))
            return true;
    return false;
}

// An unknown name gives a negative id and answers false without looking at the target.
void F_VariableExists(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    const int32_t id = Variable_NameToId(Arg_GetString(args, 1), false);
    RValue_FromBool(&result, id >= 0 && TargetHas(args, self, other, id));
}

// A missing target or an unknown name leaves the result as it came in, and no error is raised
// here.
void F_VariableGet(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    ZqObjectBase* target = Variable_Target(args, self, other);
    const int32_t id = Variable_NameToId(Arg_GetString(args, 1), false);
    if (target != nullptr && id >= 0)
        ReturnRead(result, target, id);
}

void F_VariableSet(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    // The name is checked first, so a refused name neither looks up a target nor asks for an id
    // with the flag set.
    const char* name = Arg_GetString(args, 1);
    if (!Variable_CheckPublicName(name))
        return;
    ZqObjectBase* target = Variable_Target(args, self, other);
    if (target != nullptr)
        Variable_SetValue_Object(target, Variable_NameToId(name, true), ARRAY_INDEX_WHOLE_VALUE, &args[2]);
}

// Writes the member and leaves the value it held before in old (unset for
// a new member).
void WriteKeepingOld(ZqObjectBase* target, int32_t id, const RValue* value, RValue* old)
{
    // Plain members outside the global object have a cell that can be copied and overwritten in
    // place. Builtins and globals have to pass through the general read and write below.
    if (target != Variable_GlobalObject() && id > g_InstanceBuiltinBoundary)
    {
        // The target stays rooted while its slot is fetched and assigned, since either step may
        // allocate and so let the collector run.
        GC_PushRoot(target);
        RValue* slot = target->GetOwnVarSlot(id);
        // The copy must precede the assignment, which releases the slot's former value. The caller
        // owns the copy and has to move or destroy it.
        RValue_CopyConstruct(old, slot);
        RValue_Assign(slot, value);
        GC_PopRootOne();
        return;
    }
    ReadObject(target, id, old);
    Variable_SetValue_Object(target, id, ARRAY_INDEX_WHOLE_VALUE, value);
}

// Stores like F_VariableSet but also returns a value: with ReturnOld the one held before,
// otherwise the one just written. For a member that goes from 3 to 4, variable_struct_set_post
// gives 3 and variable_struct_set_pre gives 4.
template <bool ReturnOld>
void F_VariableStructSetWithResult(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    const char* name = Arg_GetString(args, 1);
    if (!Variable_CheckPublicName(name))
        return;
    ZqObjectBase* target = Variable_Target(args, self, other);
    if (target == nullptr)
        return;
    RValue old;
    WriteKeepingOld(target, Variable_NameToId(name, true), &args[2], &old);
    if (ReturnOld)
    {
        // Ownership of the old value passes to the result, so it is not destroyed on this path.
        RValue_Destroy(&result);
        result = old;
        return;
    }
    RValue_Destroy(&old);
    RValue_Destroy(&result);
    RValue_CopyConstruct(&result, &args[2]);
}

void F_VariableGetNames(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    ZqObjectBase* target = Variable_Target(args, self, other);
    // Made before the target is tested, so a missing target or one without members still gives an
    // empty array.
    RefDynamicArrayOfRValue* names = Array_NewResult(result);
    if (target == nullptr || target->m_pMembers == nullptr)
        return;
    // The ids are taken first: the array grows through the allocator.
    std::vector<int32_t> ids;
    target->m_pMembers->ForEach([&](MemberMap::Element& e) { ids.push_back(e.key); });
    for (const int32_t id : ids)
    {
        RValue name;
        RValue_InitString(&name, Code_Variable_GetName(0, id));
        names->Push(&name);
        RValue_Destroy(&name);
    }
}

// Returns -1 for a missing target and 0 for one that has no member map. The two cases differ here,
// while the name list is empty for both.
void F_VariableNamesCount(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    const ZqObjectBase* target = Variable_Target(args, self, other);
    double count = -1.0;
    if (target != nullptr)
        count = target->m_pMembers != nullptr ? target->m_pMembers->Count() : 0;
    RValue_FromReal(&result, count);
}

// The caller must have made sure that the member map exists.
void RemoveMember(ZqObjectBase* target, int32_t id)
{
    RValue** cell = target->m_pMembers->FindValue(id);
    if (cell == nullptr)
        return;
    // The cell's address is taken out first because the pointer from FindValue leads into the map
    // and cannot be relied on after Delete. The value is destroyed before its cell goes back to
    // the pool.
    RValue* member = *cell;
    target->m_pMembers->Delete(id);
    RValue_Destroy(member);
    MemberCell_Free(member);
}

void F_VariableStructRemove(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    ZqObjectBase* target = Variable_Target(args, self, other);
    const char* name = Arg_GetString(args, 1);
    int32_t id = Variable_NameToId(name, false);
    // Only the target's own map is searched. A member of the same name on the prototype stays, so
    // struct_exists can still answer true after a removal.
    if (target == nullptr || id < 0 || target->m_pMembers == nullptr)
        return;
    // A builtin's name used as a plain member lives under the name's own id.
    if (target->m_pMembers->FindValue(id) == nullptr)
        id = Code_Variable_Find_Slot_From_Name(name);
    if (id >= 0)
        RemoveMember(target, id);
}

// The hash is the variable id itself, which struct_get_from_hash and struct_set_from_hash take
// directly, sparing them the name lookup.
void F_VariableGetHash(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, Variable_NameToId(Arg_GetString(args, 0), true));
}

void F_StructGetFromHash(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    ZqObjectBase* target = Variable_Target(args, self, other);
    const int32_t id = Arg_GetInt32(args, 1);
    if (target != nullptr)
        ReturnRead(result, target, id);
}

void F_StructSetFromHash(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    ZqObjectBase* target = Variable_Target(args, self, other);
    const int32_t id = Arg_GetInt32(args, 1);
    if (target != nullptr)
        Variable_SetValue_Object(target, id, ARRAY_INDEX_WHOLE_VALUE, &args[2]);
}

void F_StructForeach(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    if (RValue_GetKind(&args[0]) != VALUE_OBJECT)
    {
        ReportError("struct_foreach :: argument 0 should be of type struct");
        return;
    }
    ZqObjectBase* target = args[0].pObj;
    RValue method;
    // An own copy keeps the method alive for the whole loop, whatever the callback does to the
    // variable it came from.
    RValue_CopyConstruct(&method, Arg_GetMethod(args, 1, self, other));
    // The callback can drop the last script reference to the struct, so it is rooted until the
    // loop ends.
    GC_PushRoot(target);
    // Slot by slot, re-reading the map each step: the callback may change it.
    for (int32_t slot = 0; target->m_pMembers != nullptr && slot < target->m_pMembers->Capacity(); ++slot)
    {
        const MemberMap::Element& element = target->m_pMembers->ElementAt(slot);
        // A zero hash marks an empty slot. Members therefore come in slot order, not in the order
        // they were added.
        if (element.hash == 0)
            continue;
        // Name and value are copied before the call, and the element is not touched after it: the
        // callback may remove this member or make the map move its elements.
        RValue call[2];
        RValue_InitString(&call[0], Code_Variable_GetName(0, element.key));
        RValue_CopyConstruct(&call[1], element.value);
        RValue ignored;
        RValue_InitUnset(&ignored);
        // The callback gets the name and the value and runs with the caller's self and other. Its
        // return value is released unread, so it cannot end the loop.
        CallMethodIfCallable(self, other, &ignored, &method, 2, call);
        RValue_Destroy(&ignored);
        RValue_Destroy(&call[0]);
        RValue_Destroy(&call[1]);
    }
    GC_PopRootOne();
    RValue_Destroy(&method);
}

// ---- Statics

void F_StaticGet(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    ZqObjectBase* statics = nullptr;
    // A struct finds its statics through its prototype link. Anything else, an instance included,
    // is read as an integer index for the static struct lookup.
    if (RValue_GetKind(&args[0]) == VALUE_OBJECT && args[0].pObj->m_objectKind != OBJECT_KIND_INSTANCE)
        statics = args[0].pObj->m_pPrototype;
    else
        statics = VM_GetStaticStruct(Arg_GetInt32(args, 0));
    if (statics != nullptr)
        Library_SetObjectResult(result, statics);
}

void F_StaticSet(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    ZqObjectBase* target = Arg_GetStruct(args, 0);
    ZqObjectBase* statics = Arg_GetStruct(args, 1);
    target->m_pPrototype = statics;
    // The collector has to be told of the new link from target to statics, since the pointer was
    // stored directly.
    GC_WriteBarrier(target, statics);
}
} // namespace

void Variable_RegisterBuiltins()
{
    // Each row gives script name, function and argument count. The variable_instance,
    // variable_struct and struct names share functions, so a change to F_VariableGet, for example,
    // reaches all three families.
    const LibraryBuiltinRow rows[] = {
        {"variable_global_exists", F_VariableGlobalExists, 1},
        {"variable_global_get", F_VariableGlobalGet, 1},
        {"variable_global_set", F_VariableGlobalSet, 2},
        {"variable_instance_exists", F_VariableExists, 2},
        {"variable_instance_get", F_VariableGet, 2},
        {"variable_instance_set", F_VariableSet, 3},
        {"variable_instance_get_names", F_VariableGetNames, 1},
        {"variable_instance_names_count", F_VariableNamesCount, 1},
        {"variable_struct_exists", F_VariableExists, 2},
        {"variable_struct_get", F_VariableGet, 2},
        {"variable_struct_set", F_VariableSet, 3},
        {"variable_struct_set_pre", F_VariableStructSetWithResult<false>, 3},
        {"variable_struct_set_post", F_VariableStructSetWithResult<true>, 3},
        {"variable_struct_get_names", F_VariableGetNames, 1},
        {"variable_struct_names_count", F_VariableNamesCount, 1},
        {"variable_struct_remove", F_VariableStructRemove, 2},
        {"variable_clone", F_VariableClone, kLibraryAnyArgumentCount},
        {"variable_get_hash", F_VariableGetHash, 1},
        {"struct_exists", F_VariableExists, 2},
        {"struct_get", F_VariableGet, 2},
        {"struct_get_from_hash", F_StructGetFromHash, 2},
        {"struct_set", F_VariableSet, 3},
        {"struct_set_from_hash", F_StructSetFromHash, 3},
        {"struct_get_names", F_VariableGetNames, 1},
        {"struct_names_count", F_VariableNamesCount, 1},
        {"struct_remove", F_VariableStructRemove, 2},
        {"struct_foreach", F_StructForeach, 2},
        {"static_get", F_StaticGet, 1},
        {"static_set", F_StaticSet, 2},
    };
    Library_AddRows(rows);
}
