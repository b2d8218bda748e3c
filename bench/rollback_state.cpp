// Saving and loading a rollback state every frame: a room of 500 managed
// instances with 20 number variables each, against copying the same bytes
// with memcpy. Each benchmark prints its ratio to memcpy and the share of a
// 1/60 s frame that it takes.
#include "PairedTiming.h"

#include "base/test/TestHooks.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackListener.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Run_Room.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kInstances = 500;
constexpr int32_t kVariables = 20;
constexpr double kFrameNs = 1e9 / 60.0;

// Slot i holds the instance with id 100000 + i. MakeRoom fills it once and both benchmarks share
// it, and Head and Next walk it as the room's instance list.
std::vector<CInstance*> s_instances;

bool HasRoom() { return true; }
bool NotPersistent() { return false; }
int32_t Speed() { return 60; }
void SetSpeed(int32_t) {}
int32_t Size() { return 1024; }
CInstance* Head() { return s_instances.empty() ? nullptr : s_instances.front(); }
CInstance* Next(CInstance* instance)
{
    // The instances' ids are consecutive from 100000.
    const auto at = static_cast<size_t>(instance->m_id - 100000 + 1);
    // The index is one past the given instance: id 100000 gives 1, the second instance, while the
    // last id, 100499, gives 500, which equals the size, so the walk ends with null.
    return at < s_instances.size() ? s_instances[at] : nullptr;
}
void Nothing() {}
// The entries are matched to the members of RunRoomAccess by position alone, so a change in the
// member order there must be repeated here. Size stands twice because it serves two neighbouring
// members.
constexpr RunRoomAccess kRoom = {HasRoom, NotPersistent, Speed, SetSpeed, Size, Size, Head,
                                 Next,    Nothing,       Nothing, Nothing, Nothing, Nothing};

// The room of the benchmark, made once.
void MakeRoom()
{
    // Both benchmarks call this in one process. Without the guard the second call would set up the
    // tables again and add a second set of instances under the same ids.
    if (!s_instances.empty())
        return;
    Code_Variable_Init(0, 0, 0);
    Object_Init();
    const int32_t object = Object_Add();
    Object_Find(object)->m_flags |= OBJECT_MANAGED;
    TestHooks_SetRoomAccess(&kRoom);
    for (int32_t i = 0; i < kInstances; ++i) {
        auto* instance = new CInstance(static_cast<float>(i), 0.0f, 100000 + i, object, false);
        Instance_SetObjectIndex(instance, object, false);
        // Every instance gets the same twenty names, var_0 to var_19, with values that differ
        // between instances: instance 3 holds 3 * 0.5 + 2 = 3.5 in var_2.
        for (int32_t v = 0; v < kVariables; ++v)
            instance->SetMemberReal(("var_" + std::to_string(v)).c_str(), i * 0.5 + v, 7);
        // The id table and the vector hold the same pointer: the first finds an instance by id,
        // the second gives the walk its order.
        Instance_IdTable().Insert(instance->m_id, instance);
        s_instances.push_back(instance);
    }
    RollbackInput_EnsureDefinition();
    RollbackInput_AllocatePlayers(2);
}

// The ratio to memcpy and the share of a 60 Hz frame that one run takes.
void Report(benchmark::State& state, PairedTiming& timing)
{
    timing.Report(state, "memcpy", "rollback", 1.0);
    // The counter rollback_ns has to be there already, so the paired report comes first; reading a
    // missing counter would silently give 0. A run of 1,666,667 ns comes out as a share of 0.1.
    state.counters["frame_share"] = state.counters["rollback_ns"].value / kFrameNs;
}

void BM_RollbackSaveState(benchmark::State& state)
{
    MakeRoom();
    SessionListener* listener = Rollback_GetListener();
    std::vector<uint8_t> bytes;
    std::vector<int32_t> ids;
    // An untimed save finds out how large the state is. The copy buffer is sized from it once, so
    // every later save has to yield the same number of bytes; this holds as long as nothing in the
    // loop adds instances or variables.
    listener->SaveGameState(bytes, ids);
    std::vector<uint8_t> copy(bytes.size());
    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
        });
        timing.Subject([&] {
            listener->SaveGameState(bytes, ids);
            benchmark::DoNotOptimize(bytes.data());
        });
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    Report(state, timing);
}
BENCHMARK(BM_RollbackSaveState)->Unit(benchmark::kMicrosecond);

void BM_RollbackLoadState(benchmark::State& state)
{
    MakeRoom();
    SessionListener* listener = Rollback_GetListener();
    std::vector<uint8_t> bytes;
    std::vector<int32_t> ids;
    listener->SaveGameState(bytes, ids);
    std::vector<uint8_t> copy(bytes.size());
    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
        });
        // The same saved state is loaded each round and nothing changes the room in between, so
        // each round does the same work.
        timing.Subject([&] { listener->LoadGameState(bytes, ids); });
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    Report(state, timing);
}
BENCHMARK(BM_RollbackLoadState)->Unit(benchmark::kMicrosecond);
} // namespace
