// Eight script loops written the same way as bytecode run by the interpreter
// and as Lua run by the lua5.4 program (Debian package lua5.4, installed by
// scripts/setup), in alternating rounds of one run: a numeric loop over
// locals, filling and summing a pre-sized array, a script call with two
// arguments, a struct field read and written, string concatenation, a
// method call on a struct, a walk over an array of arrays and ds_map
// lookups among 200,000 string keys.
// Both sides time the loop alone in CPU time (Lua with os.clock, the
// interpreter with the thread's CPU clock). Each round runs the two sides
// one after the other, so that both meet the same load on a shared machine;
// the ratio is the median over the rounds of the interpreter's time over
// Lua's in the same round (the times printed are the medians of each side).
#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_RegisterBuiltins.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Main.h"
#include "LuaProgram.h"

#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "tools/bytecode/BytecodeStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 15;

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
#define LOOP_HEAD_OF(var, label, exit, n)                                                                              \
    label ":\n    push.l.v $" var "$\n    push.d " n "\n    set.d.v lt\n    bf " exit "\n"
#define LOOP_TAIL_OF(var, label)                                                                                       \
    "    push.l.v $" var "$\n    push.i.i 1\n    add.i.v\n    pop.v.v $" var "$ #-7\n    b " label "\n"
#define LOOP_HEAD(label, exit, n) LOOP_HEAD_OF("i", label, exit, n)
#define LOOP_TAIL(label) LOOP_TAIL_OF("i", label)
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

    // The struct's method adds its argument to the struct's x.
    {"method", 1000000,
     R"(local o = {x = 0}
function o:add(v) self.x = self.x + v end
local i = 0
-- loop
while i < n do
  o:add(i)
  i = i + 1
end
result = o.x)",
     "    push.v $argument0$ #-15\n    pop.v.v $o$ #-7\n" ZERO("i") LOOP_HEAD("loop", "done", "1000000")
     "    push.l.v $i$\n    push.l.v $o$\n    push.l.v $o$\n    push.v $add$ #-9\n    call.v #1\n    popz.v\n"
     LOOP_TAIL("loop") "done:\n    push.l.v $o$\n    push.v $x$ #-9\n    ret.v\n"},

    // A 1000 by 1000 grid of ones, summed row by row.
    {"grid", 1000000,
     R"(local g = {}
for r = 1, 1000 do
  local row = {}
  for c = 1, 1000 do row[c] = 1 end
  g[r] = row
end
local s, i = 0, 1
-- loop
while i <= 1000 do
  local j = 1
  while j <= 1000 do
    s = s + g[i][j]
    j = j + 1
  end
  i = i + 1
end
result = s)",
     "    push.v $argument0$ #-15\n    pop.v.v $g$ #-7\n" ZERO("s") ZERO("i") LOOP_HEAD("rows", "done", "1000")
     ZERO("j") LOOP_HEAD_OF("j", "cols", "row_done", "1000")
     "    push.l.v $s$\n    push.l.v $i$\n    conv.v.i\n    push.v $g$[] #-7\n    push.l.v $j$\n    conv.v.i\n"
     "    pushaf\n    add.v.v\n    pop.v.v $s$ #-7\n" LOOP_TAIL_OF("j", "cols")
     "row_done:\n" LOOP_TAIL("rows") "done:\n    push.l.v $s$\n    ret.v\n"},

    // Each of 200,000 keys looked up once, from an array of the key texts.
    {"ds_map", 200000,
     R"(local m, keys = {}, {}
for k = 0, n - 1 do
  keys[k + 1] = "key" .. k
  m[keys[k + 1]] = k
end
local s, i = 0, 0
-- loop
while i < n do
  s = s + m[keys[i + 1]]
  i = i + 1
end
result = s)",
     "    push.v $argument0$ #-15\n    pop.v.v $keys$ #-7\n    push.v $argument1$ #-15\n    pop.v.v $m$ #-7\n"
     ZERO("s") ZERO("i") LOOP_HEAD("loop", "done", "200000")
     "    push.l.v $s$\n    push.l.v $i$\n    conv.v.i\n    push.v $keys$[] #-7\n    push.l.v $m$\n"
     "    call.i ds_map_find_value #2\n    add.v.v\n    pop.v.v $s$ #-7\n" LOOP_TAIL("loop")
     "done:\n    push.l.v $s$\n    ret.v\n"},
};

constexpr int kGridSide = 1000;
constexpr int kMapKeys = 200000;

