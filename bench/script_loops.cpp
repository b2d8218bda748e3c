// Five script loops written the same way as bytecode run by the interpreter
// and as Lua run by the lua5.4 program (Debian package lua5.4, installed by
// scripts/setup), in alternating rounds of one run: a numeric loop over
// locals, filling and summing a pre-sized array, a script call with two
// arguments, a struct field read and written, and string concatenation.
// Both sides time the loop alone in CPU time (Lua with os.clock, the
// interpreter with the thread's CPU clock); the ratio is the median time
// per iteration of the interpreter over Lua's.
#include "runtime/Code/CCode.h"
#include "runtime/Code/Code_Variable.h"
#include "runtime/Code/JS_RegisterBuiltins.h"
#include "runtime/Code/RefDynamicArrayOfRValue.h"
#include "runtime/Code/VM_Interpreter.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/GC/GC_Collector.h"
#include "runtime/Registry/Code_Function.h"
#include "runtime/Registry/Script_Main.h"
#include "runner/Variable/Variable_BuiltIn_Init.h"
#include "runtime/Registry/Variable_BuiltIn.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "tools/bytecode/BytecodeStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 9;

// Each loop: the Lua program's loop (the timed part after "-- loop"), the
// bytecode, and its iteration count. The bytecode reads locals as compiled
// code does ("push.l"), stores them with "pop.v.v" to instance -7 and takes
// constants from the instruction stream.
struct Loop
{
    const char* name;
    int iterations;
    const char* lua;
    const char* bytecode;
    // Lua's result less the interpreter's (Lua counts from 1).
    double luaExcess = 0;
};

// The loop condition and increment of i, shared by the bytecode loops.
#define LOOP_HEAD(label, exit, n)                                                                                      \
    label ":\n    push.l.v $i$\n    push.d " n "\n    set.d.v lt\n    bf " exit "\n"
#define LOOP_TAIL(label)                                                                                               \
    "    push.l.v $i$\n    push.i.i 1\n    add.i.v\n    pop.v.v $i$ #-7\n    b " label "\n"
#define ZERO(var) "    push.d 0\n    pop.v.d $" var "$ #-7\n"

const Loop kLoops[] = {
    {"numeric", 10000000,
     R"(local s, c, i = 0, 0, 0
-- loop
while i < n do
  s = s + i * 0.5
  if s > i then c = c + 1 end
  i = i + 1
end
result = c)",
     ZERO("s") ZERO("c") ZERO("i") LOOP_HEAD("loop", "done", "10000000")
     "    push.l.v $s$\n    push.l.v $i$\n    push.d 0.5\n    mul.d.v\n    add.v.v\n    pop.v.v $s$ #-7\n"
     "    push.l.v $s$\n    push.l.v $i$\n    set.v.v gt\n    bf next\n"
     "    push.l.v $c$\n    push.i.i 1\n    add.i.v\n    pop.v.v $c$ #-7\n"
     "next:\n" LOOP_TAIL("loop") "done:\n    push.l.v $c$\n    ret.v\n"},

    // Per element: one write and one read.
    {"array", 1000000,
     R"(local a = {}
for k = 1, n do a[k] = 0 end
local s, i = 0, 1
-- loop
while i <= n do
  a[i] = i
  i = i + 1
end
i = 1
while i <= n do
  s = s + a[i]
  i = i + 1
end
result = s)",
     "    push.v $argument0$ #-15\n    pop.v.v $a$ #-7\n" ZERO("i") LOOP_HEAD("fill", "sum0", "1000000")
     "    push.l.v $i$\n    push.l.v $i$\n    conv.v.i\n    pop.v.v $a$[] #-7\n" LOOP_TAIL("fill")
     "sum0:\n" ZERO("s") ZERO("i") LOOP_HEAD("sum", "done", "1000000")
     "    push.l.v $s$\n    push.l.v $i$\n    conv.v.i\n    push.v $a$[] #-7\n    add.v.v\n    pop.v.v $s$ #-7\n"
     LOOP_TAIL("sum") "done:\n    push.l.v $s$\n    ret.v\n", 1000000},

    {"call", 1000000,
     R"(local function f(a, b) return a + b end
local s, i = 0, 0
-- loop
while i < n do
  s = f(s, i)
  i = i + 1
end
result = s)",
     ZERO("s") ZERO("i") LOOP_HEAD("loop", "done", "1000000")
     "    push.l.v $i$\n    push.l.v $s$\n    call.i 100000 #2\n    pop.v.v $s$ #-7\n" LOOP_TAIL("loop")
     "done:\n    push.l.v $s$\n    ret.v\n"},

    {"struct", 10000000,
     R"(local o = {x = 0}
local i = 0
-- loop
while i < n do
  o.x = o.x + 1
  i = i + 1
end
result = o.x)",
     "    push.v $argument0$ #-15\n    pop.v.v $o$ #-7\n" ZERO("i") LOOP_HEAD("loop", "done", "10000000")
     "    push.l.v $o$\n    push.v $x$ #-9\n    push.i.i 1\n    add.i.v\n    push.l.v $o$\n    pop.v.v $x$ #-9\n"
     LOOP_TAIL("loop") "done:\n    push.l.v $o$\n    push.v $x$ #-9\n    ret.v\n"},

    {"concat", 100000,
     R"(local s, i = "", 0
-- loop
while i < n do
  s = s .. "ab"
  i = i + 1
end
result = #s)",
     "    push.s \"\"\n    pop.v.s $s$ #-7\n" ZERO("i") LOOP_HEAD("loop", "done", "100000")
     "    push.l.v $s$\n    push.s \"ab\"\n    add.s.v\n    pop.v.v $s$ #-7\n" LOOP_TAIL("loop")
     "done:\n    push.l.v $s$\n    ret.v\n"},
};

