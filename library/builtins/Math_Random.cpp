/*
 * Turns the 32-bit draws of Random_Next into reals, bounded integers and choices, and guards the
 * shared seed. A real result takes one draw, an integer result two, and a choice one, or none when
 * there is nothing to pick. The builtins and the direct Math_ forms use the same generator state,
 * so a call of either kind moves the sequence on for the other. Adding, dropping or swapping a
 * draw changes the later numbers of a seeded run.
 */
#include "library/builtins/Math_Random.h"

#include "base/console/ReportError.h"
#include "base/support/Random.h"
#include "base/time/Timing.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/rollback/Rollback_SessionState.h"

namespace
{
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;
constexpr uint64_t kLow63Bits = 0x7FFFFFFFFFFFFFFFull;

double DrawUnit()
{
    return Random_Next() * kTwoToMinus32;
}

uint64_t Magnitude(int64_t n)
{
    // Negating as unsigned keeps the lowest int64 valid: its magnitude, 2^63, does not fit the
    // signed type.
    return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

// A 63-bit draw reduced modulo span (kept whole for span 0) and given the
// sign. Spans are unsigned so that the ends of the int64 range have one.
int64_t DrawSpan(uint64_t span, bool negative)
{
    // Drawn in separate statements because the operands of | have no fixed evaluation order.
    const uint64_t low = Random_Next();
    const uint64_t high = Random_Next();
    uint64_t v = ((high << 32) | low) & kLow63Bits;
    if (span != 0)
        v %= span;
    return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

// A whole number from 0 to n or from n to 0, ends included.
int64_t IRandom(int64_t n)
{
    // The extra 1 includes n itself: 5 gives span 6 and 0..5, -3 gives span 4 and -3..0.
    return DrawSpan(Magnitude(n) + 1, n < 0);
}

// A whole number from the smaller to the larger, ends included.
int64_t IRandomRange(int64_t a, int64_t b)
{
    const int64_t lo = a < b ? a : b;
    const int64_t hi = a < b ? b : a;
    // For the full int64 range the span wraps to 0, which DrawSpan takes as no reduction. For 3
    // and -2: lo = -2, span 6, results -2..3.
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + static_cast<uint64_t>(DrawSpan(span, false)));
}

double RandomRange(double a, double b)
{
    const double r = DrawUnit();
    // The bounds may come in either order: a draw of 0.5 gives 3.5 both for 2, 5 and for 5, 2.
    return b > a ? r * (b - a) + a : r * (a - b) + b;
}

int32_t ChooseIndex(int n)
{
    // n must be positive, which both callers check first; a draw of 7 among 3 picks index 1.
    const auto k = static_cast<int32_t>(Random_Next() % static_cast<uint32_t>(n));
    return k < n ? k : n - 1;
}

// Reseeding is refused while a rollback session keeps the peers in step.
bool SeedLocked()
{
    if (!g_RollbackSessionState.seedLocked)
        return false;
    ReportError("The random number seed is set to be read-only");
    return true;
}

// The clock since start plus its raw start reading, folded to 32 bits.
uint32_t ClockSeed()
{
    const int64_t t = Timing_GetTime() + Timing_GetStartReading();
    const uint64_t folded = (static_cast<uint64_t>(t >> 32) + static_cast<uint64_t>(t)) ^
                            (static_cast<uint64_t>(t >> 16) & 0xFFFF) ^ (static_cast<uint64_t>(t) << 16);
    return static_cast<uint32_t>(folded);
}
} // namespace

int64_t Random_Int64(int64_t n)
{
    // Unlike IRandom, no 1 is added, so n itself is left out: 6 gives 0..5.
    return DrawSpan(Magnitude(n), n < 0);
}

void F_Random(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, Math_Random(Arg_GetReal(args, 0)));
}

void F_RandomRange(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double a = Arg_GetReal(args, 0);
    const double b = Arg_GetReal(args, 1);
    RValue_FromReal(&result, RandomRange(a, b));
}

void F_IRandom(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, static_cast<double>(IRandom(Arg_GetInt64(args, 0))));
}

void F_IRandomRange(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int64_t a = Arg_GetInt64(args, 0);
    const int64_t b = Arg_GetInt64(args, 1);
    RValue_FromReal(&result, static_cast<double>(IRandomRange(a, b)));
}

void F_Choose(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc <= 0)
        RValue_FromReal(&result, 0.0);
    else
        RValue_Assign(&result, &args[ChooseIndex(argc)]);
}

void F_RandomSetSeed(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const uint32_t seed = Arg_GetUInt32(args, 0);
    // When the seed is locked, this function leaves result unwritten.
    if (SeedLocked())
        return;
    Random_SetSeed(seed);
    RValue_FromReal(&result, 0.0);
}

void F_RandomGetSeed(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RandomState state{};
    Random_GetState(&state);
    RValue_FromReal(&result, static_cast<double>(state.seed));
}

void F_Randomise(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    if (SeedLocked())
        return;
    RValue_FromReal(&result, static_cast<double>(Random_SetSeed(ClockSeed())));
}

double Math_Random(double x)
{
    return DrawUnit() * x;
}

double Math_RandomRange(double a, double b)
{
    return RandomRange(a, b);
}

double Math_IRandom(int64_t n)
{
    // Formed in double precision and truncated back, saturating at the ends.
    const double widened = n >= 0 ? static_cast<double>(n) + 1.0 : static_cast<double>(n) - 1.0;
    // The upper literal rounds to 2^63, which the cast could not hold, so the tests come first.
    // For n = 5, widened is 6 and the result lies in 0..5.
    const int64_t k = widened >= 9223372036854775807.0  ? INT64_MAX
                      : widened <= -9223372036854775808.0 ? INT64_MIN
                                                          : static_cast<int64_t>(widened);
    return static_cast<double>(Random_Int64(k));
}

RValue& Math_Choose(RValue& result, int n, RValue* const* values)
{
    if (n <= 0)
        RValue_FromReal(&result, 0.0);
    else
        RValue_Assign(&result, values[ChooseIndex(n)]);
    return result;
}
