/*
 * Reads and writes array elements for script code, creating, growing or copying the array as a
 * write needs. IndexElement serves the general indexed access, and StoreElement is the common end
 * of the two set functions. Elements and whole values that are accessors go through their getter
 * or setter. Copying depends on comparing an array's owner with g_pCurrentSelf, so callers must
 * have that global set before they write. A bad index is either recorded in g_ArrayIndexError or
 * reported at once, depending on the entry point, and new links between objects are announced
 * through GC_WriteBarrier.
 */
#include "runtime/code/ArrayAccess.h"

#include "base/console/ReportError.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/objects/PropertyObject.h"

ArrayIndexError g_ArrayIndexError = {};

namespace
{
bool HoldsArray(const RValue* value) { return RValue_GetKind(value) == VALUE_ARRAY && value->pArray != nullptr; }

void RecordIndexError(int32_t index, int32_t length)
{
    g_ArrayIndexError = {true, index, 0, length, -1};
}

// value := a new array with count 1 and the given owner.
RefDynamicArrayOfRValue* ReplaceWithNewArray(RValue* value, ZqObjectBase* owner)
{
    RValue_Destroy(value);
    RefDynamicArrayOfRValue* array = Array_New();
    array->m_pOwner = owner;
    value->pArray = array;
    value->flags = 0;
    value->kind = VALUE_ARRAY;
    // The value may lie anywhere, so the link is announced for the current top root; a caller that
    // knows the holding array adds its own barrier.
    GC_WriteBarrier(GC_RootTop(), array);
    return array;
}

// A refused write to an immutable array goes ahead only when the report
// returns (errors silenced).
void CheckMutable(const RefDynamicArrayOfRValue* array)
{
    if (array->IsImmutable())
        ReportError("Unable to write to immutable array");
}

// slot = source; an accessor in the slot takes the value through its setter,
// with the element index of an indexed write.
void AssignSlot(RValue* slot, const RValue* source, ZqObjectBase* self, int32_t index = ARRAY_INDEX_WHOLE_VALUE)
{
    if (Property_IsAccessor(slot))
    {
        Property_Set(slot->pObj, self, source, index);
        return;
    }
    // Assigning a slot to itself is skipped, so its value is not released while it is also the
    // source.
    if (slot != source)
        RValue_Assign(slot, source);
}

// Grows the array to hold index; a source inside its storage is followed.
const RValue* GrowFollowing(RefDynamicArrayOfRValue* array, int32_t index, const RValue* source)
{
    // For a[10] = a[2], source points into the storage that GrowTo may move. Its offset 2 is kept
    // and applied to the new m_pElements; the old pointer could dangle.
    const RValue* begin = array->m_pElements;
    const bool inside = begin != nullptr && source >= begin && source < begin + array->Length();
    const ptrdiff_t offset = inside ? source - begin : 0;
    array->GrowTo(index);
    return inside ? array->m_pElements + offset : source;
}

// Stores source at index of an array already prepared for writing.
void StoreElement(RefDynamicArrayOfRValue* array, const RValue* source, ZqObjectBase* self, int32_t index)
{
    CheckMutable(array);
    // Growth comes first because source may have to be moved along with it; a negative index never
    // grows the array and is only recorded.
    if (index >= array->Length())
        source = GrowFollowing(array, index, source);
    else if (index < 0)
    {
        RecordIndexError(index, array->Length());
        return;
    }
    // Keeps the array rooted while AssignSlot runs, which may call an accessor's setter.
    GC_PushRoot(array);
    // No index is passed on, so a setter held in an element sees ARRAY_INDEX_WHOLE_VALUE.
    AssignSlot(array->ElementAt(index), source, self);
    GC_PopRoots(1);
}

void ReadAccessorOrCopy(RValue* out, const RValue* value, ZqObjectBase* self, const RValue* index)
{
    if (Property_IsAccessor(value))
        Property_Get(value->pObj, self, out, index);
    else
        RValue_Assign(out, value);
}

bool IndexElement(RValue* out, RValue* value, ZqObjectBase* self, int32_t index, bool forWrite, bool grow)
{
    RefDynamicArrayOfRValue* array = value->pArray;
    if (array != nullptr)
    {
        array->SetOwnerIfNone();
        if (forWrite && grow)
        {
            // Copy before growing, so that other holders never see the growth.
            if (g_ArrayCopyOnWrite && array->m_pOwner != g_pCurrentSelf)
            {
                // The copy is made for g_pCurrentSelf and replaces the array in value, so the
                // growth below touches only the copy.
                array = Array_CopyRange(array, g_pCurrentSelf, 0, 0x7FFFFFFF);
                value->pArray = array;
                GC_WriteBarrier(GC_RootTop(), array);
            }
            if (index >= array->Length())
                array->GrowTo(index);
        }
    }
    // Even after growing, a negative index ends here, as does a write past the end when grow is
    // false.
    if (array == nullptr || index < 0 || index >= array->Length())
    {
        RecordIndexError(index, array != nullptr ? array->Length() : 0);
        RValue_Destroy(out);
        // Destroying leaves no promise about the flags, so they are cleared before out becomes 0.
        out->flags = 0;
        RValue_FromReal(out, 0.0);
        return false;
    }
    RValue* element = array->ElementAt(index);
    if (!forWrite)
    {
        // An accessor in the element receives the index as an int64 argument; a plain element
        // ignores it.
        RValue argument = {};
        argument.v64 = index;
        argument.kind = VALUE_INT64;
        ReadAccessorOrCopy(out, element, self, &argument);
        return true;
    }
    // A write access prepares one more level of indexing: for a[1][2] = x, a non-array at a[1]
    // becomes a new array.
    if (RValue_GetKind(element) != VALUE_ARRAY)
    {
        ReplaceWithNewArray(element, nullptr);
        // The barrier inside ReplaceWithNewArray names the top root; this one names the array that
        // really holds the new one.
        GC_WriteBarrier(array, element->pArray);
    }
    RValue_Destroy(out);
    // Points into the element storage, so it must not be used after the array grows again.
    out->ptr = element;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}
} // namespace

