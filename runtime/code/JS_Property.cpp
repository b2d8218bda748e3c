/*
 * Reads, writes, defines and deletes named properties, with the attribute flags travelling in the
 * flags field of the value. The operations pick a hook from the object or its nearest prototype
 * that has one, and the default hooks at the bottom work on the member table. JS_GetProperty
 * repeats the own lookup along the prototype chain, and JS_Put builds on it: permission first,
 * then a setter, an array or arguments writer, or a define. Unset means "no such property"
 * throughout, while undefined is a value that a lookup can find.
 */
#include "runtime/code/JS_Property.h"

#include "base/console/ReportError.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/JS_Accessor.h"
#include "runtime/code/JS_ArrayLike.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Equality.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ZqObjectBase.h"


namespace
{
void SetUnset(RValue* out)
{
    RValue_Destroy(out);
    out->flags = 0;
    RValue_InitUnset(out);
}

// Wider than the test of JS_HasProperty, which takes only unset as missing.
bool IsAbsent(const RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    return kind == VALUE_UNSET || kind == VALUE_UNDEFINED;
}

// Stores a copy of the value with the flags into the named member.
void StoreMember(ZqObjectBase* object, const char* name, const RValue* value, uint32_t flags)
{
    RValue* cell = object->GetMemberSlot(Code_Variable_FindAlloc_Slot_From_Name(nullptr, name));
    GC_RootScope root(object);
    RValue_Assign(cell, value);
    // Written after the assignment, so the member ends with exactly these flags whatever the
    // assignment did to them.
    cell->flags = flags;
}

// The flags a redefinition may end with; false when the current attributes
// refuse it.
bool AllowedRedefinition(const RValue* current, const RValue* wanted, uint32_t* flags)
{
    const uint32_t currentFlags = current->flags;
    *flags = wanted->flags;
    const bool configurable = (currentFlags & MEMBER_CONFIGURABLE) != 0;
    // A member that is not configurable can neither become configurable again nor change whether
    // it is enumerable.
    if (!configurable)
    {
        if ((wanted->flags & MEMBER_CONFIGURABLE) != 0)
            return false;
        if ((wanted->flags & MEMBER_ENUMERABLE) != (currentFlags & MEMBER_ENUMERABLE))
            return false;
    }
    const bool currentAccessor = JS_IsAccessorPair(current);
    const bool wantedAccessor = JS_IsAccessorPair(wanted);
    if (currentAccessor != wantedAccessor)
    {
        // Switching between data and accessor needs a configurable member. Of the two lowest flag
        // bits, only those set on both sides survive, and the higher bits come from the new value:
        // wanted 7 over current 5 gives 4 | 1, which is 5.
        if (!configurable)
            return false;
        *flags = (wanted->flags & ~3u) | (wanted->flags & currentFlags & 3u);
        return true;
    }
    if (currentAccessor)
    {
        ReportError("these are both accessors i guess??");
        return false;
    }
    // A locked member holding 5 may be defined as 5 again, but not as 6 and not as writable. One
    // that is still writable may change its value and may also lose the writable flag.
    if (!configurable && (currentFlags & MEMBER_WRITABLE) == 0 &&
        ((wanted->flags & MEMBER_WRITABLE) != 0 || !JS_SameValue(wanted, current)))
        return false;
    return true;
}

// The object itself comes first, then its prototypes. The caller passes the hook the original
// object, so an inherited hook still works on the object that was asked.
template <typename Hook>
Hook NearestHook(ZqObjectBase* object, Hook ZqObjectBase::*hook)
{
    for (ZqObjectBase* o = object; o != nullptr; o = o->m_pPrototype)
        if (o->*hook != nullptr)
            return o->*hook;
    return nullptr;
}
} // namespace

void JS_DefaultGetOwnProperty(ZqObjectBase* object, RValue* out, const char* name)
{
    // Releases the old value and makes unset the answer for both misses below. It also leaves
    // nothing in out that the copy construction would have to release.
    SetUnset(out);
    if (object->m_pMembers == nullptr)
        return;
    const RValue* cell = object->FindMemberById(Code_Variable_FindAlloc_Slot_From_Name(nullptr, name));
    if (cell != nullptr)
        RValue_CopyConstruct(out, cell);
}

