// Per-operation cost of the value primitives that game code runs most:
// copy, assign, add and compare, for numbers and for strings; and a small
// number loop through the value functions against the same loop in doubles.
#include "bench/PairedTiming.h"
#include "runtime/code/RValue.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ValueOperators.h"

#include <benchmark/benchmark.h>

namespace
{
// A pair of operands of one kind, released when the benchmark ends.
struct Operands
{
    RValue left;
    RValue right;

    ~Operands()
    {
        RValue_Destroy(&left);
        RValue_Destroy(&right);
    }
};

void MakeNumbers(Operands& o)
{
    o.left.flags = o.right.flags = 0;
    RValue_FromReal(&o.left, 0.1 + 0.2);
    RValue_FromReal(&o.right, 0.3);
}

void MakeStrings(Operands& o)
{
    o.left.flags = o.right.flags = 0;
    RValue_InitString(&o.left, "o_enemy_boss_a");
    RValue_InitString(&o.right, "o_enemy_boss_b");
}

// Copying a string value against copying a number value (ratio).
void BM_Copy(benchmark::State& state)
{
    constexpr int kCopies = 256;
    Operands numbers;
    MakeNumbers(numbers);
    Operands strings;
    MakeStrings(strings);
    PairedTiming timing;
    const auto copies = [](const RValue* source) {
        for (int n = 0; n < kCopies; ++n)
        {
            RValue copy;
            RValue_CopyConstruct(&copy, source);
            benchmark::DoNotOptimize(copy);
            RValue_Destroy(&copy);
        }
    };
    for (auto _ : state)
    {
        timing.Baseline([&] { copies(&numbers.left); });
        timing.Subject([&] { copies(&strings.left); });
    }
    timing.Report(state, "number", "string", kCopies);
}

template <void (*Make)(Operands&)>
void BM_Assign(benchmark::State& state)
{
    Operands o;
    Make(o);
    for (auto _ : state)
    {
        RValue_Assign(&o.left, &o.right);
        benchmark::DoNotOptimize(o.left);
    }
}

template <void (*Make)(Operands&)>
void BM_Add(benchmark::State& state)
{
    Operands o;
    Make(o);
    for (auto _ : state)
    {
        RValue sum;
        RValue_Add(&sum, &o.left, &o.right);
        benchmark::DoNotOptimize(sum);
        RValue_Destroy(&sum);
    }
}

template <void (*Make)(Operands&)>
void BM_Compare(benchmark::State& state)
{
    Operands o;
    Make(o);
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareRValues(&o.left, &o.right, Math_Epsilon, false));
}

void BM_AddAssignNumber(benchmark::State& state)
{
    Operands o;
    MakeNumbers(o);
    for (auto _ : state)
    {
        RValue_AddAssign(&o.left, &o.right);
        benchmark::DoNotOptimize(o.left);
    }
}

BENCHMARK(BM_Copy)->Name("Copy/string_vs_number");
// s = s + i * 0.5; if (s > i) c += 1, for i from 0 to kLoopSteps: first in
// doubles, then through the value functions as translated game code calls
// them, with a temporary for each intermediate result.
constexpr int kLoopSteps = 1000;

double PlainLoop()
{
    double s = 0.0;
    double c = 0.0;
    for (double i = 0.0; i <= kLoopSteps; ++i)
    {
        s = s + i * 0.5;
        if (s > i)
            c += 1;
    }
    return s + c;
}

// The loop on values s, c and i; half and limit hold 0.5 and kLoopSteps.
[[gnu::always_inline]] inline double LoopOnValues(RValue& s, RValue& c, RValue& i, RValue& half, RValue& limit)
{
    for (RValue_FromReal(&i, 0.0); RValue_LessEqual(&i, &limit); RValue_PreIncrement(&i))
    {
        RValue product;
        RValue_Mul(&product, &i, &half);
        RValue sum;
        RValue_Add(&sum, &s, &product);
        RValue_Assign(&s, &sum);
        RValue_Destroy(&sum);
        RValue_Destroy(&product);
        if (RValue_Greater(&s, &i))
            RValue_PreIncrement(&c);
    }
    return s.real + c.real;
}

void StartValues(RValue* values)
{
    RValue_FromReal(&values[0], 0.0);
    RValue_FromReal(&values[1], 0.0);
    RValue_FromReal(&values[3], 0.5);
    RValue_FromReal(&values[4], kLoopSteps);
}

// As translated game code runs it on its local values.
double ValueLoop()
{
    RValue v[5] = {};
    StartValues(v);
    return LoopOnValues(v[0], v[1], v[2], v[3], v[4]);
}

// The same loop on values the compiler cannot see into (as instance
// variables are): every operation tests the kinds it reads.
double OpaqueSlotLoop()
{
    RValue slots[5] = {};
    StartValues(slots);
    RValue* opaque = slots;
    benchmark::DoNotOptimize(opaque);
    return LoopOnValues(opaque[0], opaque[1], opaque[2], opaque[3], opaque[4]);
}

// The loop in doubles against the loop through values; the counters are
// doubles_ns, values_ns and their ratio.
template <double (*Loop)()> void BM_NumberLoop(benchmark::State& state)
{
    PairedTiming timing;
    for (auto _ : state)
    {
        timing.Baseline([] { benchmark::DoNotOptimize(PlainLoop()); });
        timing.Subject([] { benchmark::DoNotOptimize(Loop()); });
    }
    timing.Report(state, "doubles", "values", kLoopSteps + 1);
}

BENCHMARK(BM_NumberLoop<ValueLoop>)->Name("NumberLoop/values_vs_doubles");
BENCHMARK(BM_NumberLoop<OpaqueSlotLoop>)->Name("NumberLoop/slots_vs_doubles");
BENCHMARK(BM_Assign<MakeNumbers>)->Name("Assign/number");
BENCHMARK(BM_Assign<MakeStrings>)->Name("Assign/string");
BENCHMARK(BM_Add<MakeNumbers>)->Name("Add/number");
BENCHMARK(BM_Add<MakeStrings>)->Name("Add/string");
BENCHMARK(BM_AddAssignNumber)->Name("AddAssign/number");
BENCHMARK(BM_Compare<MakeNumbers>)->Name("Compare/number");
BENCHMARK(BM_Compare<MakeStrings>)->Name("Compare/string");
} // namespace
