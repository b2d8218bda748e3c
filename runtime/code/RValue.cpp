/*
 * Handles the values whose copying or release involves a reference count, the collector or an
 * owned object. Assignment is a release through RValue_Destroy followed by RValue_CopyConstruct,
 * which comes back here for arrays and objects. The Init and New functions overwrite their target
 * without releasing what it held, whereas the Assign and Set functions release the old payload
 * first.
 */
#include "runtime/code/RValue.h"

#include "runtime/code/CScriptRef.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/ObjectPool.h"

void RValue_InitString(RValue* v, const char* text)
{
    v->pRefString = RefString_Create(text);
    v->kind = VALUE_STRING;
}

void RValue_InitConstString(RValue* v, const char* text)
{
    v->pRefString = RefString_CreateStatic(text);
    v->kind = VALUE_STRING;
}

// Writes the payload alone; RValue_CopyConstruct has set kind and flags before calling.
void RValue_CopyRefPayload(RValue* dst, const RValue* src)
{
    dst->v64 = src->v64;
    switch (RValue_GetKind(src))
    {
    case VALUE_ARRAY:
        if (src->pArray != nullptr)
        {
            src->pArray->IncRef();
            src->pArray->SetOwnerIfNone();
            // The top of the root stack stands for the container receiving the copy, so callers
            // storing into a container root it first, as RefDynamicArrayOfRValue::Push does.
            GC_WriteBarrier(GC_RootTop(), src->pArray);
        }
        break;
    case VALUE_OBJECT:
        if (src->pObj != nullptr)
            GC_WriteBarrier(GC_RootTop(), src->pObj);
        break;
    default:
        break;
    }
}

// An array only loses one count here, even at zero, since the collector reclaims it. Objects carry
// no count and fall through to the default case.
void RValue_Free(RValue* v)
{
    switch (RValue_GetKind(v))
    {
    case VALUE_STRING:
        RValue_ReleaseString(v);
        break;
    case VALUE_ARRAY:
        if (v->pArray != nullptr)
        {
            v->pArray->DecRef();
            v->pArray->SetOwnerIfNone();
        }
        break;
    // RValue_Destroy does not get here: kind 3 is not among the bits of 0x46 (1, 2 and 6), so an
    // owned pointer is deleted only by a direct call.
    case VALUE_PTR:
        if ((v->flags & RVALUE_FLAG_OWNED_POINTER) != 0 && v->ptr != nullptr)
        {
            delete static_cast<RValueOwnedObject*>(v->ptr);
            v->ptr = nullptr;
        }
        break;
    default:
        break;
    }
}

void RValue_AssignGeneral(RValue* dst, const RValue* src)
{
    // Without this test a self-assignment would release the payload and then copy from it.
    if (dst == src)
        return;
    // Pin a source array: dst may hold the only other reference to it.
    RefDynamicArrayOfRValue* pinned = (RValue_GetKind(src) == VALUE_ARRAY) ? src->pArray : nullptr;
    if (pinned != nullptr)
        pinned->IncRef();
    RValue_Destroy(dst);
    RValue_CopyConstruct(dst, src);
    if (pinned != nullptr)
        pinned->DecRef();
}

void RValue_AssignInt(RValue* v, int32_t i)
{
    RValue_Destroy(v);
    RValue_FromReal(v, static_cast<double>(i));
}

void RValue_AssignFloat(RValue* v, float f)
{
    RValue_Destroy(v);
    RValue_FromReal(v, static_cast<double>(f));
}

// The new record is made before the old one is released, so a text that
// lies inside the value's own string stays readable while it is copied.
RefString* RValue_SetString(RValue* v, const char* text)
{
    RefString* record = RefString_Create(text);
    RValue_Destroy(v);
    v->flags = 0;
    v->pRefString = record;
    v->kind = VALUE_STRING;
    return record;
}

// Copies the characters into a new record instead of adding a reference to the given one.
void RValue_SetRefStringCopy(RValue* v, const RefString* record)
{
    RValue_SetString(v, RefString_Text(record));
}

const char* RValue_GetStringText(const RValue* v) { return RefString_Text(v->pRefString); }

ZqObjectBase* RValue_NewStruct(RValue* v)
{
    ZqObjectBase* object = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    v->pObj = object;
    v->kind = VALUE_OBJECT;
    return object;
}

void RValue_NewScriptRef(RValue* v)
{
    v->pObj = new CScriptRef();
    v->kind = VALUE_OBJECT;
}
