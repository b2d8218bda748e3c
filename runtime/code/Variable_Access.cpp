/*
 * Resolves a target to one or more objects and reads or writes a variable on them. The value forms
 * turn a target into an id or an object, the id forms pick the instances by their flags, and
 * checked access ends in Variable_GetValue_Object or Variable_SetValue_Object, which choose
 * between a builtin's accessor functions and a cell. Reads stop at the first eligible instance,
 * while writes to all or to an object index go through the eligible ones in turn. The direct
 * writes bypass builtins, prototype accessors and the rollback guard.
 */
#include "runtime/code/Variable_Access.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InstanceWalk.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/rollback/Rollback_SessionState.h"

#include <cstring>

// Besides the checked read, Variable_DescribeTarget raises this too; ReportReadFailure uses it to
// choose its text.
uint8_t g_VariableInstanceNotFound = 0;

namespace {

// Reached through all or an object index: destroyed, deactivated and
// rollback-deferred instances are skipped. By id a deactivated one counts.
constexpr uint32_t kSkippedByIndex = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;
constexpr uint32_t kSkippedById = INSTANCE_DELETED | INSTANCE_EXCLUDED;

// Inclusive upper bound of the object indices, used to tell them from instance ids in
// Variable_GetValue_Target.
constexpr int32_t kLastObjectIndex = 99999;

// This must hold before an object is cast to CInstance, because other object kinds have no
// instance flags or object record to read.
bool IsInstance(const ZqObjectBase* object)
{
    return object != nullptr && object->m_objectKind == OBJECT_KIND_INSTANCE;
}

// One set bit of the mask is enough to skip an instance. A deactivated one therefore fails with
// kSkippedByIndex but passes with kSkippedById.
bool Eligible(const ZqObjectBase* object, uint32_t skipped)
{
    return IsInstance(object) && (static_cast<const CInstance*>(object)->m_instanceFlags & skipped) == 0;
}

// A per-instance builtin of an instance.
bool RoutesToBuiltin(const ZqObjectBase* object, int32_t id)
{
    // The unsigned cast deals with negative ids: -1 becomes 4294967295 here, whereas the signed
    // comparison with the boundary would let it pass.
    return static_cast<uint32_t>(id) <= BUILTIN_VARIABLE_ID_LIMIT && IsInstance(object) &&
           id < g_InstanceBuiltinBoundary;
}

// The instance a target id names by id, unless absent or skipped.
CInstance* InstanceById(int32_t target)
{
    CInstance* instance = Instance_FindById(target);
    return Eligible(instance, kSkippedById) ? instance : nullptr;
}

// The first eligible instance of all (-3) or an object index, in list
// order (descendant-inclusive list, then the pending change lists).
CInstance* FirstEligible(int32_t target)
{
    // Self and other are passed as null, since the callers hand over just -3 or an object index,
    // neither of which refers to them.
    InstanceIterator it;
    it.Begin(target, nullptr, nullptr, false);
    for (ZqObjectBase* object = it.Current(); object != nullptr; it.Next(), object = it.Current())
        if (Eligible(object, kSkippedByIndex))
            return static_cast<CInstance*>(object);
    return nullptr;
}

// Kinds that RValue_ToInt32 turns into a target id. Objects are left out because they are accessed
// directly.
bool IsValueTarget(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_REF;
}

// The replacement text matters because a null pointer must not reach a %s in ReportError.
const char* ObjectNameOrNull(int32_t index)
{
    const char* name = HookTable<InstanceWalk>::Current().objectRecordName(Object_Find(index));
    return name != nullptr ? name : "(null)";
}

const char* ObjectNameOf(const CInstance* instance)
{
    const char* name = HookTable<InstanceWalk>::Current().objectRecordName(instance->m_pObject);
    return name != nullptr ? name : "<undefined>";
}

// The failure report shared by the reads: a bad array index, a missing
// instance, else the generic text.
void ReportReadFailure(int32_t target, int32_t id, int32_t arrayIndex, const char* genericName)
{
    // The order decides which cause is named: a recorded array index error wins over a missing
    // instance, and the generic texts come last. Both causes are read from globals set earlier,
    // not from the arguments.
    if (g_ArrayIndexError.set)
        ReportError("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", g_ArrayIndexError.index,
                    g_ArrayIndexError.length, target, id, id, arrayIndex);
    else if (g_VariableInstanceNotFound)
        ReportError("Unable to find any instance for object index '%d' name '%s'", target,
                    HookTable<InstanceWalk>::Current().objectName(target));
    else if (genericName != nullptr)
        ReportError("Unable to get variable %s from object %p\n", genericName, static_cast<void*>(g_pCurrentSelf));
    else
        ReportError("Variable Get %d (%d, %d)", target, id, arrayIndex);
}

// The rollback guard: while a session runs, managed instances are
// read-only when it says so, and never take references to unmanaged ones.
bool RefusedByManagedGuard(ZqObjectBase* object, int32_t id, const RValue* value)
{
    // True means that the write was refused and already reported, so the caller must not carry it
    // out. Outside a running session, and for anything but a managed instance, the guard lets the
    // write through.
    if (!g_RollbackSessionState.running || !IsInstance(object))
        return false;
    const CInstance* instance = static_cast<const CInstance*>(object);
    if (!HookTable<InstanceWalk>::Current().objectManaged(instance->m_pObject))
        return false;
    if (g_RollbackSessionState.readOnlyDepth > 0) {
        ReportError("Writing to variable '%s' in managed object '%s' which is read-only. %s",
                    Code_Variable_GetName(0, id), ObjectNameOf(instance), g_RollbackSessionState.readOnlyReason);
        return true;
    }
    // Past the read-only test, just references can be refused. A reference whose id finds no
    // instance is let through, as there is nothing to check for being managed.
    if (RValue_GetKind(value) != VALUE_REF)
        return false;
    const CInstance* referenced = Instance_FindById(value->v32);
    if (referenced == nullptr || (referenced->m_instanceFlags & INSTANCE_MANAGED) != 0)
        return false;
    ReportError("Writing reference to unmanaged object '%s' to variable '%s' in managed object '%s'.",
                ObjectNameOf(referenced), Code_Variable_GetName(0, id), ObjectNameOf(instance));
    return true;
}

// The cell a write goes to: the own cell, or an accessor that the immediate
// prototype holds for the id, else a new own cell.
RValue* CellForWrite(ZqObjectBase* object, int32_t id)
{
    // A plain value on the prototype is not overwritten but shadowed: if the prototype holds 5 and
    // 7 is written, the object gets its own cell with 7 and the prototype keeps 5. An accessor is
    // returned instead, so that the write reaches it. Accessors further up the chain are not
    // looked for.
    if (RValue* own = Variable_OwnCell(object, id))
        return own;
    if (ZqObjectBase* prototype = object->m_pPrototype) {
        RValue* inherited = Variable_OwnCell(prototype, id);
        if (inherited != nullptr && RValue_GetKind(inherited) == VALUE_OBJECT && inherited->pObj != nullptr &&
            inherited->pObj->m_objectKind == OBJECT_KIND_PROPERTY)
            return inherited;
    }
    return object->GetMemberSlot(id);
}

// The bare write behind the direct forms. GetMemberSlot supplies the cell, and the object is made
// the current root first because the array write takes the container for its barriers from there.
void WriteOwnCell(ZqObjectBase* object, int32_t id, int32_t arrayIndex, const RValue* value)
{
    GC_RootScope root(object);
    RValue* cell = object->GetMemberSlot(id);
    RValue_ArraySetValue(cell, value, object, arrayIndex);
}

// Writes every eligible instance of an object index; reports when neither
// its list held an eligible one nor a pending list held one of the index.
bool SetObjectIndex(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value)
{
    bool result = false;
    bool found = false;
    InstanceIterator it;
    it.Begin(target, nullptr, nullptr, false);
    for (ZqObjectBase* object = it.Current(); object != nullptr; it.Next(), object = it.Current()) {
        const bool eligible = Eligible(object, kSkippedByIndex);
        // An entry from a pending list counts as found even when its flags make it ineligible. In
        // that case nothing is written and the result is false, but no missing instance is
        // reported.
        if (eligible || it.state != InstanceIterator::STATE_DESCENDANTS)
            found = true;
        // The result is that of the last write, so an earlier failure is hidden by a later
        // success.
        if (eligible)
            result = Variable_SetValue_Object(object, id, arrayIndex, value);
    }
    if (!found) {
        ReportError("Unable to find any instance for object index '%d' name '%s'", target, ObjectNameOrNull(target));
        return false;
    }
    return result;
}

// Yields a pointer to a name held elsewhere, which the caller must not free. It can be null, and
// Variable_DescribeTarget then uses its own fallback.
const char* DescribeObject(ZqObjectBase* object)
{
    switch (object->m_objectKind) {
    case OBJECT_KIND_INSTANCE:
        return HookTable<InstanceWalk>::Current().objectRecordName(static_cast<CInstance*>(object)->m_pObject);
    case OBJECT_KIND_ACCESSOR_PAIR:
        return "accessor";
    case OBJECT_KIND_SCRIPTREF:
        return "function";
    default:
        break;
    }
    const char* name = object->m_pClassName;
    if (name == nullptr)
        return nullptr;
    // The prefix has 10 characters and one separator follows, so "tsl_Script_move" gives "move".
    // The length test keeps name + 11 within the string; with exactly 11 characters it points at
    // the terminator and the name is empty.
    if (std::strncmp(name, "tsl_Script", 10) == 0 && std::strlen(name) >= 11)
        return name + 11;
    // Whatever follows the 12 characters of the prefix is dropped, so "___struct___27" is shown as
    // "struct".
    if (std::strncmp(name, "___struct___", 12) == 0)
        return "struct";
    return name;
}

} // namespace

