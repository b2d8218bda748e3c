/*
 * Keeps the elements of array-like objects by index in a second object, and sends property names
 * made of digits there while other names take the default property path. A put or get first parses
 * the name, then finds the elements object, then reaches the cell. Array puts may grow the cell
 * storage through SetArrayElement, whereas arguments puts only overwrite cells that exist.
 * JS_CreateArguments builds this two-object layout for a call.
 */
#include "runtime/code/JS_ArrayLike.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/ObjectPool.h"

#include <algorithm>

namespace
{
constexpr int32_t kElementsMember = 1;
constexpr uint32_t kAllAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// Leaves the flags alone, so a caller that wants a blank cell resets them itself.
void SetUndefined(RValue* value)
{
    RValue_Destroy(value);
    value->v64 = 0;
    value->kind = VALUE_UNDEFINED;
}

// Reads the declared "length" of a method through the hooks and the chain.
int32_t DeclaredLength(ZqObjectBase* method)
{
    if (method == nullptr)
        return 0;
    ScopedValue length;
    JS_GetProperty(method, &length.value, "length");
    const uint32_t kind = RValue_GetKind(&length.value);
    if (kind == VALUE_REAL)
        return static_cast<int32_t>(length.value.real);
    if (kind == VALUE_INT32)
        return length.value.v32;
    return 0;
}
} // namespace

// On refusal index keeps its former value.
bool JS_IsIndexName(const char* name, int32_t* index)
{
    if (name == nullptr || *name == '\0')
        return false;
    int64_t value = 0;
    for (const char* c = name; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        // The 64-bit sum cannot overflow, because the limit is tested after each digit:
        // "2147483647" passes and "2147483648" is refused at its last digit.
        value = value * 10 + (*c - '0');
        if (value > INT32_MAX)
            return false;
    }
    *index = static_cast<int32_t>(value);
    return true;
}

bool JS_IsArrayLike(const ZqObjectBase* object)
{
    return JS_HasClass(object, "Array") || JS_HasClass(object, "Arguments");
}

ZqObjectBase* JS_ElementsObject(ZqObjectBase* object)
{
    const RValue* member = object->FindMemberById(kElementsMember);
    if (member == nullptr || RValue_GetKind(member) != VALUE_OBJECT)
        return nullptr;
    return member->pObj;
}

// The result points into the storage of the elements object, so it must not be kept across a
// SetArrayElement that may reallocate it.
RValue* JS_ElementAt(ZqObjectBase* object, int32_t index)
{
    ZqObjectBase* elements = JS_ElementsObject(object);
    if (elements == nullptr || index < 0 || static_cast<uint32_t>(index) >= elements->m_variableCount)
        return nullptr;
    return elements->GetMemberSlot(index);
}

// The cell stays in place and the count is unchanged, so later elements keep their indexes.
bool JS_DeleteElement(ZqObjectBase* object, int32_t index)
{
    RValue* element = JS_ElementAt(object, index);
    if (element == nullptr)
        return false;
    SetUndefined(element);
    element->flags = 0;
    return true;
}

bool ZqObjectBase::SetArrayElement(int32_t index, const RValue* value)
{
    const auto at = static_cast<uint32_t>(index);
    if (m_pVariables == nullptr || at >= m_variableCapacity)
    {
        // Grows by half, or straight to the index if that is further: with capacity 10, index 10
        // gives max(15, 11) = 15 and index 40 gives max(15, 41) = 41.
        const uint32_t capacity = std::max(m_variableCapacity * 3 / 2, at + 1);
        MemoryManager::ReAllocInto(&m_pVariables, sizeof(RValue) * uint64_t{capacity}, __FILE__, __LINE__);
        // The added cells are raw memory and need a valid kind before anything assigns to them or
        // reads them.
        for (uint32_t i = m_variableCapacity; i < capacity; ++i)
        {
            m_pVariables[i].v64 = 0;
            m_pVariables[i].flags = 0;
            m_pVariables[i].kind = VALUE_UNSET;
        }
        m_variableCapacity = capacity;
    }
    if (at >= m_variableCount)
    {
        // Fills the gap before a write past the end: with count 2 and index 5, cells 2 to 4 turn
        // from unset to undefined and the count becomes 6.
        for (uint32_t i = m_variableCount; i < at; ++i)
            if (RValue_GetKind(&m_pVariables[i]) == VALUE_UNSET)
                m_pVariables[i].kind = VALUE_UNDEFINED;
        m_variableCount = at + 1;
    }
    GC_RootScope root(this);
    RValue_Assign(&m_pVariables[at], value);
    m_pVariables[at].flags = MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
    return true;
}

