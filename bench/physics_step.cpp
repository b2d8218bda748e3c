// A room of 1,000 dynamic circles dropped in a grid onto a floor, stepped a
// frame at a time through the physics glue (the library step, the contact
// records and their Collision events, the write-back to the instances)
// against the same bodies in a world of the library's own stepped alone.
// The piles form and settle over the first frames; both worlds are built
// anew every kFrames frames. Ratio: glue over library.
#include "bench/PairedTiming.h"
#include "tests/world/PhysicsTestRoom.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kScale = 0.1f;
constexpr int32_t kColumns = 40;
constexpr int32_t kRows = 25;
constexpr float kSpacing = 10.0f; // pixels
constexpr float kRadius = 4.0f;   // pixels
constexpr int32_t kFrames = 240;
constexpr int32_t kBall = 0;
constexpr int32_t kFloor = 1;

float BallX(int32_t i)
{
    return 100.0f + kSpacing * static_cast<float>(i % kColumns);
}

float BallY(int32_t i)
{
    return 100.0f + kSpacing * static_cast<float>(i / kColumns);
}

// The balls collide with each other and the floor.
std::unique_ptr<PhysicsTestRoom> GlueRoom()
{
    auto room = std::make_unique<PhysicsTestRoom>(kScale, 60, 2);
    Object_Find(kBall)->AddOwnEvent(EVENT_COLLISION, kBall, Object_NewEvent(nullptr, kBall));
    Object_Find(kBall)->AddOwnEvent(EVENT_COLLISION, kFloor, Object_NewEvent(nullptr, kBall));
    PhysicsTestRoom::PreparePairs();
    room->BindBox(room->Make(kFloor, 300, 450), 300, 10, 0.0f);
    for (int32_t i = 0; i < kColumns * kRows; ++i)
        room->BindCircle(room->Make(kBall, BallX(i), BallY(i)), kRadius, 1.0f);
    return room;
}

std::unique_ptr<b2World> LibraryWorld()
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, PHYSICS_DEFAULT_GRAVITY_Y));
    world->SetAutoClearForces(false);
    b2BodyDef floorDef;
    floorDef.position.Set(300 * kScale, 450 * kScale);
    b2PolygonShape floor;
    floor.SetAsBox(300 * kScale, 10 * kScale);
    world->CreateBody(&floorDef)->CreateFixture(&floor, 0.0f);
    b2CircleShape ball;
    ball.m_radius = kRadius * kScale;
    for (int32_t i = 0; i < kColumns * kRows; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(BallX(i) * kScale, BallY(i) * kScale);
        b2FixtureDef fixture;
        fixture.shape = &ball;
        fixture.density = 1.0f;
        fixture.friction = 0.2f;
        world->CreateBody(&def)->CreateFixture(&fixture);
    }
    return world;
}

void BM_PhysicsFrame(benchmark::State& state)
{
    PairedTiming timing;
    std::unique_ptr<PhysicsTestRoom> glue;
    std::unique_ptr<b2World> library;
    int32_t frame = kFrames;
    for (auto _ : state) {
        if (frame == kFrames) {
            glue.reset();
            glue = GlueRoom();
            library = LibraryWorld();
            frame = 0;
        }
        ++frame;
        timing.Baseline([&] {
            library->Step(1.0f / 60, PHYSICS_DEFAULT_ITERATIONS, PHYSICS_DEFAULT_ITERATIONS);
            library->ClearForces();
        });
        timing.Subject([&] { glue->World()->Update(60, false); });
    }
    benchmark::DoNotOptimize(glue->BodyCount());
    timing.Report(state, "library", "glue", kColumns * kRows);
}
BENCHMARK(BM_PhysicsFrame)->Iterations(2 * kFrames)->Unit(benchmark::kMillisecond);

} // namespace
