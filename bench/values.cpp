// Per-operation cost of the value primitives that game code runs most:
// copy, assign, add and compare, for numbers and for strings.
#include "runtime/Code/RValue.h"
#include "runtime/Code/ValueCompare.h"
#include "runtime/Code/ValueOperators.h"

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

template <void (*Make)(Operands&)>
void BM_Copy(benchmark::State& state)
{
    Operands o;
    Make(o);
    for (auto _ : state)
    {
        RValue copy;
        RValue_CopyConstruct(&copy, &o.left);
        benchmark::DoNotOptimize(copy);
        RValue_Destroy(&copy);
    }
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

BENCHMARK(BM_Copy<MakeNumbers>)->Name("Copy/number");
BENCHMARK(BM_Copy<MakeStrings>)->Name("Copy/string");
BENCHMARK(BM_Assign<MakeNumbers>)->Name("Assign/number");
BENCHMARK(BM_Assign<MakeStrings>)->Name("Assign/string");
BENCHMARK(BM_Add<MakeNumbers>)->Name("Add/number");
BENCHMARK(BM_Add<MakeStrings>)->Name("Add/string");
BENCHMARK(BM_AddAssignNumber)->Name("AddAssign/number");
BENCHMARK(BM_Compare<MakeNumbers>)->Name("Compare/number");
BENCHMARK(BM_Compare<MakeStrings>)->Name("Compare/string");
} // namespace
