/*
 * Feeds array elements to script callbacks and gathers the answers. The builtins read their
 * arguments through Callback_ReadWalk and, apart from F_ArrayReduce, hand Callback_Walk a visitor
 * that decides what to do with each answer. Those that return a new array make it before the
 * arguments are checked, so an argument error yields an empty array. The Ext forms write into the
 * source array and return a count.
 */
#include "library/builtins/Array_Functional.h"

#include "base/console/ReportError.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/Array_Callback.h"
#include "library/builtins/Walk_Range.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"

namespace
{
// Filtering: the kept elements in walk order go to keep(element).
template <typename Keep>
void Filter(ZqObjectBase* self, ZqObjectBase* other, RefDynamicArrayOfRValue* array, const RValue* fn,
            const WalkRange& walk, Keep keep)
{
    Callback_Walk(self, other, array, fn, walk,
         [&](int32_t, int32_t, const RValue& element, const RValue& out)
         {
             // The element passed on is the copy taken before the call, so a callback that
             // overwrites the slot does not change what is kept.
             if (RValue_ToBool(&out))
                 keep(element);
             return true;
         });
}
} // namespace

LIBRARY_BUILTIN(F_ArrayForeach)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    if (Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk))
        Callback_Walk(self, other, array, fn, walk, [](int32_t, int32_t, const RValue&, const RValue&) { return true; });
}

LIBRARY_BUILTIN(F_ArrayMap)
{
    RefDynamicArrayOfRValue* mapped = Array_NewResult(result);
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    if (!Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk) || walk.count == 0)
        return;
    // Sized ahead so that results land by step. If a callback shortens the source, the skipped
    // steps keep the number 0 and later results do not shift.
    mapped->GrowTo(walk.count - 1);
    Callback_Walk(self, other, array, fn, walk,
         [&](int32_t k, int32_t, const RValue&, const RValue& out)
         {
             RValue_Assign(mapped->ElementAt(k), &out);
             return true;
         });
}

LIBRARY_BUILTIN(F_ArrayMapExt)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    if (!Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk, true))
        return;
    Callback_Walk(self, other, array, fn, walk,
         [&](int32_t, int32_t at, const RValue&, const RValue& out)
         {
             // The callback that just ran may have cut this position off, and storing there would
             // grow the array again.
             if (at < array->Length())
                 Array_Store(array, at, &out, self);
             return true;
         });
    // This is the length of the walk, skipped positions included.
    RValue_FromInt(&result, walk.count);
}

LIBRARY_BUILTIN(F_ArrayFilter)
{
    RefDynamicArrayOfRValue* kept = Array_NewResult(result);
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    if (Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk))
        Filter(self, other, array, fn, walk, [&](const RValue& element) { kept->Push(&element); });
}

LIBRARY_BUILTIN(F_ArrayFilterExt)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    if (!Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk, true))
        return;
    // Kept elements close up along the walk. The count of kept elements never passes the current
    // step, so a write does not hit an element still to be visited. Keeping the even numbers of
    // [1, 2, 3, 4] leaves [2, 4, 3, 4] and returns 2; the array is not shortened.
    int32_t kept = 0;
    // The element is the callback's own counted copy, so writing over its
    // slot is safe.
    Filter(self, other, array, fn, walk,
           [&](const RValue& element) { Array_Store(array, walk.At(kept++), &element, self); });
    RValue_FromInt(&result, kept);
}

LIBRARY_BUILTIN(F_ArrayCopyWhile)
{
    RefDynamicArrayOfRValue* copied = Array_NewResult(result);
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    if (!Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk))
        return;
    Callback_Walk(self, other, array, fn, walk,
         [&](int32_t, int32_t, const RValue& element, const RValue& out)
         {
             // The first false answer ends the walk, and its element is left out.
             if (!RValue_ToBool(&out))
                 return false;
             copied->Push(&element);
             return true;
         });
}

LIBRARY_BUILTIN(F_ArrayReduce)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    // Argument 2 is the initial value, so the walk is read from argument 3 on.
    if (!Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk, false, 3))
        return;
    ScopedValue accumulator;
    // Stays 0 with an initial value; without one, the first element becomes the accumulator and
    // the calls start at step 1. Summing [1, 2, 3] that way starts from 1 and calls fn twice,
    // giving 3 and then 6.
    int32_t k = 0;
    if (argc > 2)
        RValue_Assign(&accumulator.value, &args[2]);
    else if (walk.count == 0)
    {
        ReportError("array_reduce :: called with both empty array and no initial value");
        return;
    }
    else
        RValue_Assign(&accumulator.value, array->ElementAt(walk.At(k++)));
    ScopedValue out;
    for (; k < walk.count; ++k)
    {
        // The loop repeats the length test of Callback_Walk, which has no place for the
        // accumulator as first argument.
        const int32_t at = walk.At(k);
        if (at >= array->Length())
            continue;
        const RValue position = Callback_Number(at);
        CallbackArgs call{&accumulator.value, array->ElementAt(at), &position};
        Callback_Call(self, other, fn, &out.value, call);
        RValue_Assign(&accumulator.value, &out.value);
    }
    RValue_Assign(&result, &accumulator.value);
}
