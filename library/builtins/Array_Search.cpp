/*
 * Tells whether and where an array holds a matching element. The value searches compare through
 * FindValue, and the callback searches go through FindByCallback, which stops at the first answer
 * that settles the question. Both give a position in the array they searched, or -1, which a
 * builtin returns as an index or turns into a bool.
 */
#include "library/builtins/Array_Search.h"

#include "library/builtins/Array_Callback.h"
#include "library/builtins/Walk_Range.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ValueConversion.h"

bool Array_ValuesEqual(const RValue* a, const RValue* b) { return CompareRValues(a, b, Math_Epsilon, false) == 0; }

namespace
{
// The first walk position whose element equals value, else -1.
int32_t FindValue(RefDynamicArrayOfRValue* array, const WalkRange& walk, const RValue* value)
{
    // The answer is an array index, not the step: a walk that starts at 3 and matches at once
    // returns 3.
    for (int32_t k = 0; k < walk.count; ++k)
        if (Array_ValuesEqual(array->ElementAt(walk.At(k)), value))
            return walk.At(k);
    return -1;
}

// The first walk position for which fn's result is true (wanted) or false
// (!wanted), else -1. Positions a callback has cut off are skipped.
int32_t FindByCallback(ZqObjectBase* self, ZqObjectBase* other, RefDynamicArrayOfRValue* array, const RValue* fn,
                       const WalkRange& walk, bool wanted)
{
    int32_t found = -1;
    Callback_Walk(self, other, array, fn, walk,
                  [&](int32_t, int32_t at, const RValue&, const RValue& out)
                  {
                      // Returning true lets the walk go on; returning false ends it with found
                      // set.
                      if (RValue_ToBool(&out) != wanted)
                          return true;
                      found = at;
                      return false;
                  });
    return found;
}

} // namespace

LIBRARY_BUILTIN(F_ArrayContains)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
    if (array != nullptr)
        RValue_FromBool(&result, FindValue(array, Walk_FromArgs(array->Length(), args, argc, 2), &args[1]) >= 0);
}

LIBRARY_BUILTIN(F_ArrayContainsExt)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
    // The second array is read only once the first is known to be there, so a null in either place
    // ends at the one test below.
    RefDynamicArrayOfRValue* values = array != nullptr ? Arg_GetArray(args, 1, false) : nullptr;
    if (values == nullptr)
        return;
    const bool all = argc > 2 && Arg_GetBool(args, 2);
    const WalkRange walk = Walk_FromArgs(array->Length(), args, argc, 3);
    int32_t matched = 0;
    bool any = false;
    // Unless all is set, the loop ends at the first match.
    for (int32_t k = 0; k < walk.count && !(any && !all); ++k)
    {
        const RValue* element = array->ElementAt(walk.At(k));
        // Starts at 0 with step 1 over the full length: the offset and length arguments limit the
        // searched array, not the list of values.
        WalkRange everyValue{0, 1, values->Length()};
        if (FindValue(values, everyValue, element) >= 0)
        {
            any = true;
            ++matched;
        }
    }
    // An empty list of values gives true in both modes, even when the searched array is empty.
    RValue_FromBool(&result, values->Length() == 0 || (all ? matched == values->Length() : any));
}

LIBRARY_BUILTIN(F_ArrayGetIndex)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
    // A value that is not found gives -1.
    if (array != nullptr)
        RValue_FromInt(&result, FindValue(array, Walk_FromArgs(array->Length(), args, argc, 2), &args[1]));
}

LIBRARY_BUILTIN(F_ArrayFindIndex)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    if (Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk))
        RValue_FromInt(&result, FindByCallback(self, other, array, fn, walk, true));
}

LIBRARY_BUILTIN(F_ArrayAny)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    // An empty walk calls nothing, finds nothing and gives false.
    if (Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk))
        RValue_FromBool(&result, FindByCallback(self, other, array, fn, walk, true) >= 0);
}

LIBRARY_BUILTIN(F_ArrayAll)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const RValue* fn = nullptr;
    WalkRange walk{};
    // Searches for the first false answer, so the callbacks stop there. Testing [2, 4, 5] for even
    // numbers finds index 2 and gives false; an empty walk finds no false answer and gives true.
    if (Callback_ReadWalk(args, argc, self, other, &array, &fn, &walk))
        RValue_FromBool(&result, FindByCallback(self, other, array, fn, walk, false) < 0);
}
