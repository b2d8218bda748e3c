/*
 * Holds the common steps of the script property accessors: read the optional index argument, then
 * write one value, one element or a whole new array into the result. The writers for objects,
 * int32 values and texts destroy what the result held before they fill it. Range and non-array
 * errors go through ReportError, and the accessor then returns without writing a value.
 */
#include "animation/sequences/SequenceProperty.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/ValueConversion.h"

#include <cstdio>

// When this returns false, *index is left as it was, so callers must test the return value before
// using it.
bool SeqProp_Indexed(int argc, const RValue* args, int slot, int32_t* index)
{
    if (argc <= slot)
        return false;
    const RValue* arg = &args[slot];
    const int64_t i = RValue_GetKind(arg) == VALUE_INT64 ? arg->v64 : RValue_ToInt64(arg);
    // The marker is compared at 64 bits, before the value is narrowed to int32.
    if (i == static_cast<int64_t>(ARRAY_INDEX_WHOLE_VALUE))
        return false;
    *index = static_cast<int32_t>(i);
    return true;
}

bool SeqProp_RefuseIndex(int argc, const RValue* args, int slot)
{
    int32_t index = 0;
    if (!SeqProp_Indexed(argc, args, slot, &index))
        return false;
    ReportError("trying to index a property which is not an array");
    return true;
}

void SeqProp_OutObject(RValue& result, ZqObjectBase* object)
{
    RValue_Destroy(&result);
    if (object == nullptr)
    {
        RValue_FromReal(&result, -1.0);
        return;
    }
    result.pObj = object;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
}

void SeqProp_OutInt32(RValue& result, int32_t value)
{
    RValue_Destroy(&result);
    // Clears the full 64-bit payload first, as the int32 write alone would leave stale upper
    // bytes.
    result.v64 = 0;
    result.v32 = value;
    result.flags = 0;
    result.kind = VALUE_INT32;
}

void SeqProp_OutText(RValue& result, const char* text)
{
    RValue_Destroy(&result);
    RValue_InitString(&result, text != nullptr ? text : "");
}

void SeqProp_TakeText(char** field, const RValue* value)
{
    // The copy is taken before the old text is freed, so a value whose text lies in the old block
    // is still read intact.
    char* text = VM_StrDup(Arg_GetString(value, 0));
    MemoryManager::Free(*field);
    *field = text;
}

RefDynamicArrayOfRValue* SeqProp_ArrayOf(const RValue* value)
{
    return RValue_GetKind(value) == VALUE_ARRAY ? value->pArray : nullptr;
}

bool SeqProp_IsObjectOfKind(const RValue* value, int32_t kind)
{
    return RValue_GetKind(value) == VALUE_OBJECT && value->pObj != nullptr && value->pObj->m_objectKind == kind;
}

void SeqProp_NewArrayResult(RValue& result)
{
    Array_NewResult(result);
}

void SeqProp_PushObject(RValue& result, ZqObjectBase* object)
{
    // Zeroed because SeqProp_OutObject destroys the old content before writing. A null object is
    // pushed as -1, so later elements keep their positions.
    RValue element = {};
    SeqProp_OutObject(element, object);
    result.pArray->Push(&element);
}

// The format must take two ints, the index and then the count. Text beyond 159 characters is cut
// off.
void SeqProp_ReportRange(const char* format, int32_t index, int32_t count)
{
    char message[160];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(message, sizeof message, format, index, count);
#pragma GCC diagnostic pop
    ReportError("%s", message);
}

// With 4 values, indices 0 to 3 give a real, while 4 or -1 reports the range error and leaves
// result untouched.
void SeqProp_OutFloats(RValue& result, int argc, const RValue* args, const float* values, int32_t count)
{
    int32_t index = 0;
    if (SeqProp_GetterIndexed(argc, args, &index))
    {
        if (index < 0 || index >= count)
            SeqProp_ReportRange("trying to access index %d from an array with %d elements", index, count);
        else
            RValue_FromReal(&result, values[index]);
        return;
    }
    SeqProp_NewArrayResult(result);
    for (int32_t i = 0; i < count; ++i)
    {
        RValue element;
        RValue_FromReal(&element, values[i]);
        result.pArray->Push(&element);
    }
}
