/*
 * Sorts, reverses and shuffles array elements. F_ArraySort arranges a list of positions and
 * touches the elements only after the last comparison; the other builtins work on the range that
 * ReadRange gives them. Reordering in place swaps or moves raw values, which keeps the reference
 * counts right because each value still ends up in exactly one slot.
 */
#include "library/builtins/Array_Order.h"

#include "base/support/Random.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/Array_Callback.h"
#include "library/builtins/Walk_Range.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ValueConversion.h"

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace
{
// A merge sort of positions: it stays within its bounds whatever the
// comparator answers (script comparators need not be consistent), and an
// error thrown by a comparator leaves the array as it was.
void SortPositions(std::vector<int32_t>& order, const std::function<bool(int32_t, int32_t)>& less)
{
    std::vector<int32_t> scratch(order.size());
    // Each pass merges neighbouring sorted runs from order into scratch and then swaps the two, so
    // order holds the latest pass. Five elements take passes of width 1, 2 and 4.
    for (size_t width = 1; width < order.size(); width *= 2)
    {
        for (size_t low = 0; low < order.size(); low += 2 * width)
        {
            // Both bounds are cut to the size: with 5 elements and width 2, the run at low = 4 has
            // mid and high at 5, so its single element is just copied.
            const size_t mid = std::min(low + width, order.size());
            const size_t high = std::min(low + 2 * width, order.size());
            size_t a = low, b = mid, out = low;
            // The right run goes first only when strictly less, so equal elements keep their
            // order.
            while (a < mid && b < high)
                scratch[out++] = less(order[b], order[a]) ? order[b++] : order[a++];
            while (a < mid)
                scratch[out++] = order[a++];
            while (b < high)
                scratch[out++] = order[b++];
        }
        order.swap(scratch);
    }
}

// Rearranges the elements as the order lists them, moving the values
// without touching their reference counts.
void ApplyOrder(RefDynamicArrayOfRValue* array, const std::vector<int32_t>& order)
{
    // The order must list each position exactly once; a repeated one would put one reference into
    // two slots and lose another value. The order 2, 0, 1 turns a, b, c into c, a, b.
    std::vector<RValue> moved(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        moved[i] = *array->ElementAt(order[i]);
    std::memcpy(static_cast<void*>(array->ElementAt(0)), moved.data(), sizeof(RValue) * moved.size());
}

void Shuffle(RefDynamicArrayOfRValue* array, int32_t low, int32_t n)
{
    // Makes eight random swaps per element, counted in 64 bits because 8 * n leaves the int32
    // range from 268435456 elements on.
    for (int64_t s = 0; s < int64_t{8} * n; ++s)
    {
        const int i = Random_Int(n);
        const int j = Random_Int(n);
        std::swap(*array->ElementAt(low + i), *array->ElementAt(low + j));
    }
}

bool ReadRange(RValue* args, int argc, bool refuseImmutable, RefDynamicArrayOfRValue** array, WalkRange* walk)
{
    *array = Arg_GetArray(args, 0, refuseImmutable);
    if (*array == nullptr)
        return false;
    *walk = Walk_FromArgs((*array)->Length(), args, argc, 1);
    return true;
}
} // namespace

LIBRARY_BUILTIN(F_ArraySort)
{
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
    if (array == nullptr)
        return;
    const int32_t length = array->Length();
    std::vector<int32_t> order(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        order[static_cast<size_t>(i)] = i;
    // A comparator may change the array; positions it removed compare equal.
    const auto element = [array](int32_t i) { return i < array->Length() ? array->ElementAt(i) : nullptr; };
    // A bool selects the built-in comparison, ascending when true; any other value has to be a
    // callback.
    if (RValue_GetKind(&args[1]) == VALUE_BOOL)
    {
        const bool ascending = RValue_ToBool(&args[1]);
        SortPositions(order,
                      [&](int32_t a, int32_t b)
                      {
                          int c = CompareRValues(array->ElementAt(a), array->ElementAt(b), Math_Epsilon, false);
                          // Values that cannot be compared count as equal, so neither is moved
                          // ahead of the other.
                          c = c == RVALUE_NOT_COMPARABLE ? 0 : c;
                          // Turning the test round, rather than the finished order, keeps equal
                          // elements in their original order when descending too.
                          return ascending ? c < 0 : c > 0;
                      });
    }
    else
    {
        const RValue* fn = Arg_GetMethod(args, 1, self, other);
        if (fn == nullptr)
            return;
        ScopedValue out;
        SortPositions(order,
                      [&](int32_t a, int32_t b)
                      {
                          const RValue* ea = element(a);
                          const RValue* eb = element(b);
                          if (ea == nullptr || eb == nullptr)
                              return false;
                          CallbackArgs call{ea, eb};
                          Callback_Call(self, other, fn, &out.value, call);
                          // Only a negative answer puts a before b; 0 and positive answers do not.
                          return RValue_ToInt32(&out.value) < 0;
                      });
    }
    // After a change of length the positions no longer match the array, so it stays as the
    // comparator left it.
    if (array->Length() == length)
        ApplyOrder(array, order);
}

LIBRARY_BUILTIN(F_ArrayReverse)
{
    RefDynamicArrayOfRValue* reversed = Array_NewResult(result);
    RefDynamicArrayOfRValue* array = nullptr;
    WalkRange walk{};
    if (!ReadRange(args, argc, false, &array, &walk) || walk.count == 0)
        return;
    reversed->GrowTo(walk.count - 1);
    // For three elements, step 0 goes to slot 2, step 1 to slot 1 and step 2 to slot 0.
    for (int32_t k = 0; k < walk.count; ++k)
        RValue_Assign(reversed->ElementAt(walk.count - 1 - k), array->ElementAt(walk.At(k)));
}

LIBRARY_BUILTIN(F_ArrayReverseExt)
{
    RefDynamicArrayOfRValue* array = nullptr;
    WalkRange walk{};
    if (!ReadRange(args, argc, true, &array, &walk))
        return;
    // Half the steps are enough, and a full walk would swap everything back. Of 5 elements, steps
    // 0 and 4 trade places, then 1 and 3, and the middle one stays.
    for (int32_t k = 0; k < walk.count / 2; ++k)
        std::swap(*array->ElementAt(walk.At(k)), *array->ElementAt(walk.At(walk.count - 1 - k)));
    RValue_FromInt(&result, walk.count);
}

LIBRARY_BUILTIN(F_ArrayShuffle)
{
    RefDynamicArrayOfRValue* shuffled = Array_NewResult(result);
    RefDynamicArrayOfRValue* array = nullptr;
    WalkRange walk{};
    if (!ReadRange(args, argc, false, &array, &walk) || walk.count == 0)
        return;
    shuffled->GrowTo(walk.count - 1);
    // Copies upwards from the lowest position, since the walk's own order is lost in the shuffle
    // anyway. The source array is left unchanged.
    for (int32_t k = 0; k < walk.count; ++k)
        RValue_Assign(shuffled->ElementAt(k), array->ElementAt(walk.Low() + k));
    Shuffle(shuffled, 0, walk.count);
}

LIBRARY_BUILTIN(F_ArrayShuffleExt)
{
    RefDynamicArrayOfRValue* array = nullptr;
    WalkRange walk{};
    if (ReadRange(args, argc, true, &array, &walk) && walk.count > 0)
        Shuffle(array, walk.Low(), walk.count);
}