// The id indexes the variable array directly when it lies inside it; other ids go to the member
// lookup. An array cell is returned whatever its kind, so even an unset one hides a cell of the
// same id on the prototype.
RValue* Variable_OwnCell(ZqObjectBase* object, int32_t id)
{
    if (object->m_pVariables != nullptr && id >= 0 && static_cast<uint32_t>(id) < object->m_variableCount)
        return &object->m_pVariables[id];
    return object->FindMemberById(id);
}

// Finds the nearest cell, starting with the object itself. A null object gives null, and the
// builtin getters are not consulted.
RValue* Variable_FindCell(ZqObjectBase* object, int32_t id)
{
    for (ZqObjectBase* p = object; p != nullptr; p = p->m_pPrototype)
        if (RValue* cell = Variable_OwnCell(p, id))
            return cell;
    return nullptr;
}

bool Variable_GetValue_Object(ZqObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                              bool grow)
{
    // The old content is released before the fields are overwritten, so out must hold a valid
    // value on entry. Setting it to unset here means that a failed lookup leaves no stale result
    // behind.
    RValue_Destroy(out);
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    if (object == nullptr)
        return false;
    // Builtins are tested before any cell, so a member with the same id cannot hide them on an
    // instance.
    if (RoutesToBuiltin(object, id))
        return g_BuiltinVariables[id].getter(object, arrayIndex, out);
    // Owner follows the search, so that it ends as the object whose cell was found, which may be a
    // prototype rather than the object asked for.
    ZqObjectBase* owner = object;
    RValue* cell = Variable_OwnCell(object, id);
    for (ZqObjectBase* p = object->m_pPrototype; cell == nullptr && p != nullptr; p = p->m_pPrototype) {
        cell = Variable_OwnCell(p, id);
        owner = p;
    }
    if (cell == nullptr) {
        if (!forWrite)
            return false;
        // The search has left owner at the last prototype of the chain. It must be set back,
        // because the new cell belongs to the object itself and the barrier below needs the true
        // holder.
        owner = object;
        cell = object->GetMemberSlot(id);
        RValue_Destroy(cell);
        cell->pArray = Array_New();
        cell->flags = 0;
        cell->kind = VALUE_ARRAY;
        GC_WriteBarrier(owner, cell->pArray);
    }
    // The cell's holder is the container for the write barriers of the access.
    GC_RootScope root(owner);
    return RValue_ArrayIndex(out, cell, object, arrayIndex, forWrite, grow);
}

