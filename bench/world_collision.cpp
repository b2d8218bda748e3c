// Cost of what the step does per instance and per event: the event lookup of
// an object with inherited and spread entries, and the instance-against-
// instance test with its box rejection, for boxes that miss and that overlap.
#include "graphics/sprites/MaskSprite.h"
#include "runtime/objects/CInstance.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/InstanceCollision.h"
#include "world/objects/ObjectTable.h"

#include <benchmark/benchmark.h>

namespace
{
class SquareMasks : public IMaskSpriteSource
{
public:
    SquareMasks()
    {
        m_square.bboxRight = 15.0f;
        m_square.bboxBottom = 15.0f;
        m_square.frameCount = 1;
    }
    const MaskSprite* Find(int32_t sprite) override { return sprite == 0 ? &m_square : nullptr; }
    void NineSliceBox(int32_t, float, float, float*) override {}
    bool PreciseCollision(bool, const MaskPlacement&, const MaskPlacement&) override { return true; }
    bool PreciseCollisionPoint(const MaskPlacement&, float, float) override { return true; }
    bool PreciseCollisionRectangle(const MaskPlacement&, const float*) override { return true; }
    bool PreciseCollisionLine(const MaskPlacement&, float, float, float, float) override { return true; }
    bool PreciseCollisionEllipse(const MaskPlacement&, const float*) override { return true; }

private:
    MaskSprite m_square;
};

void BM_EventLookup(benchmark::State& state)
{
    // A chain of parents, each declaring a few events of its own.
    const auto depth = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < depth; ++i)
    {
        auto* object = new CObject(i);
        object->m_parentIndex = i - 1;
        for (int32_t alarm = 0; alarm < 4; ++alarm)
            object->AddOwnEvent(EVENT_ALARM, (i * 4 + alarm) % 12, Object_NewEvent(nullptr, i));
        object->AddOwnEvent(EVENT_COLLISION, i, Object_NewEvent(nullptr, i));
        Object_Insert(object);
    }
    Object_SetCount(depth);
    Object_LinkParents();
    Object_PrepareEvents();
    CObject* leaf = Object_Find(depth - 1);
    int32_t subtype = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(leaf->GetEvent(EVENT_ALARM, subtype));
        subtype = (subtype + 1) % 12;
    }
    Object_FreeAll();
}
BENCHMARK(BM_EventLookup)->Arg(1)->Arg(8);

void BM_CollisionInstance(benchmark::State& state)
{
    SquareMasks masks;
    MaskSprite_SetSource(&masks);
    CInstance a(10.0f, 20.0f, 100001, 9999, false);
    CInstance b(state.range(0) != 0 ? 20.0f : 200.0f, 20.0f, 100002, 9999, false);
    a.m_spriteIndex = 0;
    b.m_spriteIndex = 0;
    Compute_BoundingBox(&a, false);
    Compute_BoundingBox(&b, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Collision_Instance(&a, &b, false));
    MaskSprite_SetSource(nullptr);
}
BENCHMARK(BM_CollisionInstance)->Arg(0)->Arg(1);
} // namespace
