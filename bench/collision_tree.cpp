// Queries per second of the collision tree against a brute-force scan over
// every instance, with no instance moving or with one in a hundred moving
// between queries as in a running room (each move puts the instance on the
// dirty list; the tree query flushes it first). Arguments: instances,
// moves per query.
//
// BM_PlaceMeetingGrowth: the step of a room where every instance moves and
// then asks place_meeting, at 1,000 to 10,000 instances; it prints the hits
// and the step time at each size and how the step grows from 1,000 to
// 10,000 against n log n.
#include "runtime/objects/CInstance.h"
#include "tests/world/TestMaskSprites.h"
#include "tests/world/TestWalkers.h"
#include "world/instances/InstanceMotion.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/Run_CommandPlace.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr float kWorld = 4000.0f;

// An instance of object 0 with sprite 0, entered as a room enters it.
CInstance* AddInstance(std::vector<std::unique_ptr<CInstance>>& instances, float x, float y)
{
    instances.push_back(std::make_unique<CInstance>(x, y, 100001 + static_cast<int32_t>(instances.size()), -1, false));
    CInstance* instance = instances.back().get();
    Instance_SetObjectIndex(instance, 0, true);
    instance->m_spriteIndex = 0;
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    CollisionTree_AddInstance(instance);
    return instance;
}

// Unlinks and frees the instances, the objects and the tree.
void RemoveAll(std::vector<std::unique_ptr<CInstance>>& instances)
{
    for (auto& i : instances)
        Instance_Unlink(i.get());
    instances.clear();
    Object_FreeAll();
    CollisionTree_Reset();
}

// Instances of an object with collision events spread over the world.
class MovingWorld
{
public:
    MovingWorld(int32_t count, int32_t moves) : m_moves(moves), m_rng(42), m_pos(0.0f, kWorld)
    {
        m_masks.Add(0, 0, 0, 15, 15);
        auto* object = new CObject(0);
        object->m_flags |= OBJECT_HAS_COLLISION_EVENTS;
        Object_Insert(object);
        Object_SetCount(1);
        CollisionTree_Reset();
        for (int32_t i = 0; i < count; ++i)
        {
            const float x = m_pos(m_rng);
            AddInstance(m_instances, x, m_pos(m_rng));
        }
    }
    ~MovingWorld()
    {
        RemoveAll(m_instances);
    }
    MovingWorld(const MovingWorld&) = delete;
    MovingWorld& operator=(const MovingWorld&) = delete;

    // Moves a few instances and gives the box of a random one to query.
    CInstance* Step()
    {
        for (int32_t k = 0; k < m_moves; ++k)
            Instance_SetPosition(Pick(), m_pos(m_rng), m_pos(m_rng));
        return Pick();
    }

    const std::vector<std::unique_ptr<CInstance>>& Instances() const { return m_instances; }

private:
    CInstance* Pick()
    {
        return m_instances[std::uniform_int_distribution<size_t>(0, m_instances.size() - 1)(m_rng)].get();
    }

    TestMaskSprites m_masks;
    int32_t m_moves;
    std::mt19937 m_rng;
    std::uniform_real_distribution<float> m_pos;
    std::vector<std::unique_ptr<CInstance>> m_instances;
};

// The scan needs current boxes but no tree entries.
void RefreshBoxOnly(CInstance* instance)
{
    if ((instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        Compute_BoundingBox(instance, false);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1000, 0})->Args({1000, 10})->Args({10000, 0})->Args({10000, 100});
}