bool Variable_GetValue(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow)
{
    const uint32_t kind = RValue_GetKind(target);
    if (IsValueTarget(kind))
        // The id read reports its own failures.
        return Variable_GetValue_Id(RValue_ToInt32(target), id, arrayIndex, out, forWrite, grow);
    // A target that converts to no id is the conversion's error ("I32
    // argument is undefined").
    if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET || kind == VALUE_ARRAY) {
        // Called for the error it raises; the converted number is not used.
        RValue_ToInt32(target);
        return false;
    }
    if (kind == VALUE_OBJECT && Variable_GetValue_Object(target->pObj, id, arrayIndex, out, forWrite, grow))
        return true;
    // Gives the report a number to print: the object index when the target is an instance,
    // otherwise -1, which also covers strings and structs.
    const int32_t printed =
        kind == VALUE_OBJECT && IsInstance(target->pObj) ? static_cast<CInstance*>(target->pObj)->m_objectIndex : -1;
    ReportReadFailure(printed, id, arrayIndex, Code_Variable_GetName(0, id));
    return false;
}

bool Variable_GetValue_Id(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow)
{
    bool ok = false;
    if (target == INSTANCE_ID_ALL) {
        // Without a room there are no instances to look through, and the read fails without a
        // report.
        if (!HookTable<InstanceWalk>::Current().hasCurrentRoom())
            return false;
        if (CInstance* instance = FirstEligible(target))
            ok = Variable_GetValue_Object(instance, id, arrayIndex, out, forWrite, grow);
    } else if (target == INSTANCE_ID_GLOBAL) {
        ok = Variable_GetValue_Object(Variable_GlobalObject(), id, arrayIndex, out, forWrite, grow);
    } else if (target >= INSTANCE_ID_FIRST) {
        CInstance* instance = InstanceById(target);
        // Success with out untouched: the caller keeps whatever out held before, so it should be
        // initialised beforehand. The object index branch below does the same.
        if (instance == nullptr)
            return true;
        ok = Variable_GetValue_Object(instance, id, arrayIndex, out, forWrite, grow);
    } else if (target >= 0) {
        CInstance* instance = FirstEligible(target);
        if (instance == nullptr)
            return true;
        ok = Variable_GetValue_Object(instance, id, arrayIndex, out, forWrite, grow);
    } else if (target == INSTANCE_ID_NOONE) {
        // Reading from noone is no error here and yields undefined.
        RValue_Destroy(out);
        out->v64 = 0;
        out->flags = 0;
        out->kind = VALUE_UNDEFINED;
        return true;
    }
    // Self and other also end here as failures, because this form is given no objects to resolve
    // them with. A failed array index or an unknown variable is reported here as well.
    if (!ok)
        ReportReadFailure(target, id, arrayIndex, nullptr);
    return ok;
}