// The script the "call" loop calls: f(a, b) = a + b.
const char* const kAdd = "push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v\n";
// The method of the "method" loop: self.x += argument0.
const char* const kAddToSelf =
    "push.v $x$ #-1\npush.v $argument0$ #-15\nadd.v.v\npop.v.v $x$ #-1\npush.d 0\nconv.d.v\nret.v\n";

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
        if (!Function_Find("ds_map_find_value", id))
            Function_Add("ds_map_find_value", ds_map_find_value, 2, 0);
        AddScript("f", kAdd, 2);
        AddScript("add", kAddToSelf, 1);
        g_Scripts.count = static_cast<int32_t>(m_table.size());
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
        names.functionIndex = [](std::string_view name) {
            int32_t id = -1;
            return Function_Find(std::string(name).c_str(), id) ? id : -1;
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
    double Run(CCode* code, const std::string& loop, double* result)
    {
        RValue arguments[2]{};
        arguments[0].kind = VALUE_UNDEFINED;
        arguments[1].kind = VALUE_UNDEFINED;
        int32_t map = -1;
        // Every loop's input is made outside the timed run.
        if (loop == "array")
            NewArray(&arguments[0], kLoops[1].iterations);
        else if (loop == "struct")
            RValue_NewStruct(&arguments[0])->SetMemberReal("x", 0, 7);
        else if (loop == "method")
            NewObjectWithMethod(&arguments[0]);
        else if (loop == "grid")
            NewGrid(&arguments[0]);
        else if (loop == "ds_map")
            map = NewKeysAndMap(&arguments[0], &arguments[1]);
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        const double start = ThreadCpuNanos();
        VMExec(code, nullptr, nullptr, &out, nullptr, 2, arguments);
        const double nanos = ThreadCpuNanos() - start;
        *result = RValue_GetKind(&out) == VALUE_STRING ? static_cast<double>(std::string(RValue_GetStringText(&out)).size())
                                                       : out.real;
        RValue_Destroy(&out);
        RValue_Destroy(&arguments[0]);
        RValue_Destroy(&arguments[1]);
        if (map >= 0)
            g_DsMaps.Destroy(map);
        GC_CollectAll();
        return nanos;
    }

private:
    void AddScript(const char* name, const char* listing, int32_t arguments)
    {
        m_codes.push_back(Assemble(listing, arguments));
        m_scripts.push_back(std::make_unique<CScript>(name, 0));
        m_scripts.back()->m_pCode = m_codes.back().get();
        m_table.push_back(m_scripts.back().get());
    }

    static RefDynamicArrayOfRValue* NewArray(RValue* v, int32_t length)
    {
        RefDynamicArrayOfRValue* array = Array_New();
        array->GrowTo(length - 1);
        v->pArray = array;
        v->kind = VALUE_ARRAY;
        return array;
    }

    // A struct with x = 0 and add, a method bound to it.
    void NewObjectWithMethod(RValue* v) const
    {
        ZqObjectBase* object = RValue_NewStruct(v);
        object->SetMemberReal("x", 0, 7);
        auto* method = new CScriptRef();
        method->m_pScriptRecord = m_table[1];
        method->BindSelf(object);
        RValue function{};
        function.kind = VALUE_OBJECT;
        function.pObj = method;
        object->SetMemberValue("add", &function, 7);
    }

    static void NewGrid(RValue* v)
    {
        RefDynamicArrayOfRValue* grid = NewArray(v, kGridSide);
        for (int32_t r = 0; r < kGridSide; ++r)
        {
            RValue* row = grid->ElementAt(r);
            RefDynamicArrayOfRValue* cells = NewArray(row, kGridSide);
            GC_WriteBarrier(grid, cells);
            for (int32_t c = 0; c < kGridSide; ++c)
                RValue_FromReal(cells->ElementAt(c), 1);
        }
    }

    // The array of key texts "key0" ... and a map from each to its number;
    // returns the map's index.
    static int32_t NewKeysAndMap(RValue* keys, RValue* mapIndex)
    {
        RValue created{};
        created.kind = VALUE_UNDEFINED;
        ds_map_create(created, nullptr, nullptr, 0, nullptr);
        RefDynamicArrayOfRValue* texts = NewArray(keys, kMapKeys);
        for (int32_t k = 0; k < kMapKeys; ++k)
        {
            RValue* key = texts->ElementAt(k);
            RValue_InitString(key, ("key" + std::to_string(k)).c_str());
            RValue args[3] = {created, *key, {}};
            RValue_FromReal(&args[2], k);
            RValue ignored{};
            ignored.kind = VALUE_UNDEFINED;
            ds_map_add(ignored, nullptr, nullptr, 3, args);
        }
        *mapIndex = created;
        return static_cast<int32_t>(created.real);
    }

    BytecodeStrings m_strings;
    std::vector<std::unique_ptr<CCode>> m_codes;
    std::vector<std::unique_ptr<CScript>> m_scripts;
    std::vector<CScript*> m_table;
};

void BM_ScriptLoop(benchmark::State& state)
{
    const Loop& loop = kLoops[state.range(0)];
    state.SetLabel(loop.name);
    Interpreter interpreter;
    const std::unique_ptr<CCode> code = interpreter.Assemble(loop.bytecode, 2);
    const LuaProgram lua(std::string("local n = ") + std::to_string(loop.iterations) + "\n" + loop.lua);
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
            project.push_back(interpreter.Run(code.get(), loop.name, &ours));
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
    std::vector<double> ratios;
    for (size_t round = 0; round < project.size(); ++round)
        ratios.push_back(yardstick[round] > 0 ? project[round] / yardstick[round] : 0);
    state.counters["project_ns"] = Median(project) / loop.iterations;
    state.counters["lua_ns"] = Median(yardstick) / loop.iterations;
    state.counters["ratio"] = Median(ratios);
}

} // namespace

BENCHMARK(BM_ScriptLoop)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);
