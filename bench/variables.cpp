// Cost of variable access by id as translated code and the interpreter make
// it: a per-instance builtin routed to its getter, a game variable read from
// an instance's member cells, a write of each, and a name resolution.
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/objects/CInstance.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{
// The world each benchmark builds before its timed loop: one instance carrying 32 game variables,
// with their ids in order of creation.
struct InstanceWithMembers
{
    // The instance is constructed before this body runs, so before the variable tables are set up;
    // the members can only be written after that.
    InstanceWithMembers() : instance(0, 0, 100000, 0, false)
    {
        Variable_BuiltIn_Init();
        Code_Variable_Init(0, 0, 0);
        RValue value = {};
        for (int32_t i = 0; i < 32; ++i)
        {
            const std::string name = "bench_var_" + std::to_string(i);
            ids.push_back(Code_Variable_FindAlloc_Slot_From_Name(nullptr, name.c_str()));
            // Variable i holds the number i, so bench_var_17 reads as 17. The one value is
            // refilled for each write.
            RValue_FromReal(&value, i);
            Variable_SetValue_Object(&instance, ids.back(), ARRAY_INDEX_WHOLE_VALUE, &value);
        }
    }
    // Runs before the members are destroyed, so the builtin table goes first and the instance
    // after it.
    ~InstanceWithMembers() { Variable_BuiltIn_Free(); }

    CInstance instance;
    std::vector<int32_t> ids;
};

void BM_ReadBuiltinOfInstance(benchmark::State& state)
{
    InstanceWithMembers world;
    // Resolved once outside the loop, so that only the access by id is timed.
    const int32_t x = Variable_BuiltIn_Find("x");
    RValue out = {};
    for (auto _ : state)
    {
        Variable_GetValue_Object(&world.instance, x, ARRAY_INDEX_WHOLE_VALUE, &out, false, false);
        benchmark::DoNotOptimize(out.real);
    }
}
BENCHMARK(BM_ReadBuiltinOfInstance);

void BM_ReadGameVariableOfInstance(benchmark::State& state)
{
    InstanceWithMembers world;
    RValue out = {};
    size_t next = 0;
    for (auto _ : state)
    {
        Variable_GetValue_Object(&world.instance, world.ids[next], ARRAY_INDEX_WHOLE_VALUE, &out, false, false);
        benchmark::DoNotOptimize(out.real);
        // Steps through all the ids in turn, so successive reads hit different variables; after
        // index 31 it returns to 0.
        next = next + 1 == world.ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_ReadGameVariableOfInstance);

void BM_WriteBuiltinAndGameVariable(benchmark::State& state)
{
    InstanceWithMembers world;
    const int32_t x = Variable_BuiltIn_Find("x");
    RValue value = {};
    RValue_FromReal(&value, 3.0);
    for (auto _ : state)
    {
        // One iteration makes both writes, so the reported time is their sum and not the cost of
        // either one.
        Variable_SetValue_Object(&world.instance, x, ARRAY_INDEX_WHOLE_VALUE, &value);
        Variable_SetValue_Object(&world.instance, world.ids[0], ARRAY_INDEX_WHOLE_VALUE, &value);
    }
}
BENCHMARK(BM_WriteBuiltinAndGameVariable);

void BM_ResolveName(benchmark::State& state)
{
    InstanceWithMembers world;
    for (auto _ : state)
    {
        // The constructor already allocated this name, so the call finds an existing slot. An
        // iteration covers two resolutions, this one and the next.
        benchmark::DoNotOptimize(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "bench_var_17"));
        benchmark::DoNotOptimize(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "image_index"));
    }
}
BENCHMARK(BM_ResolveName);
} // namespace