bool Variable_GetValue_Target(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow)
{
    g_VariableInstanceNotFound = 0;
    CInstance* instance = nullptr;
    // Self, other, noone and global match neither branch, so they leave instance null and count as
    // not found. The caller has to resolve them before it comes here.
    if (target == INSTANCE_ID_ALL || (target >= 0 && target <= kLastObjectIndex))
        instance = FirstEligible(target);
    else if (target >= INSTANCE_ID_FIRST)
        instance = InstanceById(target);
    if (instance == nullptr) {
        g_VariableInstanceNotFound = 1;
        return false;
    }
    return Variable_GetValue_Object(instance, id, arrayIndex, out, forWrite, grow);
}

// Only the first object that the iterator gives is described, without regard to its flags. The
// not-found flag is raised as well when that object exists but has no name.
const char* Variable_DescribeTarget(ZqObjectBase* self, ZqObjectBase* other, int32_t target)
{
    InstanceIterator it;
    it.Begin(target, self, other, false);
    ZqObjectBase* object = it.Current();
    const char* name = object != nullptr ? DescribeObject(object) : nullptr;
    if (name != nullptr)
        return name;
    g_VariableInstanceNotFound = 1;
    return "<unknown_object>";
}

bool Variable_SetValue_Object(ZqObjectBase* object, int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (object == nullptr)
        return false;
    // A refused write returns true: it has been reported and counts as dealt with, so the result
    // does not prove that the value was stored.
    if (RefusedByManagedGuard(object, id, value))
        return true;
    if (RoutesToBuiltin(object, id)) {
        const BuiltinVariable& row = g_BuiltinVariables[id];
        // Both the writable mark and a setter are needed; a builtin lacking either is reported by
        // name and the write fails.
        if (row.writable && row.setter != nullptr)
            return row.setter(object, arrayIndex, value);
        ReportError("unable to set built in variable %s\n", Variable_BuiltIn_GetName(id));
        return false;
    }
    GC_RootScope root(object);
    RValue_ArraySetValue(CellForWrite(object, id), value, object, arrayIndex);
    return true;
}

// Strings, arrays, undefined and unset targets fail without a report, unlike the matching read,
// which reports them.
bool Variable_SetValue(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value)
{
    const uint32_t kind = RValue_GetKind(target);
    if (IsValueTarget(kind))
        return Variable_SetValue_Id(RValue_ToInt32(target), id, arrayIndex, value);
    if (kind == VALUE_OBJECT)
        return Variable_SetValue_Object(target->pObj, id, arrayIndex, value);
    return false;
}

