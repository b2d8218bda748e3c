// The dynamic value of the script world: 16 bytes holding a payload, a flags
// word and a kind. Values are plain data, passed by address and managed by
// the RValue_* functions; strings are reference counted, arrays and objects
// belong to the collector.
#pragma once

#include "runtime/code/RefString.h"

#include <cstdint>

class RefDynamicArrayOfRValue;
class ZqObjectBase;

enum RValueKind : uint32_t
{
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,
    VALUE_ITERATOR = 14,
    VALUE_REF = 15,
    VALUE_UNSET = 0x00FFFFFF,
};

constexpr uint32_t RVALUE_KIND_MASK = 0x00FFFFFF;
// Kinds whose payload holds a reference: string, array, object.
constexpr uint32_t RVALUE_OWNING_KINDS = 0x46;
// Flag bit on a pointer value whose pointee the value owns.
constexpr uint32_t RVALUE_FLAG_OWNED_POINTER = 8;

struct RValue
{
    union
    {
        double real;
        int32_t v32;
        int64_t v64;
        void* ptr;
        RefString* pRefString;
        RefDynamicArrayOfRValue* pArray;
        ZqObjectBase* pObj;
    };
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(RValue) == 16, "RValue must stay 16 bytes");

// Base of objects that a pointer value may own (flag RVALUE_FLAG_OWNED_POINTER):
// a direct RValue_Free deletes them through the virtual destructor.
class RValueOwnedObject
{
public:
    virtual ~RValueOwnedObject() = default;
};

inline uint32_t RValue_GetKind(const RValue* v) { return v->kind & RVALUE_KIND_MASK; }
inline bool RValue_KindOwnsReference(uint32_t kind) { return ((RVALUE_OWNING_KINDS >> (kind & 31)) & 1) != 0; }
// Both values numbers (the whole kind word is 0 only for a number): the
// test of the operators' inline fast paths.
static_assert(VALUE_REAL == 0, "RValue_BothNumbers ors the kind words");
inline bool RValue_BothNumbers(const RValue* a, const RValue* b) { return (a->kind | b->kind) == VALUE_REAL; }

// Construction into uninitialised storage; flags are left as they are.
inline void RValue_InitUnset(RValue* v)
{
    v->v64 = 0;
    v->kind = VALUE_UNSET;
}
inline void RValue_FromReal(RValue* v, double d)
{
    v->real = d;
    v->kind = VALUE_REAL;
}
inline void RValue_FromInt(RValue* v, int32_t i) { RValue_FromReal(v, static_cast<double>(i)); }
inline void RValue_FromBool(RValue* v, bool b)
{
    v->real = b ? 1.0 : 0.0;
    v->kind = VALUE_BOOL;
}
void RValue_InitString(RValue* v, const char* text);
void RValue_InitConstString(RValue* v, const char* text);

// Reference handling.
// The payload of an array or object value, with its reference and write barrier.
void RValue_CopyRefPayload(RValue* dst, const RValue* src);
void RValue_Free(RValue* v);

// Strings, the commonest references, are copied and released inline.
inline void RValue_ReleaseString(RValue* v)
{
    if (v->pRefString != nullptr)
        RefString_Release(v->pRefString);
    v->pRefString = nullptr;
}

inline void RValue_Destroy(RValue* v)
{
    if (!RValue_KindOwnsReference(v->kind))
        return;
    if (RValue_GetKind(v) == VALUE_STRING)
        RValue_ReleaseString(v);
    else
    {
        // On a copy: a value whose address stays in inline code can live in
        // registers.
        RValue work = *v;
        RValue_Free(&work);
        *v = work;
    }
}

inline void RValue_CopyConstruct(RValue* dst, const RValue* src)
{
    dst->kind = src->kind;
    dst->flags = src->flags;
    if (!RValue_KindOwnsReference(src->kind))
        dst->v64 = src->v64;
    else if (RValue_GetKind(src) == VALUE_STRING)
    {
        dst->v64 = src->v64;
        if (src->pRefString != nullptr)
            RefString_AddRef(src->pRefString);
    }
    else
        RValue_CopyRefPayload(dst, src);
}

// Assignment into a live value: the old payload is released first. Values
// that hold no reference on either side are plain copies; the general form
// handles references.
void RValue_AssignGeneral(RValue* dst, const RValue* src);
inline void RValue_Assign(RValue* dst, const RValue* src)
{
    // Number over number, the commonest store of game code: the payload moves
    // as a double, so a number just computed stays in its register.
    if (RValue_BothNumbers(dst, src))
    {
        dst->real = src->real;
        dst->flags = src->flags;
        return;
    }
    if (RValue_KindOwnsReference(dst->kind) || RValue_KindOwnsReference(src->kind))
    {
        if (dst == src)
            return;
        // On copies, stored back: see RValue_Destroy.
        RValue work = *dst;
        const RValue source = *src;
        RValue_AssignGeneral(&work, &source);
        *dst = work;
        return;
    }
    // Field by field: a value just written field by field is read back
    // without waiting for the stores to merge.
    dst->v64 = src->v64;
    dst->flags = src->flags;
    dst->kind = src->kind;
}
void RValue_AssignInt(RValue* v, int32_t i);
void RValue_AssignFloat(RValue* v, float f);
RefString* RValue_SetString(RValue* v, const char* text);
void RValue_SetRefStringCopy(RValue* v, const RefString* record);

// Text of a string value; the empty text for a null record or a null text.
const char* RValue_GetStringText(const RValue* v);

// Object values.
ZqObjectBase* RValue_NewStruct(RValue* v);
void RValue_NewScriptRef(RValue* v);
