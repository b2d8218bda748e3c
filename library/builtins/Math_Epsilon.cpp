/*
 * Reads and replaces Math_Epsilon, which keeps its old value when the setter's argument fails the
 * range test, as NaN does.
 */
#include "library/builtins/Math_Epsilon.h"

#include "runtime/code/ValueCompare.h"

namespace
{
constexpr double kSmallestEpsilon = 1e-11;
} // namespace

void F_MathGetEpsilon(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, Math_Epsilon);
}

void F_MathSetEpsilon(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double x = Arg_GetReal(args, 0);
    if (x >= 0.0 && x < 1.0)
        Math_Epsilon = x == 0.0 ? kSmallestEpsilon : x;
}