bool JS_DefaultDefineOwnProperty(ZqObjectBase* object, const char* name, RValue* value, bool /*throwFlag*/)
{
    GC_RootScope root(object);
    ScopedValue current;
    // Read through the hook lookup and not straight from the member table, so an object with its
    // own get hook decides what counts as its current value.
    JS_GetOwnProperty(object, &current.value, name);
    // A member holding undefined takes this path too: only the extensible flag decides, and the
    // old attributes are not compared.
    if (IsAbsent(&current.value))
    {
        if ((object->m_flags & OBJECT_FLAG_EXTENSIBLE) == 0)
            return false;
        StoreMember(object, name, value, value->flags);
        return true;
    }
    // Nothing would change, so this succeeds without a write, even on a member that is not
    // writable.
    if (RValue_GetKind(value) == VALUE_UNSET ||
        (JS_SameValue(value, &current.value) && value->flags == current.value.flags))
        return true;
    uint32_t flags = 0;
    if (!AllowedRedefinition(&current.value, value, &flags))
        return false;
    StoreMember(object, name, value, flags);
    return true;
}

void JS_DefaultDelete(ZqObjectBase* object, RValue* out, const char* name, bool strict)
{
    bool deleted = true;
    int32_t index = 0;
    // Index names on array-like objects are deleted from the elements, other names from the member
    // table.
    if (JS_IsArrayLike(object) && JS_IsIndexName(name, &index))
    {
        deleted = JS_DeleteElement(object, index);
    }
    else
    {
        const int32_t id = Code_Variable_Find_Slot_From_Name(name);
        const RValue* cell = id < 0 ? nullptr : object->FindMemberById(id);
        // Deleting something that is not there counts as success, so deleted stays true.
        if (cell != nullptr && RValue_GetKind(cell) != VALUE_UNSET)
        {
            // The answer is false with or without strict; strict only adds the report.
            if ((cell->flags & MEMBER_CONFIGURABLE) == 0)
            {
                deleted = false;
                if (strict)
                    ReportError("Trying to delete a non-configurable variable in a strict mode script.");
            }
            else
            {
                object->DeleteMember(id);
            }
        }
    }
    RValue_Destroy(out);
    out->flags = 0;
    RValue_FromBool(out, deleted);
}

void JS_GetOwnProperty(ZqObjectBase* object, RValue* out, const char* name)
{
    if (GetOwnPropertyHook hook = NearestHook(object, &ZqObjectBase::m_pGetOwnProperty))
        hook(object, out, name);
    else
        SetUnset(out);
}

void JS_GetProperty(ZqObjectBase* object, RValue* out, const char* name)
{
    for (ZqObjectBase* o = object; o != nullptr; o = o->m_pPrototype)
    {
        JS_GetOwnProperty(o, out, name);
        // Undefined stops the walk: an own member holding undefined hides a prototype's member of
        // the same name.
        if (RValue_GetKind(out) != VALUE_UNSET)
            return;
    }
    // Needed when object is null, as the loop then never touches out.
    SetUnset(out);
}

void JS_GetPropertyValue(ZqObjectBase* object, RValue* out, const char* name)
{
    JS_GetProperty(object, out, name);
    if (!JS_IsAccessorPair(out))
        return;
    // The getter's answer goes into out, which still holds the pair, so the pair is copied first.
    // The object handed over is the one asked, even if the pair was found on a prototype.
    ScopedValue pair(out);
    JS_AccessorGet(object, out, &pair.value);
}

bool JS_HasProperty(ZqObjectBase* object, const char* name)
{
    ScopedValue found;
    JS_GetOwnProperty(object, &found.value, name);
    if (RValue_GetKind(&found.value) != VALUE_UNSET)
        return true;
    if (object->m_pPrototype == nullptr)
        return false;
    JS_GetProperty(object->m_pPrototype, &found.value, name);
    return RValue_GetKind(&found.value) != VALUE_UNSET;
}

bool JS_CanPut(ZqObjectBase* object, const char* name)
{
    ScopedValue found;
    // The whole chain is searched, so an inherited member without the writable flag blocks the
    // write even if the object has no such member itself. An accessor allows it only when it has a
    // setter.
    JS_GetProperty(object, &found.value, name);
    if (JS_IsAccessorPair(&found.value))
        return !IsAbsent(JS_AccessorSetter(&found.value));
    if (RValue_GetKind(&found.value) != VALUE_UNSET)
        return (found.value.flags & MEMBER_WRITABLE) != 0;
    return (object->m_flags & OBJECT_FLAG_EXTENSIBLE) != 0;
}

