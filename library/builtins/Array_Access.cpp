/*
 * Implements the script functions that read, write and measure arrays of one or two dimensions.
 * The one-dimensional setters share SetElement, and the two-dimensional functions find their row
 * through InnerArray; a message table per function keeps the error texts apart. Two globals matter
 * to the writes: g_ArrayIndexError carries an index failure back from the runtime, and
 * g_pCurrentSelf names the owner a write is made for.
 */
#include "library/builtins/Array_Access.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"

namespace
{
// Game code passes array variables by reference as a pointer to the value.
RValue* ArrayArgument(RValue* arg)
{
    // Unwraps one level, and only when it leads to an array. Anything else comes back unchanged,
    // so callers still have to check the kind.
    if (RValue_GetKind(arg) == VALUE_PTR && arg->ptr != nullptr &&
        RValue_GetKind(static_cast<RValue*>(arg->ptr)) == VALUE_ARRAY)
        return static_cast<RValue*>(arg->ptr);
    return arg;
}

bool IsArrayKind(const RValue* v) { return RValue_GetKind(v) == VALUE_ARRAY; }

// The index text is itself used as the format, so it must hold exactly two integer places; the
// other texts are printed through %s.
struct SetMessages
{
    const char* count;
    const char* notArray;
    const char* index; // takes the index and the length
};

// Writes args[2] at args[1] in place; false after a reported error.
bool SetElement(int argc, RValue* args, ZqObjectBase* self, const SetMessages& messages, RValue* old)
{
    RValue* target = ArrayArgument(&args[0]);
    if (!IsArrayKind(target))
    {
        ReportError("%s", messages.notArray);
        return false;
    }
    // The kind was tested first because that needs just args[0]; the count must be right before
    // args[1] and args[2] are read.
    if (argc != 3 || target->pArray == nullptr)
    {
        ReportError("%s", messages.count);
        return false;
    }
    const int32_t index = Arg_GetInt32(args, 1);
    RefDynamicArrayOfRValue* array = target->pArray;
    // Only a negative index is refused here. With length 3, index 3 or more goes on to the write,
    // which reports a refusal through g_ArrayIndexError.
    if (index < 0)
    {
        ReportError(messages.index, index, array->Length());
        return false;
    }
    // The old value must be copied before the write replaces it. Past the end there is none, and
    // the caller's value stays as it was: length 3 and index 5 copy nothing.
    if (old != nullptr && index < array->Length())
        RValue_Assign(old, array->ElementAt(index));
    // Cleared first, because a flag left by an earlier access would look like a failure of this
    // write.
    g_ArrayIndexError.set = false;
    RValue_ArraySetInPlace(target, &args[2], self, index);
    if (g_ArrayIndexError.set)
    {
        ReportError(messages.index, g_ArrayIndexError.index, g_ArrayIndexError.length);
        return false;
    }
    return true;
}

// Serves the 2D getter as well as the setters. The index text is used for either dimension, with
// the length of the array that was being indexed.
struct Set2DMessages
{
    const char* count;
    const char* notArray;
    const char* notInner;
    const char* index;
};

// The array held in element i of the first argument, or null after a
// reported error.
RValue* InnerArray(int argc, int expectedArgc, RValue* args, const Set2DMessages& messages)
{
    RValue* outer = ArrayArgument(&args[0]);
    if (argc != expectedArgc)
    {
        ReportError("%s", messages.count);
        return nullptr;
    }
    if (!IsArrayKind(outer) || outer->pArray == nullptr)
    {
        ReportError("%s", messages.notArray);
        return nullptr;
    }
    // The outer index must already exist even for a write: with 2 rows, row 2 is an error and no
    // row is added.
    const int32_t i = Arg_GetInt32(args, 1);
    RefDynamicArrayOfRValue* array = outer->pArray;
    if (i < 0 || i >= array->Length())
    {
        ReportError(messages.index, i, array->Length());
        return nullptr;
    }
    // Points at the element itself, not a copy, so a write through it reaches the outer array. A
    // pointer value stored here is not unwrapped as the argument is.
    RValue* inner = array->ElementAt(i);
    if (!IsArrayKind(inner) || inner->pArray == nullptr)
    {
        ReportError("%s", messages.notInner);
        return nullptr;
    }
    return inner;
}

void Set2D(RValue& result, ZqObjectBase* self, int argc, RValue* args, const Set2DMessages& messages, bool pre,
           bool post)
{
    RValue* inner = InnerArray(argc, 4, args, messages);
    if (inner == nullptr)
        return;
    const int32_t j = Arg_GetInt32(args, 2);
    // As in SetElement, a column at or past the end is passed on to the write; F_ArrayGet2D
    // refuses it.
    if (j < 0)
    {
        ReportError(messages.index, j, inner->pArray->Length());
        return;
    }
    // Read before the write below replaces it; for a column past the end the result is left
    // untouched.
    if (post && j < inner->pArray->Length())
        RValue_Assign(&result, inner->pArray->ElementAt(j));
    // Written as the outer array's owner, so that the outer array is not copied.
    ZqObjectBase* const savedSelf = g_pCurrentSelf;
    // InnerArray has already established that the argument holds an array with storage, so its
    // owner can be read directly.
    g_pCurrentSelf = ArrayArgument(&args[0])->pArray->m_pOwner;
    RValue_ArraySetValue(inner, &args[3], self, j);
    // Put back at once, so that code running afterwards writes under the caller's owner again.
    g_pCurrentSelf = savedSelf;
    if (pre)
        RValue_Assign(&result, &args[3]);
}

const SetMessages kSet = {"array_set :: takes 3 arguments", "array_set :: argument 0 is not an array",
                          "array_set :: variable Index [%d] out of range [%d]"};
const SetMessages kSetPre = {"array_set_pre :: takes 3 arguments", "array_set_pre :: argument 0 is not an array",
                             "array_set_pre :: variable Index [%d] out of range [%d]"};
const SetMessages kSetPost = {"array_set_post :: takes 3 arguments", "array_set_post :: argument 0 is not an array",
                              "array_set_post :: variable Index [%d] out of range [%d]"};
const Set2DMessages kGet2D = {"array_get_2D :: takes 3 arguments", "array_get_2D :: argument 0 is not an array",
                              "array_get_2D :: first referenced entry is not an array",
                              "array_get_2d :: variable Index [%d] out of range [%d]"};
const Set2DMessages kSet2D = {"array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array",
                              "array_set_2D :: first referenced entry is not an array",
                              "array_set_2d :: variable Index [%d] out of range [%d]"};
const Set2DMessages kSet2DPre = {"array_set_2d_pre :: takes 4 arguments",
                                 "array_set_2d_pre :: argument 0 is not an array",
                                 "array_set_2D_pre :: first referenced entry is not an array",
                                 "array_set_2d_pre :: variable Index [%d] out of range [%d]"};
const Set2DMessages kSet2DPost = {"array_set_2d_post :: takes 4 arguments",
                                  "array_set_2d_post :: argument 0 is not an array",
                                  "array_set_2D_post :: first referenced entry is not an array",
                                  "array_set_2d_post :: variable Index [%d] out of range [%d]"};
} // namespace