void Arguments_GetOwnProperty(ZqObjectBase* object, RValue* out, const char* name)
{
    int32_t index = 0;
    if (!JS_IsIndexName(name, &index))
    {
        JS_DefaultGetOwnProperty(object, out, name);
        return;
    }
    // out is live here, so its old value is released first; it stays unset when no element has the
    // index.
    RValue_Destroy(out);
    out->flags = 0;
    RValue_InitUnset(out);
    if (const RValue* element = JS_ElementAt(object, index))
        RValue_CopyConstruct(out, element);
}

void Arguments_Put(ZqObjectBase* object, const RValue* value, const char* name, bool throwFlag)
{
    int32_t index = 0;
    RValue* element = JS_IsIndexName(name, &index) ? JS_ElementAt(object, index) : nullptr;
    if (element == nullptr)
    {
        // Works on a copy so that the attributes can be set without touching the caller's value.
        ScopedValue defined(value);
        defined.value.flags = kAllAttributes;
        JS_DefaultDefineOwnProperty(object, name, &defined.value, throwFlag);
        return;
    }
    // A put changes only the value; the attributes of the element are saved and put back.
    const uint32_t flags = element->flags;
    GC_RootScope root(object);
    RValue_Assign(element, value);
    element->flags = flags;
}

void Array_Put(ZqObjectBase* object, const RValue* value, const char* name, bool throwFlag)
{
    int32_t index = 0;
    ZqObjectBase* elements = JS_IsIndexName(name, &index) ? JS_ElementsObject(object) : nullptr;
    if (elements != nullptr)
    {
        elements->SetArrayElement(index, value);
        return;
    }
    ScopedValue defined(value);
    defined.value.flags = kAllAttributes;
    JS_DefaultDefineOwnProperty(object, name, &defined.value, throwFlag);
}

void JS_CreateArguments(RValue* out, ZqObjectBase* method, int argc, const RValue* args, bool noCallee)
{
    ZqObjectBase* arguments = JS_NewObject(out);
    GC_RootScope root(arguments);
    arguments->m_pClassName = "Arguments";
    arguments->m_pGetOwnProperty = &Arguments_GetOwnProperty;
    arguments->SetMemberInt("length", argc, MEMBER_CONFIGURABLE | MEMBER_WRITABLE);

    const int32_t declared = DeclaredLength(method);
    // Declared parameters without an argument get cells too: with 3 declared and 1 passed,
    // "length" is 1 but three cells are allocated, the last two holding the undefined fill.
    ZqObjectBase* elements =
        ZqObjectBase_Allocate(static_cast<uint32_t>(std::max(declared, argc)), VALUE_UNDEFINED, OBJECT_KIND_STRUCT, false);
    for (int i = 0; i < argc; ++i)
    {
        RValue* cell = elements->GetMemberSlot(i);
        RValue_Assign(cell, &args[i]);
        cell->flags = kAllAttributes;
    }
    RValue* member = arguments->GetMemberSlot(kElementsMember);
    RValue_Destroy(member);
    member->pObj = elements;
    member->flags = 0;
    member->kind = VALUE_OBJECT;
    // The pointer was stored straight into the slot, so the collector is told of the new reference
    // here.
    GC_WriteBarrier(arguments, elements);

    if (!noCallee && method != nullptr)
    {
        RValue callee;
        callee.pObj = method;
        callee.flags = MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
        callee.kind = VALUE_OBJECT;
        JS_DefineOwnProperty(arguments, "callee", &callee, false);
    }
}