void BM_TreeQuery(benchmark::State& state)
{
    MovingWorld world(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state)
    {
        CInstance* query = world.Step();
        CollisionTree_FlushDirty();
        BoundingBox_Refresh(query);
        const CollisionRTree::Rect r = CollisionTree_InstanceRect(query);
        benchmark::DoNotOptimize(g_pCollisionTree->Search(r.min, r.max, nullptr, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreeQuery)->Apply(Sizes);

void BM_BruteForceQuery(benchmark::State& state)
{
    MovingWorld world(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state)
    {
        CInstance* query = world.Step();
        RefreshBoxOnly(query);
        const CollisionRTree::Rect q = CollisionTree_InstanceRect(query);
        int32_t found = 0;
        for (const auto& instance : world.Instances())
        {
            CInstance* i = instance.get();
            RefreshBoxOnly(i);
            const CollisionRTree::Rect r = CollisionTree_InstanceRect(i);
            found += CollisionRTree::Overlap(q, r) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceQuery)->Apply(Sizes);

// Every instance of one plain object, with a 2 x 2 sprite, moves 1 to 3 px
// on each axis (turning back at the room's edges) and then asks
// place_meeting(x, y, its object), in list order as a step runs them. The
// room's area grows with the count (20 px^2 an instance), so the share of
// instances that touch another stays the same and the work per instance
// should grow only with the tree's depth.
class PlaceMeetingRoom
{
public:
    explicit PlaceMeetingRoom(int32_t count)
        : m_previousRoom(Run_CurrentRoom)
        , m_walkers(count, static_cast<int32_t>(std::sqrt(20.0 * count)), 7,
                    [this](float x, float y) { return AddInstance(m_instances, x, y); })
    {
        Run_CurrentRoom = &m_room;
    }
    ~PlaceMeetingRoom()
    {
        RemoveAll(m_instances);
        Run_CurrentRoom = m_previousRoom;
    }
    PlaceMeetingRoom(const PlaceMeetingRoom&) = delete;
    PlaceMeetingRoom& operator=(const PlaceMeetingRoom&) = delete;

    // One step; the number of place_meeting calls that met an instance.
    int32_t Step()
    {
        int32_t hits = 0;
        for (TestWalker& w : m_walkers.All())
        {
            m_walkers.Step(w);
            hits += Instance_PlaceMeeting(w.instance, 0, w.instance->m_x, w.instance->m_y) ? 1 : 0;
        }
        return hits;
    }

private:
    // The 2 x 2 sprite, one plain object and an empty tree, made before the
    // instances.
    struct Setting
    {
        Setting()
        {
            masks.Add(0, 0, 0, 1, 1);
            Object_Insert(new CObject(0));
            Object_SetCount(1);
            CollisionTree_Reset();
        }
        TestMaskSprites masks;
    };

    Setting m_setting;
    CRoom m_room;
    CRoom* m_previousRoom;
    std::vector<std::unique_ptr<CInstance>> m_instances;
    TestWalkers m_walkers;
};

double ThreadCpuMicros()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double NLogN(double n)
{
    return n * std::log2(n);
}

double Median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Per size: hits_<n> over 35 steps and step_us_<n>, the thread CPU time of
// one step (the median of a round's steps, in the round least disturbed by
// other processes); growth is step_us at 10,000 over step_us at 1,000,
// nlogn_growth the same for n log n (13.3), ratio growth over nlogn_growth
// (at most 1.5 for a step that grows like n log n). The sizes take turns,
// round after round, so that a change in the machine's load reaches them
// all alike.
void BM_PlaceMeetingGrowth(benchmark::State& state)
{
    constexpr int32_t kSizes[] = {1000, 2000, 5000, 10000};
    constexpr size_t kLast = std::size(kSizes) - 1;
    constexpr int32_t kRounds = 10;
    constexpr int32_t kWarmUp = 5;
    constexpr int32_t kSteps = 35;
    double stepMicros[std::size(kSizes)] = {};
    int64_t hits[std::size(kSizes)] = {};
    for (auto _ : state)
    {
        for (int32_t round = 0; round < kRounds; ++round)
        {
            for (size_t s = 0; s < std::size(kSizes); ++s)
            {
                PlaceMeetingRoom room(kSizes[s]);
                for (int32_t k = 0; k < kWarmUp; ++k)
                    room.Step();
                std::vector<double> times;
                hits[s] = 0;
                for (int32_t k = 0; k < kSteps; ++k)
                {
                    const double start = ThreadCpuMicros();
                    hits[s] += room.Step();
                    times.push_back(ThreadCpuMicros() - start);
                }
                const double median = Median(times);
                stepMicros[s] = round == 0 ? median : std::min(stepMicros[s], median);
            }
        }
    }
    for (size_t s = 0; s < std::size(kSizes); ++s)
    {
        const std::string n = std::to_string(kSizes[s]);
        state.counters["hits_" + n] = static_cast<double>(hits[s]);
        state.counters["step_us_" + n] = stepMicros[s];
    }
    const double growth = stepMicros[kLast] / stepMicros[0];
    const double expected = NLogN(kSizes[kLast]) / NLogN(kSizes[0]);
    state.counters["growth"] = growth;
    state.counters["nlogn_growth"] = expected;
    state.counters["ratio"] = growth / expected;
}
BENCHMARK(BM_PlaceMeetingGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
