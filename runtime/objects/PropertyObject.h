// Accessor objects ("Property"): an owner, a getter and a setter held as
// pointer values in three variable slots. Members and array elements that
// hold one are read and written through its functions.
#pragma once

#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/ScriptFunction.h"

enum PropertySlot : int32_t
{
    PROPERTY_SLOT_OWNER = 0,
    PROPERTY_SLOT_GETTER = 1,
    PROPERTY_SLOT_SETTER = 2,
};

ZqObjectBase* Property_Create(ZqObjectBase* owner, TSLBuiltinFunction getter, TSLBuiltinFunction setter);

// An object value whose object is an accessor. Inline: every variable read
// asks.
inline bool Property_IsAccessor(const RValue* value)
{
    return RValue_GetKind(value) == VALUE_OBJECT && value->pObj != nullptr &&
           value->pObj->m_objectKind == OBJECT_KIND_PROPERTY;
}

// out := the getter's result, called with the accessor's owner as self, or
// self when it has none; index (may be null) is passed as the one argument.
void Property_Get(ZqObjectBase* accessor, ZqObjectBase* self, RValue* out, const RValue* index);
// Calls the setter with source as its argument; an element write (index
// other than ARRAY_INDEX_WHOLE_VALUE) passes the index as a second one.
void Property_Set(ZqObjectBase* accessor, ZqObjectBase* self, const RValue* source, int32_t index);
