/*
 * Creates, resizes and shifts the arrays that the array builtins work on. Elements move here as
 * raw values with no change of reference count, so a slot left behind is set to undefined before
 * anything can release it again. Array_RemoveRange relies on this before it hands the shortening
 * to Array_Resize.
 */
#include "library/builtins/Array_Build.h"

#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CurrentSelf.h"

#include <cstring>

RefDynamicArrayOfRValue* Array_NewResult(RValue& result)
{
    RefDynamicArrayOfRValue* array = Array_New();
    array->m_pOwner = g_pCurrentSelf;
    RValue_Destroy(&result);
    result.flags = 0;
    result.pArray = array;
    result.kind = VALUE_ARRAY;
    return array;
}

void Array_Resize(RefDynamicArrayOfRValue* array, int32_t n)
{
    n = n < 0 ? 0 : n;
    if (n > array->Length())
    {
        // GrowTo takes the last index, not the length: n = 5 grows to index 4.
        array->GrowTo(n - 1);
        return;
    }
    array->Truncate(n);
}

void Array_Store(RefDynamicArrayOfRValue* array, int32_t index, const RValue* value, ZqObjectBase* self)
{
    // The holder only borrows the array: it takes no reference and is not released here.
    RValue holder;
    holder.flags = 0;
    holder.pArray = array;
    holder.kind = VALUE_ARRAY;
    RValue_ArraySetInPlace(&holder, value, self, index);
}

void Array_TakeElement(RefDynamicArrayOfRValue* array, int32_t index, RValue& result)
{
    RValue_Destroy(&result);
    RValue* element = array->ElementAt(index);
    result = *element;
    element->v64 = 0;
    element->kind = VALUE_UNDEFINED;
}

void Array_RemoveRange(RefDynamicArrayOfRValue* array, int32_t index, int32_t count)
{
    if (count <= 0)
        return;
    for (int32_t i = index; i < index + count; ++i)
        RValue_Destroy(array->ElementAt(i));
    const int32_t tail = array->Length() - index - count;
    std::memmove(static_cast<void*>(array->ElementAt(index)), array->ElementAt(index + count),
                 sizeof(RValue) * static_cast<size_t>(tail));
    // With 5 elements, index 1 and count 2, elements 3 and 4 now sit at 1 and 2, but slots 3 and 4
    // still hold their bits. Clearing them keeps the resize from releasing the moved values.
    for (int32_t i = array->Length() - count; i < array->Length(); ++i)
    {
        array->ElementAt(i)->v64 = 0;
        array->ElementAt(i)->kind = VALUE_UNDEFINED;
    }
    Array_Resize(array, array->Length() - count);
}

Array_ElementCopies::~Array_ElementCopies()
{
    for (RValue& v : m_values)
        RValue_Destroy(&v);
}

void Array_ElementCopies::Add(const RValue* value)
{
    m_values.emplace_back();
    RValue_CopyConstruct(&m_values.back(), value);
}
