/*
 * Builds accessor objects and runs their native getter and setter. Property_Create stores the
 * owner and both functions as raw pointers in the variable slots; reads and writes take the
 * function back out of its slot, choose the self to call it with and pass copies of the caller's
 * values.
 */
#include "runtime/objects/PropertyObject.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/ObjectPool.h"

namespace
{
void StorePointer(RValue* slot, void* pointer)
{
    // Replaces the slot without releasing its old value, so it suits only slots that own nothing,
    // such as freshly allocated ones.
    slot->ptr = pointer;
    slot->flags = 0;
    slot->kind = VALUE_PTR;
}

TSLBuiltinFunction FunctionAt(ZqObjectBase* accessor, int32_t slot)
{
    return reinterpret_cast<TSLBuiltinFunction>(accessor->m_pVariables[slot].ptr);
}

// The owner bound to the accessor, else the caller's self; null (reported)
// when there is neither.
ZqObjectBase* BoundSelf(ZqObjectBase* accessor, ZqObjectBase* self)
{
    // A stored owner wins over the caller's self; a null owner makes the accessor bind to
    // whichever object it is used on.
    auto* owner = static_cast<ZqObjectBase*>(accessor->m_pVariables[PROPERTY_SLOT_OWNER].ptr);
    if (owner != nullptr)
        return owner;
    if (self == nullptr)
        ReportError("Dynamically bound property called with NULL self");
    return self;
}
} // namespace

ZqObjectBase* Property_Create(ZqObjectBase* owner, TSLBuiltinFunction getter, TSLBuiltinFunction setter)
{
    // Three entries, one for each PropertySlot value; the pool may supply a recycled accessor.
    ZqObjectBase* accessor = ZqObjectBase_Allocate(3, VALUE_UNSET, OBJECT_KIND_PROPERTY, true);
    accessor->m_pPrototype = nullptr;
    accessor->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    accessor->m_pClassName = "Property";
    StorePointer(&accessor->m_pVariables[PROPERTY_SLOT_OWNER], owner);
    StorePointer(&accessor->m_pVariables[PROPERTY_SLOT_GETTER], reinterpret_cast<void*>(getter));
    StorePointer(&accessor->m_pVariables[PROPERTY_SLOT_SETTER], reinterpret_cast<void*>(setter));
    return accessor;
}

void Property_Get(ZqObjectBase* accessor, ZqObjectBase* self, RValue* out, const RValue* index)
{
    ZqObjectBase* bound = BoundSelf(accessor, self);
    TSLBuiltinFunction getter = FunctionAt(accessor, PROPERTY_SLOT_GETTER);
    // Without a getter, out keeps its previous value.
    if (getter == nullptr)
    {
        ReportError("Unable to get property");
        return;
    }
    RValue argument = {};
    if (index != nullptr)
        RValue_CopyConstruct(&argument, index);
    RValue result = {};
    RValue_InitUnset(&result);
    // The bound object serves as both self and other. The argument count is 0 for a plain read and
    // 1 when an index was given.
    getter(result, bound, bound, index != nullptr ? 1 : 0, &argument);
    RValue_Destroy(&argument);
    // The old value is released only after the getter has finished, and the result then passes to
    // out without being destroyed here.
    RValue_Destroy(out);
    *out = result;
}

void Property_Set(ZqObjectBase* accessor, ZqObjectBase* self, const RValue* source, int32_t index)
{
    ZqObjectBase* bound = BoundSelf(accessor, self);
    TSLBuiltinFunction setter = FunctionAt(accessor, PROPERTY_SLOT_SETTER);
    if (setter == nullptr)
    {
        ReportError("Unable to set property");
        return;
    }
    // Released also when the setter raises an error, as refused values do.
    struct Call
    {
        RValue arguments[2] = {};
        RValue result = {};
        ~Call()
        {
            // The second argument needs no release, as it only ever holds an integer.
            RValue_Destroy(&arguments[0]);
            RValue_Destroy(&result);
        }
    } call;
    RValue_CopyConstruct(&call.arguments[0], source);
    call.arguments[1].v64 = index;
    call.arguments[1].kind = VALUE_INT64;
    RValue_InitUnset(&call.result);
    // The index is filled in either way, but the count decides whether it is passed: writing
    // element 3 passes 2 arguments, a whole-value write 1.
    setter(call.result, bound, bound, index == ARRAY_INDEX_WHOLE_VALUE ? 1 : 2, call.arguments);
}
