// Queries per second of the collision tree against a brute-force scan over
// every instance, with no instance moving or with one in a hundred moving
// between queries as in a running room (each move puts the instance on the
// dirty list; the tree query flushes it first). Arguments: instances,
// moves per query.
#include "runtime/Object/CInstance.h"
#include "tests/world/TestMaskSprites.h"
#include "world/Instance/InstanceMotion.h"
#include "world/Instance/InstanceObject.h"
#include "world/Object/BoundingBox.h"
#include "world/Object/CObject.h"
#include "world/Object/CollisionTree.h"
#include "world/Object/ObjectTable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr float kWorld = 4000.0f;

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
            m_instances.push_back(std::make_unique<CInstance>(m_pos(m_rng), m_pos(m_rng), 100001 + i, -1, false));
            CInstance* instance = m_instances.back().get();
            Instance_SetObjectIndex(instance, 0, true);
            instance->m_spriteIndex = 0;
            instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
            CollisionTree_AddInstance(instance);
        }
    }
    ~MovingWorld()
    {
        for (auto& i : m_instances)
            Instance_Unlink(i.get());
        m_instances.clear();
        Object_FreeAll();
        CollisionTree_Reset();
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
} // namespace
