/*
 * Builds script arrays and edits them in place. An editing builtin first fetches its array with
 * the refuse-immutable flag set, then turns offsets and counts into a range, and last stores,
 * moves or removes elements through the Array_Build helpers. A null array from the argument getter
 * ends an edit with nothing changed. Several sums are held in 64 bits until they have been checked
 * or clamped.
 */
#include "library/builtins/Array_Edit.h"

#include "base/console/ReportError.h"
#include "base/memory/SizeLimit.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/Array_Callback.h"
#include "library/builtins/Walk_Range.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueCompare.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
// Null counts as unequal here, so two null nested arrays pass only through the pointer test made
// before the call.
bool SameLength(const RefDynamicArrayOfRValue* a, const RefDynamicArrayOfRValue* b)
{
    return a != nullptr && b != nullptr && a->Length() == b->Length();
}

// Two arrays are equal when they have the same length and their elements
// are pairwise equal, nested arrays compared the same way. The walk keeps a
// stack of its own, so nesting of any depth compares. The same array is
// equal to itself, and a pair of arrays met again inside its own comparison
// (arrays that hold themselves) counts as equal there.
bool ArraysEqual(RefDynamicArrayOfRValue* a, RefDynamicArrayOfRValue* b)
{
    if (a == b)
        return true;
    if (!SameLength(a, b))
        return false;
    struct Walk
    {
        RefDynamicArrayOfRValue* a;
        RefDynamicArrayOfRValue* b;
        int32_t next;
    };
    using Pair = std::pair<const void*, const void*>;
    struct PairHash
    {
        size_t operator()(const Pair& p) const
        {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    // Each stack entry is a pair of arrays and the next index to compare; open holds the pairs now
    // on the stack. For [1, [2]] against another [1, [2]], the outer pair compares 1 with 1,
    // pushes the inner pair, and goes on from index 2 once that is popped.
    std::vector<Walk> stack{{a, b, 0}};
    std::unordered_set<Pair, PairHash> open{{a, b}};
    while (!stack.empty())
    {
        Walk& top = stack.back();
        if (top.next >= top.a->Length())
        {
            // Erased before the pop, since top refers into the stack. A closed pair met again
            // elsewhere is compared anew.
            open.erase({top.a, top.b});
            stack.pop_back();
            continue;
        }
        const RValue* x = top.a->ElementAt(top.next);
        const RValue* y = top.b->ElementAt(top.next);
        // Advanced before the push below, which may move the stack's storage and leave top
        // dangling.
        ++top.next;
        if (RValue_GetKind(x) != VALUE_ARRAY || RValue_GetKind(y) != VALUE_ARRAY)
        {
            // An array against a non-array also lands here. One nonzero answer at any depth
            // settles the whole comparison.
            if (CompareRValues(x, y, Math_Epsilon, false) != 0)
                return false;
            continue;
        }
        if (x->pArray == y->pArray || open.count({x->pArray, y->pArray}) != 0)
            continue;
        if (!SameLength(x->pArray, y->pArray))
            return false;
        open.insert({x->pArray, y->pArray});
        stack.push_back({x->pArray, y->pArray, 0});
    }
    return true;
}

// An array length argument, read in 64 bits: a length past what an array
// holds, or than memory, is refused with the builtin's name (false) instead
// of wrapping. Lengths below 0 read as 0.
bool ArgLength(const char* builtin, const RValue* args, int i, int32_t& length)
{
    const int64_t n = std::max<int64_t>(Arg_GetInt64(args, i), 0);
    // Set before the check, so a refused length leaves the caller with 0.
    length = 0;
    if (!Size_Fits(n, INT32_MAX, sizeof(RValue)))
    {
        ReportError("%s :: an array of %lld elements is too large", builtin, static_cast<long long>(n));
        return false;
    }
    length = static_cast<int32_t>(n);
    return true;
}
} // namespace

LIBRARY_BUILTIN(F_ArrayCreate)
{
    // The result becomes an empty array first, so a refused or zero length still returns an array.
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    int32_t n = 0;
    if (argc > 0 && !ArgLength("array_create", args, 0, n))
        return;
    if (n <= 0)
        return;
    array->GrowTo(n - 1);
    // Without a second argument the elements stay the number 0 that growing gave them.
    if (argc > 1)
        for (int32_t i = n - 1; i >= 0; --i)
            RValue_Assign(array->ElementAt(i), &args[1]);
}

LIBRARY_BUILTIN(F_ArrayCreateExt)
{
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    int32_t n = 0;
    if (!ArgLength("array_create_ext", args, 0, n))
        return;
    const RValue* fn = Arg_GetMethod(args, 1, self, other);
    if (fn == nullptr || n <= 0)
        return;
    array->GrowTo(n - 1);
    ScopedValue out;
    // The calls run from the last index down: n = 3 calls fn with 2, then 1, then 0.
    for (int32_t i = n - 1; i >= 0; --i)
    {
        const RValue index = Callback_Number(i);
        CallbackArgs call{&index};
        Callback_Call(self, other, fn, &out.value, call);
        RValue_Assign(array->ElementAt(i), &out.value);
    }
}

LIBRARY_BUILTIN(F_ArrayCopy)
{
    if (argc != 5)
    {
        ReportError("array_copy :: takes 5 arguments");
        return;
    }
    RefDynamicArrayOfRValue* dest = Arg_GetArray(args, 0, true);
    RefDynamicArrayOfRValue* src = Arg_GetArray(args, 2, false);
    if (dest == nullptr || src == nullptr)
        return;
    const WalkRange walk = Walk_Normalise(src->Length(), Arg_GetReal(args, 3), Arg_GetReal(args, 4));
    const int32_t destLength = dest->Length();
    // An offset below 0 counts from the end and is held at the start: with 5 elements, -2 gives 3
    // and -9 gives 0. An offset past the end stays as it is, and the store grows the array.
    int64_t t = std::max<int64_t>(Arg_GetInt32(args, 1), -int64_t{destLength});
    t += t < 0 ? destLength : 0;
    // Backwards, so that a copy to a higher index within one array is correct.
    for (int32_t k = walk.count - 1; k >= 0; --k)
    {
        const int32_t from = walk.At(k);
        if (from < 0 || from >= src->Length() || t + k > INT32_MAX - 1)
            continue;
        Array_Store(dest, static_cast<int32_t>(t + k), src->ElementAt(from), self);
    }
}

LIBRARY_BUILTIN(F_ArrayResize)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    int32_t n = 0;
    if (array != nullptr && ArgLength("array_resize", args, 1, n))
        Array_Resize(array, n);
}

