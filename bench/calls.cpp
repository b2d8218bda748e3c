// The calling protocol of translated code: entry and exit of an empty
// script, and a builtin call by index with two arguments.
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/TranslatedFrame.h"
#include "runtime/code/TranslatedFunction.h"
#include "runtime/registry/Code_Function.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Kept out of line so that the benchmark measures a real call.
__attribute__((noinline)) RValue* tsl_Script_empty(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    // The frame is a local: its constructor is the entry being timed and its destructor, run on
    // return, the exit.
    TranslatedFrame frame("tsl_Script_empty", self);
    frame.SetLine(1);
    result->kind = VALUE_UNDEFINED;
    return result;
}

void BuiltinAdd(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, args[0].real + args[1].real);
}

void BM_EmptyScriptEntryAndExit(benchmark::State& state)
{
    // No object lives at this address. It serves only while entry and exit pass the pointer along
    // without reading through it.
    auto* self = reinterpret_cast<ZqObjectBase*>(0x1000);
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    // Called through the code table's pointer, as the runner calls scripts.
    TSLScriptFunction volatile script = tsl_Script_empty;
    // The pointer is volatile, so each pass reloads it and calls indirectly.
    for (auto _ : state) {
        benchmark::DoNotOptimize(script(self, self, &result, 0, nullptr));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyScriptEntryAndExit);

void BM_BuiltinCallByIndexTwoArguments(benchmark::State& state)
{
    BuiltinFunctionEntry entry{};
    std::strcpy(entry.name, "add");
    entry.function = BuiltinAdd;
    entry.argumentCount = 2;
    entry.trailing = -1;
    // The table is global and entry lives on this stack frame, so the old table and count are put
    // back before returning; otherwise the global would point at a dead local.
    BuiltinFunctionEntry* const savedTable = g_pBuiltinFunctions;
    const int32_t savedCount = g_BuiltinFunctionCount;
    g_pBuiltinFunctions = &entry;
    g_BuiltinFunctionCount = 1;

    RValue a{}, b{}, result{};
    RValue_FromReal(&a, 1.5);
    RValue_FromReal(&b, 2.5);
    result.kind = VALUE_UNDEFINED;
    // The caller passes pointers to separate values while BuiltinAdd indexes one contiguous array,
    // so the timed call includes gathering the arguments.
    RValue* args[] = {&a, &b};
    for (auto _ : state) {
        // Two arguments, then index 0, the only entry in the table.
        benchmark::DoNotOptimize(CallBuiltinByIndex(nullptr, nullptr, &result, 2, 0, args));
        benchmark::ClobberMemory();
    }
    g_pBuiltinFunctions = savedTable;
    g_BuiltinFunctionCount = savedCount;
}
BENCHMARK(BM_BuiltinCallByIndexTwoArguments);

} // namespace
