// Cost of running a Step event per instance. In a room of 10,000 instances:
// the event as bytecode of one instruction ("exit"), run through the
// interpreter, and as a native event function that does nothing. What a
// bytecode event costs beyond its own instruction is the dispatch, the
// code call and the interpreter's entry and exit; the ratio is the time per
// bytecode event over the 100 ns that this overhead may take.
// In rooms of 1,000 to 100,000 instances: a small bytecode event that adds
// 1 to the instance's counter, beside lua5.4 walking as many tables and
// doing the same to each in the same run, both in CPU time; the ratio is
// the time per instance over Lua's.
#include "BenchRoom.h"
#include "LuaProgram.h"
#include "ThreadClock.h"

#include "runner/run/Run_Dispatch.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/registry/GameModule.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{
constexpr int32_t kInstances = 10000;
constexpr int kRounds = 200;

void NativeStep(ZqObjectBase*, ZqObjectBase*) {}

// Two objects with a Step event each, one bytecode (the listing), one
// native, and a room of instances of one of them.
class EventRoom
{
public:
    explicit EventRoom(const char* listing)
    {
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        m_entries.push_back({"tsl_Object_bench_step", reinterpret_cast<void*>(NativeStep), nullptr});
        m_module.codeTable = m_entries.data();
        m_module.codeCount = 1;
        g_pGameModule = &m_module;
        Object_Init();
        BytecodeNames names;
        names.variableId = [](std::string_view name) {
            return Code_Variable_FindAlloc_Slot_From_Name(nullptr, std::string(name).c_str());
        };
        const AssembledCode assembled = Bytecode_Assemble(listing, names);
        m_code = Bytecode_NewCode(assembled.bytes, "step", 0);
        m_bytecodeObject = Object_Add();
        Object_Find(m_bytecodeObject)->AddOwnEvent(EVENT_STEP, EVENT_STEP_NORMAL, Object_NewEvent(m_code.get(), m_bytecodeObject));
        m_nativeObject = Object_Add();
        const int32_t native = Code_Add(0, 0);
        Object_Find(m_nativeObject)->AddOwnEvent(EVENT_STEP, EVENT_STEP_NORMAL, Object_NewEvent(Code_GetByIndex(native), m_nativeObject));
        Object_LinkParents();
        Object_PrepareEvents();
        ObjectLists_Rebuild();
    }

    ~EventRoom()
    {
        BenchRoom::Clear();
        ObjectLists_Free();
        Object_FreeAll();
        Code_FreeAll();
        g_pGameModule = nullptr;
    }
    EventRoom(const EventRoom&) = delete;
    EventRoom& operator=(const EventRoom&) = delete;

    // Fills the room with count instances of the bytecode or the native object.
    std::vector<CInstance*>& Fill(bool bytecode, int32_t count = kInstances)
    {
        return m_room.Fill(bytecode ? m_bytecodeObject : m_nativeObject, count);
    }

private:
    BenchRoom m_room;
    GameModuleDescriptor m_module;
    std::vector<CodeTableEntry> m_entries;
    std::unique_ptr<CCode> m_code;
    int32_t m_bytecodeObject = -1;
    int32_t m_nativeObject = -1;
};

// CPU nanoseconds per instance of one Step dispatch.
double StepNanos(int32_t count = kInstances)
{
    const double start = ThreadCpuNanos();
    Event_DispatchStep(EVENT_STEP_NORMAL);
    return (ThreadCpuNanos() - start) / count;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_StepEvents(benchmark::State& state)
{
    EventRoom room("exit.i\n");
    std::vector<double> bytecode;
    std::vector<double> native;
    for (auto _ : state)
    {
        // Rooms of each kind in turn, each dispatched many times.
        for (int round = 0; round < 5; ++round)
        {
            room.Fill(true);
            for (int i = 0; i < kRounds; ++i)
                bytecode.push_back(StepNanos());
            room.Fill(false);
            for (int i = 0; i < kRounds; ++i)
                native.push_back(StepNanos());
        }
    }
    const double b = Median(bytecode);
    const double n = Median(native);
    state.counters["bytecode_event_ns"] = b;
    state.counters["native_event_ns"] = n;
    state.counters["interpreter_ns"] = b - n;
    state.counters["ratio"] = b / 100.0;
}

} // namespace

// counter = counter + 1, on the instance and on a Lua table.
constexpr const char* kCounterEvent = "push.v $counter$ #-1\npush.d 1\nadd.d.v\npop.v.v $counter$ #-1\nexit.i\n";
constexpr const char* kLuaCounters = R"(local objects = {}
for k = 1, n do objects[k] = {counter = 0} end
-- loop
for r = 1, rounds do
  for k = 1, n do
    local o = objects[k]
    o.counter = o.counter + 1
  end
end
result = objects[1].counter)";
// Instances walked per sample on each side.
constexpr int32_t kWalked = 2000000;

void BM_StepEventAgainstLua(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    const int32_t rounds = std::max(1, kWalked / count);
    EventRoom room(kCounterEvent);
    const LuaProgram lua("local n, rounds = " + std::to_string(count) + ", " + std::to_string(rounds) + "\n" +
                         kLuaCounters);
    std::vector<CInstance*>& instances = room.Fill(true, count);
    for (CInstance* instance : instances)
        instance->SetMemberReal("counter", 0, 7);
    std::vector<double> project;
    std::vector<double> yardstick;
    for (auto _ : state) {
        for (int sample = 0; sample < 7; ++sample) {
            const double start = ThreadCpuNanos();
            for (int32_t r = 0; r < rounds; ++r)
                Event_DispatchStep(EVENT_STEP_NORMAL);
            project.push_back((ThreadCpuNanos() - start) / (static_cast<double>(count) * rounds));
            double counter = 0;
            const double nanos = lua.Run(&counter);
            if (nanos < 0 || counter != rounds) {
                state.SkipWithError("lua5.4 did not run (scripts/setup installs it)");
                return;
            }
            yardstick.push_back(nanos / (static_cast<double>(count) * rounds));
        }
    }
    const RValue* counter = Variable_FindCell(instances.back(), Code_Variable_Find_Slot_From_Name("counter"));
    if (counter == nullptr || counter->real != 7.0 * rounds)
        state.SkipWithError("the Step event did not count on every instance");
    const double p = Median(project);
    const double l = Median(yardstick);
    state.counters["bytecode_event_ns"] = p;
    state.counters["lua_ns"] = l;
    state.counters["ratio"] = l > 0 ? p / l : 0;
}

BENCHMARK(BM_StepEvents)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepEventAgainstLua)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