LIBRARY_BUILTIN(F_ArrayPush)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    if (array == nullptr || argc < 2)
        return;
    // The old length is where the argc - 1 new values begin. With length 3 and two values, argc is
    // 3, the last index becomes 4 and the values go to 3 and 4.
    const int32_t first = array->Length();
    array->GrowTo(first + argc - 2);
    for (int i = 1; i < argc; ++i)
        Array_Store(array, first + i - 1, &args[i], self);
}

LIBRARY_BUILTIN(F_ArrayPop)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    if (array == nullptr || array->Length() == 0)
        return;
    // The value moves into result with its reference, so the resize only drops an undefined slot.
    Array_TakeElement(array, array->Length() - 1, result);
    Array_Resize(array, array->Length() - 1);
}

LIBRARY_BUILTIN(F_ArrayShift)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    if (array == nullptr || array->Length() == 0)
        return;
    Array_TakeElement(array, 0, result);
    // Slot 0 is undefined by now, so the removal does not release the value just handed to result.
    Array_RemoveRange(array, 0, 1);
}

LIBRARY_BUILTIN(F_ArrayInsert)
{
    if (argc < 3)
    {
        ReportError("array_delete :: takes at least 3 arguments.");
        return;
    }
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    if (array == nullptr)
        return;
    const int32_t length = array->Length();
    const int32_t m = argc - 2;
    int64_t index = std::max<int64_t>(Arg_GetInt32(args, 1), -int64_t{length});
    index += index < 0 ? length : 0;
    if (index + m > INT32_MAX)
        return;
    const auto at = static_cast<int32_t>(index);
    // Covers an insert inside the array and one past its end. Two values at 1 in 5 elements give
    // length 7; two values at 5 in 3 elements also give 7, with slots 3 and 4 left as the number
    // 0.
    array->GrowTo(std::max(length, at) + m - 1);
    if (at < length)
    {
        std::memmove(static_cast<void*>(array->ElementAt(at + m)), array->ElementAt(at),
                     sizeof(RValue) * static_cast<size_t>(length - at));
        // The gap still holds the bits of values that now live m slots higher. Without the clear,
        // storing over them would release values the higher slots own.
        std::memset(static_cast<void*>(array->ElementAt(at)), 0, sizeof(RValue) * static_cast<size_t>(m));
    }
    for (int32_t i = 0; i < m; ++i)
        Array_Store(array, at + i, &args[2 + i], self);
}

LIBRARY_BUILTIN(F_ArrayDelete)
{
    if (argc < 3)
    {
        ReportError("array_delete :: takes 3 arguments.");
        return;
    }
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    if (array == nullptr)
        return;
    const int32_t length = array->Length();
    const int32_t f = Walk_Normalise(length, Arg_GetReal(args, 1), 0.0).start;
    const int64_t count = Arg_GetInt32(args, 2);
    // k is how many elements go and h the lowest index among them. With 5 elements and f = 3, a
    // count of 9 is cut to k = 2. A negative count deletes downwards from f and includes it: -2
    // gives k = 2 and h = 2, so elements 2 and 3 go.
    int64_t k = 0;
    int64_t h = f;
    if (count >= 0)
        k = std::min<int64_t>(count, length - f);
    else
    {
        k = std::min<int64_t>(-count, f + 1);
        h = f - k + 1;
    }
    if (h + k > length)
        k = length - h;
    Array_RemoveRange(array, static_cast<int32_t>(h), static_cast<int32_t>(k));
}

LIBRARY_BUILTIN(F_ArrayFirst)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
    if (array != nullptr && array->Length() > 0)
        RValue_Assign(&result, array->ElementAt(0));
}

LIBRARY_BUILTIN(F_ArrayLast)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
    if (array != nullptr && array->Length() > 0)
        RValue_Assign(&result, array->ElementAt(array->Length() - 1));
}

LIBRARY_BUILTIN(F_ArrayEquals)
{
    if (argc != 2)
    {
        ReportError("array_equals :: takes 2 arguments");
        return;
    }
    RefDynamicArrayOfRValue* a = Arg_GetArray(args, 0, false);
    RefDynamicArrayOfRValue* b = Arg_GetArray(args, 1, false);
    // An argument that yields no array makes the answer false.
    RValue_FromBool(&result, a != nullptr && b != nullptr && ArraysEqual(a, b));
}
