// Appending to an empty array through the interpreter: a[i] = i for i from
// 0 to n - 1, a write one past the end each time, at n = 1e4, 1e5 and 1e6
// in alternating rounds. Appends take linear time when the CPU time per
// append stays the same at every n: the ratio is the largest time per
// append over the smallest.
#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/gc/GC_Collector.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 3;

// n in argument 0; returns a[n - 1].
const char* const kAppend = R"(
    push.v $argument0$ #-15
    pop.v.v $n$ #-7
    push.d 0
    pop.v.d $i$ #-7
loop:
    push.l.v $i$
    push.l.v $n$
    set.v.v lt
    bf done
    push.l.v $i$
    push.l.v $i$
    conv.v.i
    pop.v.v $a$[] #-7
    push.l.v $i$
    push.i.i 1
    add.i.v
    pop.v.v $i$ #-7
    b loop
done:
    push.l.v $n$
    push.i.i 1
    sub.i.v
    conv.v.i
    push.v $a$[] #-7
    ret.v
)";

double ThreadCpuNanos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// CPU nanoseconds per append for n appends; negative when the last
// element is wrong.
double NanosPerAppend(CCode* code, int32_t n)
{
    RValue argument{};
    argument.real = n;
    argument.kind = VALUE_REAL;
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    const double start = ThreadCpuNanos();
    VMExec(code, nullptr, nullptr, &out, nullptr, 1, &argument);
    const double nanos = ThreadCpuNanos() - start;
    const bool right = RValue_GetKind(&out) == VALUE_REAL && out.real == n - 1;
    RValue_Destroy(&out);
    GC_CollectAll();
    return right ? nanos / n : -1;
}

// Appends at 1e4, 1e5, ... up to the largest n given.
void BM_ArrayAppend(benchmark::State& state)
{
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    BytecodeNames names;
    names.variableId = [](std::string_view name) {
        return Code_Variable_FindAlloc_Slot_From_Name(nullptr, std::string(name).c_str());
    };
    const AssembledCode assembled = Bytecode_Assemble(kAppend, names);
    if (!assembled.error.empty())
    {
        state.SkipWithError(assembled.error.c_str());
        return;
    }
    const auto code = Bytecode_NewCode(assembled.bytes, "append", 1);
    std::vector<int32_t> sizes;
    for (int32_t n = 10000; n <= state.range(0); n *= 10)
        sizes.push_back(n);
    std::vector<std::vector<double>> times(sizes.size());
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round)
            for (size_t s = 0; s < sizes.size(); ++s)
                times[s].push_back(NanosPerAppend(code.get(), sizes[s]));
    double lowest = 1e300;
    double highest = 0;
    for (size_t s = 0; s < sizes.size(); ++s)
    {
        std::sort(times[s].begin(), times[s].end());
        const double median = times[s][times[s].size() / 2];
        if (times[s].front() < 0)
            state.SkipWithError("wrong last element");
        state.counters["append_ns_" + std::to_string(sizes[s])] = median;
        lowest = std::min(lowest, median);
        highest = std::max(highest, median);
    }
    state.counters["ratio"] = highest / lowest;
}

} // namespace

BENCHMARK(BM_ArrayAppend)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
