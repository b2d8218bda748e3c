// The conventions shared by the script-visible properties of the sequence,
// track, keyframe and curve classes: index arguments, the non-array rule,
// object results, and the array-like lists of child objects.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"

#include <cstdint>

class ZqObjectBase;

// Whether the accessor call names an element: its index argument (slot 0 of
// a getter, slot 1 of a setter) is present and not the whole-value marker.
bool SeqProp_Indexed(int argc, const RValue* args, int slot, int32_t* index);
inline bool SeqProp_GetterIndexed(int argc, const RValue* args, int32_t* index)
{
    return SeqProp_Indexed(argc, args, 0, index);
}
inline bool SeqProp_SetterIndexed(int argc, const RValue* args, int32_t* index)
{
    return SeqProp_Indexed(argc, args, 1, index);
}
// The non-array rule: true (after raising its error) when the call names an
// element of a property that is not an array.
bool SeqProp_RefuseIndex(int argc, const RValue* args, int slot);

// The object, or the real -1 when there is none.
void SeqProp_OutObject(RValue& result, ZqObjectBase* object);
// An int32 value (kind 7), for the properties read as such.
void SeqProp_OutInt32(RValue& result, int32_t value);
// A new string of the text; the empty string for none.
void SeqProp_OutText(RValue& result, const char* text);
// Replaces *field by a copy of the value's text (other kinds converted).
void SeqProp_TakeText(char** field, const RValue* value);

// An array-like read of count child objects: a whole read makes a new array
// of them, an indexed read gives one (an index outside the list raises the
// error, formatted with the index and the count).
template <typename At>
void SeqProp_OutList(RValue& result, int argc, const RValue* args, int32_t count, At at, const char* rangeError);

// An array-like read of count numbers: a whole read makes a new array of
// reals, an indexed read gives one (outside the list: the range error).
void SeqProp_OutFloats(RValue& result, int argc, const RValue* args, const float* values, int32_t count);

// The signature of every property accessor.
#define SEQ_PROPERTY(name) void name(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)

// A read-only number property: a real of the expression (self is the object).
#define SEQ_READ_PROPERTY(getName, expr)                                                                           \
    SEQ_PROPERTY(getName)                                                                                          \
    {                                                                                                              \
        if (!SeqProp_RefuseIndex(argc, args, 0))                                                                   \
            RValue_FromReal(&result, static_cast<double>(expr));                                                   \
    }

// The array of an array value, or null (a list setter ignores such a value).
RefDynamicArrayOfRValue* SeqProp_ArrayOf(const RValue* value);
// Whether the element holds an object of the kind.
bool SeqProp_IsObjectOfKind(const RValue* value, int32_t kind);

void SeqProp_NewArrayResult(RValue& result);
void SeqProp_PushObject(RValue& result, ZqObjectBase* object);
void SeqProp_ReportRange(const char* format, int32_t index, int32_t count);

template <typename At>
void SeqProp_OutList(RValue& result, int argc, const RValue* args, int32_t count, At at, const char* rangeError)
{
    int32_t index = 0;
    if (SeqProp_GetterIndexed(argc, args, &index))
    {
        if (index < 0 || index >= count)
        {
            SeqProp_ReportRange(rangeError, index, count);
            return;
        }
        SeqProp_OutObject(result, at(index));
        return;
    }
    SeqProp_NewArrayResult(result);
    for (int32_t i = 0; i < count; ++i)
        SeqProp_PushObject(result, at(i));
}