LIBRARY_BUILTIN(F_ArrayGet)
{
    RValue* source = ArrayArgument(&args[0]);
    if (!IsArrayKind(source))
    {
        const uint32_t kind = RValue_GetKind(source);
        ReportError("array_get :: argument 0 is not an array %d(%08x)", static_cast<int>(kind), kind);
        return;
    }
    if (source->pArray == nullptr)
    {
        ReportError("array_get :: takes 2 arguments");
        return;
    }
    // Access for writing needs a third argument that is true; a call with two arguments is a plain
    // read.
    const bool forWrite = argc > 2 && Arg_GetBool(args, 2);
    // Failure is told by the return value here, so the set flag needs no clearing first; the error
    // record supplies just the numbers for the text.
    if (!RValue_ArrayIndex(&result, source, self, Arg_GetInt32(args, 1), forWrite, false))
        ReportError("array_get :: Index [%d] out of range [%d]", g_ArrayIndexError.index, g_ArrayIndexError.length);
}

LIBRARY_BUILTIN(F_ArraySet) { SetElement(argc, args, self, kSet, nullptr); }

// Yields the new value, as a pre-increment does, and only if the write succeeded.
LIBRARY_BUILTIN(F_ArraySetPre)
{
    if (SetElement(argc, args, self, kSetPre, nullptr))
        RValue_Assign(&result, &args[2]);
}

