// Cost of one game step over a room of instances that have no events: the
// per-instance upkeep (previous position, animation, motion) and the event
// stages walking their empty object lists.
#include "runner/Run/Run_Room.h"
#include "runner/Run/Run_Step.h"
#include "runner/Run/TestHooks.h"
#include "runtime/GC/GC_Collector.h"
#include "runtime/Object/CInstance.h"
#include "world/Instance/InstanceObject.h"
#include "world/Object/ObjectLists.h"
#include "world/Object/ObjectTable.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace
{
constexpr int32_t kFirstId = 100000;
std::vector<CInstance*> s_room;

bool HasRoom() { return true; }
bool NotPersistent() { return false; }
int32_t Speed() { return 60; }
void SetSpeed(int32_t) {}
CInstance* Head() { return s_room.empty() ? nullptr : s_room.front(); }
CInstance* Next(CInstance* instance)
{
    const auto next = static_cast<size_t>(instance->m_id - kFirstId + 1);
    return next < s_room.size() ? s_room[next] : nullptr;
}
void Nothing() {}
int32_t Size() { return 1000; }
const RunRoomAccess kBenchRoom = {HasRoom, NotPersistent, Speed,   SetSpeed, Size,    Size,   Head,
                                 Next,    Nothing,       Nothing, Nothing,  Nothing, Nothing};

void BM_EmptyStep(benchmark::State& state)
{
    Object_Init();
    const int32_t object = Object_Add();
    ObjectLists_Rebuild();
    const auto count = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < count; ++i)
    {
        auto* instance = new CInstance(static_cast<float>(i), 0.0f, kFirstId + i, object, false);
        Instance_SetObjectIndex(instance, object, true);
        instance->m_hspeed = 1.0f;
        s_room.push_back(instance);
    }
    TestHooks_SetRoomAccess(&kBenchRoom);
    // The bench room does not root its instances: keep the collector away.
    const bool collector = g_GC.enabled;
    g_GC.enabled = false;
    for (auto _ : state)
        Run_Step();
    state.SetItemsProcessed(state.iterations() * count);
    g_GC.enabled = collector;
    TestHooks_SetRoomAccess(nullptr);
    for (CInstance* instance : s_room)
    {
        Instance_Unlink(instance);
        delete instance;
    }
    s_room.clear();
    ObjectLists_Free();
    Object_FreeAll();
}
BENCHMARK(BM_EmptyStep)->Arg(1000)->Arg(10000);
} // namespace