void JS_Put(ZqObjectBase* object, const RValue* value, const char* name, bool throwFlag)
{
    if (!JS_CanPut(object, name))
    {
        if (throwFlag)
            ReportError("NoMessage");
        return;
    }
    ScopedValue own;
    JS_GetOwnProperty(object, &own.value, name);
    const bool absent = RValue_GetKind(&own.value) == VALUE_UNSET;
    if (absent || JS_IsAccessorPair(&own.value))
    {
        // An own accessor or one on a prototype takes the write through its setter, with the
        // original object; no own member is created then.
        ScopedValue found;
        JS_GetProperty(object, &found.value, name);
        if (JS_IsAccessorPair(&found.value))
        {
            JS_AccessorSet(object, value, &found.value);
            return;
        }
        ScopedValue defined(value);
        // A property created by plain assignment gets all three attributes, not those the passed
        // value happens to carry.
        defined.value.flags = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
        JS_DefineOwnProperty(object, name, &defined.value, throwFlag);
        return;
    }
    // Reached only for own members that already exist; a new name on an array has gone to the
    // define hook above.
    if (JS_HasClass(object, "Array"))
    {
        Array_Put(object, value, name, throwFlag);
        return;
    }
    if (JS_HasClass(object, "Arguments"))
    {
        Arguments_Put(object, value, name, throwFlag);
        return;
    }
    ScopedValue defined(value);
    // Keeping the member's own flags makes this a change of value only. JS_CanPut has already
    // found it writable, so the default hook accepts it even when it is not configurable.
    defined.value.flags = own.value.flags;
    JS_DefineOwnProperty(object, name, &defined.value, throwFlag);
}

bool JS_DefineOwnProperty(ZqObjectBase* object, const char* name, RValue* value, bool throwFlag)
{
    DefineOwnPropertyHook hook = NearestHook(object, &ZqObjectBase::m_pDefineOwnProperty);
    // Without a hook the default is used, unlike JS_GetOwnProperty, which then answers unset.
    return hook != nullptr ? hook(object, name, value, throwFlag)
                           : JS_DefaultDefineOwnProperty(object, name, value, throwFlag);
}

void JS_DeleteProperty(ZqObjectBase* object, RValue* out, const char* name, bool strict)
{
    DeletePropertyHook hook = NearestHook(object, &ZqObjectBase::m_pDeleteProperty);
    if (hook != nullptr)
        hook(object, out, name, strict);
    else
        JS_DefaultDelete(object, out, name, strict);
}

bool JS_GetByKey(const RValue* objectValue, const RValue* key, RValue* out)
{
    if (RValue_GetKind(objectValue) != VALUE_OBJECT || objectValue->pObj == nullptr)
        return false;
    ZqObjectBase* object = objectValue->pObj;
    // An undefined key is not turned into a number; it goes on to the lookup by text.
    if (JS_HasClass(object, "Array") && RValue_GetKind(key) != VALUE_UNDEFINED)
    {
        ScopedValue number;
        if (JS_ToNumber(&number.value, key, false) != 0)
            return false;
        const double d = RValue_GetKind(&number.value) == VALUE_INT64 ? static_cast<double>(number.value.v64)
                                                                        : number.value.real;
        // The range is checked before the cast, which would be undefined for values outside int32.
        // A key of 2.7 reads element 2, while -1, 2147483648 and NaN fail the test and give
        // undefined, still with true as the return value.
        const RValue* element = (d >= 0.0 && d < 2147483648.0) ? JS_ElementAt(object, static_cast<int32_t>(d)) : nullptr;
        RValue_Destroy(out);
        if (element != nullptr)
        {
            RValue_CopyConstruct(out, element);
        }
        else
        {
            out->v64 = 0;
            out->flags = 0;
            out->kind = VALUE_UNDEFINED;
        }
        return true;
    }
    ScopedValue text;
    if (JS_ToString(&text.value, key) != 0)
        return false;
    const RValue* member = object->FindMemberByName(RValue_GetStringText(&text.value));
    if (member == nullptr || RValue_GetKind(member) == VALUE_UNSET)
        return false;
    // Copied before out is released, because out may be what keeps the object and its member
    // alive. On the failing returns above out is left untouched.
    ScopedValue copy(member);
    RValue_Destroy(out);
    copy.MoveTo(out);
    return true;
}