// Hands the result in as the place for the old value, as a post-increment needs.
LIBRARY_BUILTIN(F_ArraySetPost) { SetElement(argc, args, self, kSetPost, &result); }

LIBRARY_BUILTIN(F_ArrayGet2D)
{
    const RValue* inner = InnerArray(argc, 3, args, kGet2D);
    if (inner == nullptr)
        return;
    const int32_t j = Arg_GetInt32(args, 2);
    // A read needs an existing column, so both ends are checked: with length 3, columns 0 to 2
    // pass.
    if (j < 0 || j >= inner->pArray->Length())
    {
        ReportError(kGet2D.index, j, inner->pArray->Length());
        return;
    }
    RValue_Assign(&result, inner->pArray->ElementAt(j));
}

// With both flags off, the write leaves the result alone; the next two functions return the new
// and the old value.
LIBRARY_BUILTIN(F_ArraySet2D) { Set2D(result, self, argc, args, kSet2D, false, false); }
LIBRARY_BUILTIN(F_ArraySet2DPre) { Set2D(result, self, argc, args, kSet2DPre, true, false); }
LIBRARY_BUILTIN(F_ArraySet2DPost) { Set2D(result, self, argc, args, kSet2DPost, false, true); }

// The argument is the owner's address as an integer. The setting outlasts this call, and Set2D
// replaces it just for the length of its own write.
LIBRARY_BUILTIN(F_ArraySetOwner)
{
    g_pCurrentSelf = reinterpret_cast<ZqObjectBase*>(static_cast<intptr_t>(Arg_GetInt64(args, 0)));
}

LIBRARY_BUILTIN(F_ArrayLength)
{
    // Anything but an array leaves the result unset, while an array without storage gives 0.
    if (IsArrayKind(&args[0]))
        RValue_FromInt(&result, args[0].pArray != nullptr ? args[0].pArray->Length() : 0);
}

// Reports no errors: a bad row or a row that is not an array gives 0. For [[1, 2], [3]], row 0
// gives 2, row 1 gives 1 and row 2 gives 0.
LIBRARY_BUILTIN(F_ArrayLength2D)
{
    int32_t length = 0;
    if (IsArrayKind(&args[0]) && args[0].pArray != nullptr)
    {
        const int32_t i = Arg_GetInt32(args, 1);
        RefDynamicArrayOfRValue* array = args[0].pArray;
        if (i >= 0 && i < array->Length() && IsArrayKind(array->ElementAt(i)) && array->ElementAt(i)->pArray != nullptr)
            length = array->ElementAt(i)->pArray->Length();
    }
    RValue_FromInt(&result, length);
}

// Counts the outer entries whatever they hold, so [[1, 2], [3]] gives 2; a wrong argument count
// gives 0.
LIBRARY_BUILTIN(F_ArrayHeight2D)
{
    const bool valid = argc == 1 && IsArrayKind(&args[0]) && args[0].pArray != nullptr;
    RValue_FromInt(&result, valid ? args[0].pArray->Length() : 0);
}