RValue* RValue_ArrayElementRead(RValue* value, int32_t index)
{
    if (!HoldsArray(value))
    {
        ReportError("trying to index variable that is not an array");
        return value;
    }
    RefDynamicArrayOfRValue* array = value->pArray;
    array->SetOwnerIfNone();
    if (index >= 0 && index < array->Length())
        return array->ElementAt(index);
    ReportError("index out of bounds request %d maximum size is %d", index, array->Length());
    return nullptr;
}

RValue* RValue_ArrayElement(RValue* value, int32_t index)
{
    if (RValue_GetKind(value) == VALUE_UNSET)
    {
        ReportError("ARRAY argument is unset");
        return nullptr;
    }
    // Unlike RValue_ArrayElementRead, these cases give null with no report.
    if (!HoldsArray(value) || index < 0 || index >= value->pArray->Length())
        return nullptr;
    return value->pArray->ElementAt(index);
}

bool RValue_ArrayIndex(RValue* out, RValue* value, ZqObjectBase* self, int32_t index, bool forWrite, bool grow)
{
    const bool isArray = RValue_GetKind(value) == VALUE_ARRAY;
    if (index == ARRAY_INDEX_WHOLE_VALUE)
    {
        if (isArray && value->pArray != nullptr)
            value->pArray->SetOwnerIfNone();
        ReadAccessorOrCopy(out, value, self, nullptr);
        return true;
    }
    if (isArray)
        return IndexElement(out, value, self, index, forWrite, grow);
    if (forWrite)
    {
        ReplaceWithNewArray(value, nullptr);
        // The new array has one element, so with grow false only index 0 succeeds; index 3 is
        // recorded with length 1.
        return IndexElement(out, value, self, index, forWrite, grow);
    }
    const bool accessor = Property_IsAccessor(value);
    if (!accessor)
    {
        ReportError("trying to index a variable which is not an array");
        // After the report out still gets the whole value, so a caller that goes on has something
        // defined.
        ReadAccessorOrCopy(out, value, self, nullptr);
        return false;
    }
    // An accessor property read by element gets the index.
    RValue argument = {};
    argument.v64 = index;
    argument.kind = VALUE_INT64;
    ReadAccessorOrCopy(out, value, self, &argument);
    return true;
}

RValue* RValue_ArraySlotForWrite(RValue* value, int32_t index)
{
    // An array value with a null pArray also gets a new array here, since HoldsArray rejects it.
    RefDynamicArrayOfRValue* array =
        HoldsArray(value) ? Array_CopyOnWrite(value) : ReplaceWithNewArray(value, g_pCurrentSelf);
    CheckMutable(array);
    if (index >= array->Length())
        array->GrowTo(index);
    // The negative case is decided last, when value may already hold a copied or new array.
    return index < 0 ? nullptr : array->ElementAt(index);
}

void RValue_ArraySetValue(RValue* target, const RValue* source, ZqObjectBase* self, int32_t index)
{
    const bool isArray = RValue_GetKind(target) == VALUE_ARRAY;
    // An accessor target takes the index to its setter, so the property and not an array handles
    // target[index].
    if ((!isArray && index == ARRAY_INDEX_WHOLE_VALUE) || Property_IsAccessor(target))
    {
        AssignSlot(target, source, self, index);
        return;
    }
    if (index == ARRAY_INDEX_WHOLE_VALUE)
    {
        // Gives the shared array an owner before a second value refers to it, so that a later
        // write has one to compare with.
        if (HoldsArray(source))
            source->pArray->SetOwnerIfNone();
        RValue_Assign(target, source);
        return;
    }
    RefDynamicArrayOfRValue* array = HoldsArray(target) ? Array_CopyOnWrite(target) : ReplaceWithNewArray(target, nullptr);
    array->SetOwnerIfNone();
    StoreElement(array, source, self, index);
}

void RValue_ArraySetInPlace(RValue* arrayValue, const RValue* source, ZqObjectBase* self, int32_t index)
{
    if (!HoldsArray(arrayValue))
        return;
    // With no copy made, each value that refers to this array sees the change.
    StoreElement(arrayValue->pArray, source, self, index);
}
