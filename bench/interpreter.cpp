// The interpreter's speed on a small numeric loop over locals:
// s = s + i * 0.5; if (s > i) c += 1, for ten million values of i, against
// the same loop as plain C++.
#include "PairedTiming.h"

#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/VM_Interpreter.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"

#include <string>

namespace {

// Must equal the limit written as a literal in kLoop, or the two sides would run different numbers
// of turns.
constexpr int kIterations = 10000000;

// After turn i, s is i * (i + 1) / 4, which exceeds i only from i = 4 on (s = 5); at i = 3 it is
// exactly 3. So c ends at 9999996, and that is the value returned.
const char* const kLoop = R"(
    push.d 0
    pop.v.d $s$ #-7
    push.d 0
    pop.v.d $c$ #-7
    push.d 0
    pop.v.d $i$ #-7
loop:
    push.v $i$ #-7
    push.d 10000000
    set.d.v lt
    bf done
    push.v $s$ #-7
    push.v $i$ #-7
    push.d 0.5
    mul.d.v
    add.v.v
    pop.v.v $s$ #-7
    push.v $s$ #-7
    push.v $i$ #-7
    set.v.v gt
    bf next
    push.v $c$ #-7
    push.d 1
    add.d.v
    pop.v.v $c$ #-7
next:
    push.v $i$ #-7
    push.d 1
    add.d.v
    pop.v.v $i$ #-7
    b loop
done:
    push.v $c$ #-7
    ret.v
)";

void BM_InterpreterLoop(benchmark::State& state)
{
    Code_Variable_Init(0, 0, 0);
    BytecodeNames names;
    // The assembler asks this callback for the slots of $s$, $c$ and $i$, so the variable table is
    // initialised before it.
    names.variableId = [](std::string_view name) {
        return Code_Variable_FindAlloc_Slot_From_Name(nullptr, std::string(name).c_str());
    };
    const AssembledCode assembled = Bytecode_Assemble(kLoop, names);
    if (!assembled.error.empty())
    {
        state.SkipWithError(assembled.error.c_str());
        return;
    }
    auto code = Bytecode_NewCode(assembled.bytes, "loop", 0);
    PairedTiming timing;
    double bytecodeCount = 0;
    volatile double nativeCount = 0;
    for (auto _ : state)
    {
        timing.Baseline([&] {
            double s = 0;
            double c = 0;
            for (int i = 0; i < kIterations; ++i)
            {
                // Makes the compiler produce s on each turn, so it cannot fold or vectorise the
                // loop.
                benchmark::DoNotOptimize(s);
                s = s + i * 0.5;
                if (s > i)
                    c += 1;
            }
            nativeCount = c;
        });
        timing.Subject([&] {
            RValue result{};
            result.kind = VALUE_UNDEFINED;
            VMExec(code.get(), nullptr, nullptr, &result, nullptr, 0, nullptr);
            // The loop leaves c as a double, so the result is read from real.
            bytecodeCount = result.real;
        });
    }
    benchmark::DoNotOptimize(bytecodeCount);
    timing.Report(state, "cpp", "bytecode", kIterations);
}

} // namespace

// Fixed at three passes, since each already runs twenty million turns across the two sides.
BENCHMARK(BM_InterpreterLoop)->Iterations(3)->Unit(benchmark::kMillisecond);
