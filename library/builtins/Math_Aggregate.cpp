#include "library/builtins/Math_Aggregate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The index of the extreme value, scanning left to right and moving only on
// a strictly better value, so the first of equal values wins.
template <bool Greatest, typename Real>
int PickExtreme(int n, Real real)
{
    int best = 0;
    double bestValue = real(0);
    for (int i = 1; i < n; ++i)
    {
        const double value = real(i);
        if (Greatest ? value > bestValue : value < bestValue)
        {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

template <bool Greatest>
void Extreme(RValue& result, int argc, RValue* args)
{
    if (argc <= 0)
    {
        RValue_FromReal(&result, 0.0);
        return;
    }
    const int best = PickExtreme<Greatest>(argc, [args](int i) { return Arg_GetReal(args, i); });
    RValue_Assign(&result, &args[best]);
}

template <bool Greatest>
RValue& ExtremeOf(RValue& result, int n, RValue* const* values)
{
    if (n <= 0)
    {
        RValue_FromReal(&result, 0.0);
        return result;
    }
    const int best = PickExtreme<Greatest>(n, [values](int i) { return Arg_GetReal(values[i], 0); });
    RValue_Assign(&result, values[best]);
    return result;
}

// Ascending, with every NaN after every number: a strict weak order, so the
// sort stays inside the range whatever the values are.
bool AscendingNaNLast(double a, double b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}
} // namespace

void F_Max(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    Extreme<true>(result, argc, args);
}

void F_Min(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    Extreme<false>(result, argc, args);
}

RValue& Math_Max(RValue& result, int n, RValue* const* values)
{
    return ExtremeOf<true>(result, n, values);
}

RValue& Math_Min(RValue& result, int n, RValue* const* values)
{
    return ExtremeOf<false>(result, n, values);
}

void F_Mean(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc <= 0)
    {
        RValue_FromReal(&result, 0.0);
        return;
    }
    double sum = 0.0;
    for (int i = 0; i < argc; ++i)
        sum += Arg_GetReal(args, i);
    RValue_FromReal(&result, sum / argc);
}

void F_Median(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc <= 0)
    {
        RValue_FromReal(&result, 0.0);
        return;
    }
    std::vector<double> values(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        values[static_cast<size_t>(i)] = Arg_GetReal(args, i);
    // For an even count the upper of the two middle values.
    const auto middle = values.begin() + argc / 2;
    std::nth_element(values.begin(), middle, values.end(), AscendingNaNLast);
    RValue_FromReal(&result, *middle);
}