// The script the "call" loop calls: f(a, b) = a + b.
const char* const kAdd = "push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v\n";

double ThreadCpuNanos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The Lua program of a loop in a file of its own; it prints the loop's CPU
// seconds and its result.
class LuaProgram
{
public:
    explicit LuaProgram(const Loop& loop)
    {
        char path[] = "/tmp/bench_script_loops_XXXXXX";
        const int fd = mkstemp(path);
        m_path = path;
        std::string source = std::string("local n = ") + std::to_string(loop.iterations) + "\n" + loop.lua;
        const std::string mark = "-- loop\n";
        source.replace(source.find(mark), mark.size(), "local t0 = os.clock()\n");
        source.replace(source.find("result = "), 9, "local t1 = os.clock()\nprint(t1 - t0, ");
        source += ")\n";
        if (fd >= 0)
        {
            const ssize_t written = write(fd, source.data(), source.size());
            static_cast<void>(written);
            close(fd);
        }
    }
    ~LuaProgram() { unlink(m_path.c_str()); }
    LuaProgram(const LuaProgram&) = delete;
    LuaProgram& operator=(const LuaProgram&) = delete;

    // CPU nanoseconds of the loop; negative when lua5.4 did not run.
    double Run(double* result) const
    {
        FILE* pipe = popen(("lua5.4 " + m_path + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr)
            return -1;
        double seconds = -1;
        if (std::fscanf(pipe, "%lf %lf", &seconds, result) != 2)
            seconds = -1;
        return pclose(pipe) == 0 && seconds >= 0 ? seconds * 1e9 : -1;
    }

private:
    std::string m_path;
};

class Interpreter
{
public:
    Interpreter()
    {
        Variable_BuiltIn_Init();
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        int32_t id = 0;
        if (!Function_Find("@@NewObject@@", id))
            JS_RegisterBuiltins();
        m_add = Assemble(kAdd, 2);
        m_script = std::make_unique<CScript>("f", 0);
        m_script->m_pCode = m_add.get();
        m_table.push_back(m_script.get());
        g_Scripts.count = 1;
        g_Scripts.scripts = m_table.data();
    }
    ~Interpreter()
    {
        g_Scripts = {};
        Variable_BuiltIn_Free();
    }
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    std::unique_ptr<CCode> Assemble(const char* listing, int32_t arguments)
    {
        BytecodeNames names;
        names.stringIndex = [this](std::string_view text) { return m_strings.Intern(text); };
        names.variableId = [](std::string_view name) {
            return Code_Variable_FindAlloc_Slot_From_Name(nullptr, std::string(name).c_str());
        };
        const AssembledCode assembled = Bytecode_Assemble(listing, names);
        if (!assembled.error.empty())
        {
            std::fprintf(stderr, "%s\n", assembled.error.c_str());
            return nullptr;
        }
        return Bytecode_NewCode(assembled.bytes, "loop", arguments);
    }

    // CPU nanoseconds of one run of the code; the result as a number (a
    // string's length).
    static double Run(CCode* code, const char* loop, double* result)
    {
        RValue argument{};
        argument.kind = VALUE_UNDEFINED;
        if (std::string(loop) == "array")
        {
            // The array the loop fills, pre-sized outside the timed run.
            RefDynamicArrayOfRValue* array = Array_New();
            array->GrowTo(kLoops[1].iterations - 1);
            argument.pArray = array;
            argument.kind = VALUE_ARRAY;
        }
        else if (std::string(loop) == "struct")
        {
            RValue_NewStruct(&argument)->SetMemberReal("x", 0, 7);
        }
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        const double start = ThreadCpuNanos();
        VMExec(code, nullptr, nullptr, &out, nullptr, 1, &argument);
        const double nanos = ThreadCpuNanos() - start;
        *result = RValue_GetKind(&out) == VALUE_STRING ? static_cast<double>(std::string(RValue_GetStringText(&out)).size())
                                                       : out.real;
        RValue_Destroy(&out);
        RValue_Destroy(&argument);
        GC_CollectAll();
        return nanos;
    }

private:
    BytecodeStrings m_strings;
    std::unique_ptr<CCode> m_add;
    std::unique_ptr<CScript> m_script;
    std::vector<CScript*> m_table;
};

void BM_ScriptLoop(benchmark::State& state)
{
    const Loop& loop = kLoops[state.range(0)];
    state.SetLabel(loop.name);
    Interpreter interpreter;
    const std::unique_ptr<CCode> code = interpreter.Assemble(loop.bytecode, 1);
    const LuaProgram lua(loop);
    if (code == nullptr)
    {
        state.SkipWithError("bytecode does not assemble");
        return;
    }
    std::vector<double> project;
    std::vector<double> yardstick;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            project.push_back(Interpreter::Run(code.get(), loop.name, &ours));
            const double nanos = lua.Run(&theirs);
            if (nanos < 0)
            {
                state.SkipWithError("lua5.4 did not run (scripts/setup installs it)");
                return;
            }
            yardstick.push_back(nanos);
        }
    }
    if (ours + loop.luaExcess != theirs)
        state.SkipWithError(("results differ: " + std::to_string(ours) + " against " + std::to_string(theirs)).c_str());
    const double p = Median(project) / loop.iterations;
    const double l = Median(yardstick) / loop.iterations;
    state.counters["project_ns"] = p;
    state.counters["lua_ns"] = l;
    state.counters["ratio"] = l > 0 ? p / l : 0;
}

} // namespace

BENCHMARK(BM_ScriptLoop)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
