/*
 * Builds duplicate-free, joined and shared-element arrays from script arrays, keeping elements in
 * the order in which they are first met. Array_ValueSet decides what counts as a duplicate, so
 * values within the maths epsilon collapse into the first one seen. The builtins that return an
 * array create it before they read their arguments, so a bad argument still leaves an array as the
 * result; the in-place variant returns a count instead. Those that take several arrays get them
 * through ArrayArguments and treat its empty list as the signal to stop.
 */
#include "library/builtins/Array_Sets.h"

#include "base/console/ReportError.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/Array_ValueSet.h"
#include "library/builtins/Walk_Range.h"

#include <vector>

namespace
{
// Every argument as an array, or an empty list after a reported error.
std::vector<RefDynamicArrayOfRValue*> ArrayArguments(RValue* args, int argc, const char* tooFew)
{
    std::vector<RefDynamicArrayOfRValue*> arrays;
    if (argc < 2)
    {
        ReportError("%s", tooFew);
        return arrays;
    }
    for (int i = 0; i < argc; ++i)
    {
        RefDynamicArrayOfRValue* array = Arg_GetArray(args, i, false);
        // One bad argument discards the arrays gathered so far, so callers see either argc arrays
        // or none.
        if (array == nullptr)
            return {};
        arrays.push_back(array);
    }
    return arrays;
}
} // namespace

LIBRARY_BUILTIN(F_ArrayUnique)
{
    RefDynamicArrayOfRValue* distinct = Array_NewResult(result);
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
    if (array == nullptr)
        return;
    const WalkRange walk = Walk_FromArgs(array->Length(), args, argc, 1);
    Array_ValueSet seen;
    // A forward walk over [3, 1, 3, 2] inserts 3, 1 and 2 and refuses the second 3, giving [3, 1,
    // 2].
    for (int32_t k = 0; k < walk.count; ++k)
        if (seen.Insert(array->ElementAt(walk.At(k))))
            distinct->Push(array->ElementAt(walk.At(k)));
}

LIBRARY_BUILTIN(F_ArrayUniqueExt)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    if (array == nullptr)
        return;
    const WalkRange walk = Walk_FromArgs(array->Length(), args, argc, 1);
    Array_ValueSet seen;
    // Counts the distinct values and is also the walk position of the next slot to write. It never
    // passes k, so a write cannot destroy an element that is still to be read. Walking [5, 5, 7]
    // forwards moves 7 to slot 1 and returns 2; the array keeps its length and reads [5, 7, 7].
    int32_t kept = 0;
    for (int32_t k = 0; k < walk.count; ++k)
    {
        const int32_t at = walk.At(k);
        // The set keeps its own copy, so the slot may be written over.
        if (seen.Insert(array->ElementAt(at)))
        {
            if (walk.At(kept) != at)
                RValue_Assign(array->ElementAt(walk.At(kept)), array->ElementAt(at));
            ++kept;
        }
    }
    RValue_FromInt(&result, kept);
}

LIBRARY_BUILTIN(F_ArrayConcat)
{
    RefDynamicArrayOfRValue* joined = Array_NewResult(result);
    int64_t total = 0;
    const auto arrays = ArrayArguments(args, argc, "array_concat :: needs at least 2 arguments to operate on");
    for (RefDynamicArrayOfRValue* a : arrays)
        total += a->Length();
    // The sum is 64-bit so that it cannot wrap before this test. A total of 0 also covers the
    // empty list after an error.
    if (total == 0 || total > INT32_MAX)
        return;
    // GrowTo takes the last index, not a length: 5 elements in total need index 4.
    joined->GrowTo(static_cast<int32_t>(total - 1));
    int32_t at = 0;
    for (RefDynamicArrayOfRValue* a : arrays)
        for (int32_t i = 0; i < a->Length(); ++i)
            RValue_Assign(joined->ElementAt(at++), a->ElementAt(i));
}

LIBRARY_BUILTIN(F_ArrayUnion)
{
    RefDynamicArrayOfRValue* distinct = Array_NewResult(result);
    Array_ValueSet seen;
    for (RefDynamicArrayOfRValue* a : ArrayArguments(args, argc, "array_union :: needs at least 2 arguments to operate on"))
        for (int32_t i = 0; i < a->Length(); ++i)
            if (seen.Insert(a->ElementAt(i)))
                distinct->Push(a->ElementAt(i));
}

LIBRARY_BUILTIN(F_ArrayIntersection)
{
    RefDynamicArrayOfRValue* common = Array_NewResult(result);
    const auto arrays =
        ArrayArguments(args, argc, "array_intersection :: needs at least 2 arguments to operate on");
    if (arrays.empty())
        return;
    // Each value's level: the number of leading arguments (after the first)
    // that hold it.
    Array_ValueSet levels;
    // A value climbs from level i - 1 to i only if argument i holds it, so one missing argument
    // stops it for good, and a repeat within the same argument changes nothing. For ([1, 2, 2],
    // [2, 3], [3, 2]) argument 1 puts 2 and 3 at level 1 and argument 2 raises both to 2.
    for (int32_t i = 1; i < argc; ++i)
        for (int32_t e = 0; e < arrays[i]->Length(); ++e)
        {
            const RValue* value = arrays[i]->ElementAt(e);
            int32_t* level = levels.Find(value);
            if (i == 1 && level == nullptr)
                levels.Insert(value, 1);
            else if (level != nullptr && *level == i - 1)
                *level = i;
        }
    for (int32_t e = 0; e < arrays[0]->Length(); ++e)
    {
        // Level argc - 1 means that the later arguments all hold the value. Setting it to -1 after
        // the push makes a repeat in the first argument fail the test, so the example above gives
        // [2].
        int32_t* level = levels.Find(arrays[0]->ElementAt(e));
        if (level != nullptr && *level == argc - 1)
        {
            common->Push(arrays[0]->ElementAt(e));
            *level = -1;
        }
    }
}
