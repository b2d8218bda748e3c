// Cost of the object and array paths that game code runs most: member
// lookup by id on objects of growing size, and array element reads and
// writes through the checked accessors.
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{
void BM_MemberLookupById(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    ZqObjectBase object(0, VALUE_UNSET);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string name = "bench_member_" + std::to_string(i);
        object.SetMemberInt(name.c_str(), i, 7);
        ids.push_back(Code_Variable_Find_Slot_From_Name(name.c_str()));
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object.FindMemberById(ids[next]));
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_MemberLookupById)->Arg(8)->Arg(64)->Arg(512);

// An array value of n numbers, released with the benchmark.
struct ArrayValue
{
    explicit ArrayValue(int32_t n)
    {
        value.flags = 0;
        RValue_InitUnset(&value);
        RValue element = {};
        for (int32_t i = n - 1; i >= 0; --i)
        {
            RValue_FromReal(&element, i);
            RValue_ArraySetValue(&value, &element, nullptr, i);
        }
    }
    ~ArrayValue()
    {
        RefDynamicArrayOfRValue* array = value.pArray;
        RValue_Destroy(&value);
        delete array;
    }
    RValue value;
};

void BM_ArrayElementRead(benchmark::State& state)
{
    ArrayValue a(256);
    int32_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(RValue_ArrayElementRead(&a.value, i));
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_ArrayElementRead);

void BM_ArrayElementWrite(benchmark::State& state)
{
    ArrayValue a(256);
    RValue element = {};
    RValue_FromReal(&element, 3.0);
    int32_t i = 0;
    for (auto _ : state)
    {
        RValue_ArraySetValue(&a.value, &element, nullptr, i);
        i = (i + 1) & 255;
    }
    benchmark::DoNotOptimize(a.value.pArray->ElementAt(0));
}
BENCHMARK(BM_ArrayElementWrite);
} // namespace