bool Variable_SetValue_Id(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (target == INSTANCE_ID_ALL) {
        if (!HookTable<InstanceWalk>::Current().hasCurrentRoom())
            return false;
        bool result = false;
        bool any = false;
        // Walks the active list itself instead of using the iterator, so the pending change lists
        // are not visited for all. As with an object index, the last write decides the result.
        for (CInstance* instance = HookTable<InstanceWalk>::Current().activeHead(); instance != nullptr;
             instance = HookTable<InstanceWalk>::Current().activeNext(instance)) {
            if (!Eligible(instance, kSkippedByIndex))
                continue;
            any = true;
            result = Variable_SetValue_Object(instance, id, arrayIndex, value);
        }
        if (!any)
            ReportError("Unable to find any instance for object index '%d'", target);
        return any && result;
    }
    if (target >= INSTANCE_ID_FIRST) {
        // The plain lookup is used instead of InstanceById to keep two cases apart: an absent id
        // is reported, while an instance that is destroyed or excluded fails silently.
        CInstance* instance = Instance_FindById(target);
        if (instance == nullptr) {
            ReportError("Unable to find any instance for object index '%d'", target);
            return false;
        }
        if ((instance->m_instanceFlags & kSkippedById) != 0)
            return false;
        return Variable_SetValue_Object(instance, id, arrayIndex, value);
    }
    // What remains below zero, including global (-5), is not written by this form and fails
    // without a report.
    if (target >= 0)
        return SetObjectIndex(target, id, arrayIndex, value);
    return false;
}

// The result of the id form is dropped, so a caller cannot tell whether anything was written.
void Variable_SetValue_Direct(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (RValue_GetKind(target) == VALUE_OBJECT) {
        Variable_SetValue_Object(target->pObj, id, arrayIndex, value);
        return;
    }
    Variable_SetValue_IdDirect(RValue_ToInt32(target), id, arrayIndex, value);
}

// True means that the target was of a kind handled here, not that an instance was found: all, an
// object index or an id without an eligible instance still gives true.
bool Variable_SetValue_IdDirect(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (target == INSTANCE_ID_ALL) {
        for (CInstance* instance = HookTable<InstanceWalk>::Current().activeHead(); instance != nullptr;
             instance = HookTable<InstanceWalk>::Current().activeNext(instance))
            if (Eligible(instance, kSkippedByIndex))
                WriteOwnCell(instance, id, arrayIndex, value);
        return true;
    }
    if (target < 0)
        return false;
    if (target >= INSTANCE_ID_FIRST) {
        if (CInstance* instance = InstanceById(target))
            WriteOwnCell(instance, id, arrayIndex, value);
        return true;
    }
    InstanceIterator it;
    it.Begin(target, nullptr, nullptr, false);
    for (ZqObjectBase* object = it.Current(); object != nullptr; it.Next(), object = it.Current()) {
        // The activation list is not written by the direct form.
        if (it.state == InstanceIterator::STATE_ACTIVATION_CHANGES || it.state == InstanceIterator::STATE_INACTIVE)
            break;
        if (Eligible(object, kSkippedByIndex))
            WriteOwnCell(object, id, arrayIndex, value);
    }
    return true;
}

CInstance* Instance_FindByObjectOrId(int32_t target)
{
    // An index below the first instance id must also belong to an existing object; otherwise the
    // target falls through to the lookup by id.
    if (target < INSTANCE_ID_FIRST && Object_Find(target) != nullptr) {
        CInstance* result = nullptr;
        bool pendingReplaced[2] = {false, false};
        InstanceIterator it;
        it.Begin(target, nullptr, nullptr, false);
        for (ZqObjectBase* object = it.Current(); object != nullptr; it.Next(), object = it.Current()) {
            if (!Eligible(object, kSkippedByIndex))
                continue;
            if (it.state == InstanceIterator::STATE_DESCENDANTS) {
                if (result == nullptr)
                    result = static_cast<CInstance*>(object);
                continue;
            }
            // A pending instance of the index replaces the list's first one.
            const int32_t list = it.state == InstanceIterator::STATE_OBJECT_CHANGES ? 0 : 1;
            // Each pending list may replace the result once, and only if the descendants gave one.
            // With A and B in the descendants, C and D in the object changes and E in the other
            // list, the result goes from A to C, stays at C for D, and ends as E. Without A and B
            // it stays null.
            if (result != nullptr && !pendingReplaced[list]) {
                result = static_cast<CInstance*>(object);
                pendingReplaced[list] = true;
            }
        }
        return result;
    }
    if (target >= 0)
        return Instance_FindById(target);
    ReportError("Unable to find any instance for object index '%d' name '%s'", target, ObjectNameOrNull(target));
    return nullptr;
}
