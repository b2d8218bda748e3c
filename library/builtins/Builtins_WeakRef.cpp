/*
 * Creates weak references to objects and reports whether their targets still exist, which shows as
 * a target pointer that is not null. Creation also registers the reference with its target through
 * AddWeakRef. Arguments that fail a check leave the result untouched, in some cases after an error
 * report.
 */
#include "library/builtins/Builtins_WeakRef.h"

#include "base/console/ReportError.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/objects/CWeakRef.h"

#include <algorithm>

namespace
{
// The weak reference a value holds, or null.
const CWeakRef* WeakRefOf(const RValue* v)
{
    // The object kind is tested before the cast, which makes no check of its own.
    if (RValue_GetKind(v) != VALUE_OBJECT || v->pObj == nullptr || v->pObj->m_objectKind != OBJECT_KIND_WEAKREF)
        return nullptr;
    return static_cast<const CWeakRef*>(v->pObj);
}
} // namespace

LIBRARY_BUILTIN(F_WeakRefCreate)
{
    if (argc != 1)
    {
        ReportError("incorrect number of arguments to weak_ref_create");
        return;
    }
    if (RValue_GetKind(&args[0]) != VALUE_OBJECT || args[0].pObj == nullptr)
    {
        ReportError("invalid argument passed to weak_ref_create");
        return;
    }
    auto* weakRef = new CWeakRef();
    weakRef->SetTarget(args[0].pObj);
    ZqObjectBase::AddWeakRef(args[0].pObj, weakRef);
    // The former result is released first, then its fields are filled in by hand with the new
    // object.
    RValue_Destroy(&result);
    result.flags = 0;
    result.pObj = weakRef;
    result.kind = VALUE_OBJECT;
}

LIBRARY_BUILTIN(F_WeakRefAlive)
{
    if (argc != 1)
    {
        ReportError("incorrect number of arguments to weak_ref_alive");
        return;
    }
    // A value that is no weak reference sets no result, so false always means that the target is
    // gone.
    if (const CWeakRef* weakRef = WeakRefOf(&args[0]))
        RValue_FromBool(&result, weakRef->m_pTarget != nullptr);
}

LIBRARY_BUILTIN(F_WeakRefAnyAlive)
{
    if (argc < 1 || argc > 3)
    {
        ReportError("incorrect number of arguments to weak_ref_any_alive");
        return;
    }
    if (RValue_GetKind(&args[0]) != VALUE_ARRAY || args[0].pArray == nullptr)
    {
        ReportError("first argument to weak_ref_any_alive is not an array");
        return;
    }
    RefDynamicArrayOfRValue* array = args[0].pArray;
    if (array->m_pElements == nullptr)
    {
        ReportError("array passed to weak_ref_any_alive is invalid");
        return;
    }
    // The sums below use 64 bits so that two large 32-bit arguments cannot overflow.
    const int64_t length = array->Length();
    const int64_t offset = argc > 1 ? Arg_GetInt32(args, 1) : 0;
    const int64_t wanted = argc > 2 ? Arg_GetInt32(args, 2) : length;
    const int64_t start = std::max<int64_t>(offset, 0);
    if (start >= length)
        return;
    // A negative offset uses up part of the count. With length 5, offset 1 and count 2 cover
    // elements 1 and 2, offset -1 and count 3 cover 0 and 1, and offset 3 and count 10 are cut to
    // 3 and 4.
    const int64_t count = wanted + offset < length ? wanted + std::min<int64_t>(offset, 0) : length - start;
    if (count <= 0)
        return;
    bool alive = false;
    for (int64_t i = start; i < std::min(start + count, length); ++i)
    {
        const CWeakRef* weakRef = WeakRefOf(array->ElementAt(static_cast<int32_t>(i)));
        // One element that is no weak reference ends the call without a result. That is why the
        // loop goes on after finding a live target.
        if (weakRef == nullptr)
            return;
        alive = alive || weakRef->m_pTarget != nullptr;
    }
    RValue_FromBool(&result, alive);
}
