// Cost of running a Step event per instance in a room of 10,000 instances:
// the event as bytecode of one instruction ("exit"), run through the
// interpreter, and as a native event function that does nothing. What a
// bytecode event costs beyond its own instruction is the dispatch, the
// code call and the interpreter's entry and exit; the ratio is the time per
// bytecode event over the 100 ns that this overhead may take.
#include "BenchRoom.h"

#include "runner/run/Run_Dispatch.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/registry/GameModule.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{
constexpr int32_t kInstances = 10000;
constexpr int kRounds = 200;

void NativeStep(ZqObjectBase*, ZqObjectBase*) {}

double ThreadCpuNanos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Two objects with a Step event each, one bytecode, one native, and a room
// of instances of one of them.
class EventRoom
{
public:
    EventRoom()
    {
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        m_entries.push_back({"tsl_Object_bench_step", reinterpret_cast<void*>(NativeStep), nullptr});
        m_module.codeTable = m_entries.data();
        m_module.codeCount = 1;
        g_pGameModule = &m_module;
        Object_Init();
        BytecodeNames names;
        const AssembledCode assembled = Bytecode_Assemble("exit.i\n", names);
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

    // Fills the room with instances of the bytecode or the native object.
    void Fill(bool bytecode) { m_room.Fill(bytecode ? m_bytecodeObject : m_nativeObject, kInstances); }

private:
    BenchRoom m_room;
    GameModuleDescriptor m_module;
    std::vector<CodeTableEntry> m_entries;
    std::unique_ptr<CCode> m_code;
    int32_t m_bytecodeObject = -1;
    int32_t m_nativeObject = -1;
};

// CPU nanoseconds per instance of one Step dispatch.
double StepNanos()
{
    const double start = ThreadCpuNanos();
    Event_DispatchStep(EVENT_STEP_NORMAL);
    return (ThreadCpuNanos() - start) / kInstances;
}

void BM_StepEvents(benchmark::State& state)
{
    EventRoom room;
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
    std::sort(bytecode.begin(), bytecode.end());
    std::sort(native.begin(), native.end());
    const double b = bytecode[bytecode.size() / 2];
    const double n = native[native.size() / 2];
    state.counters["bytecode_event_ns"] = b;
    state.counters["native_event_ns"] = n;
    state.counters["interpreter_ns"] = b - n;
    state.counters["ratio"] = b / 100.0;
}

} // namespace

BENCHMARK(BM_StepEvents)->Iterations(1)->Unit(benchmark::kMillisecond);
