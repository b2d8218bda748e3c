// The physics world's step: sub-steps for the frame rate, force clearing,
// write-back, pause and gravity, and the contact stack that turns contacts
// into one Collision event per instance per touching fixture pair.
#include "tests/world/PhysicsTestRoom.h"

#include "runner/run/Run_Step.h"
#include "runtime/objects/CInstance.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Metres per pixel. An instance at pixel 100 has its body at 10.0, so checks on a body are in
// metres while checks on m_x and m_y are in pixels.
constexpr float kScale = 0.1f;

// The same body stepped by the library alone with the given time steps.
b2Vec2 ReferencePosition(const std::vector<float>& steps, b2Vec2* velocity)
{
    // The gravity, place, radius and density here repeat what the tests give their ball through
    // Make(0, 100, 100) and BindCircle(ball, 5, 1.0f). A change on one side has to be made on the
    // other, or the comparisons at 1e-6 no longer hold.
    b2World world(b2Vec2(0.0f, PHYSICS_DEFAULT_GRAVITY_Y));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(100.0f * kScale, 100.0f * kScale);
    b2Body* body = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 5.0f * kScale;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.0f;
    body->CreateFixture(&fd);
    for (float dt : steps)
        world.Step(dt, PHYSICS_DEFAULT_ITERATIONS, PHYSICS_DEFAULT_ITERATIONS);
    *velocity = body->GetLinearVelocity();
    // Both results are copied out by value, because the body belongs to the local world and goes
    // with it on return.
    return body->GetPosition();
}

// The update speed divided by the frame rate gives the steps of one frame. For 60 / 50 = 1.2 that
// is a whole step of 1/60 s and then a rest of 0.2/60 s; at 120 fps it is a single half step. The
// rest is stepped in the same frame, since one Update must match the whole list.
TEST(PhysicsWorldStep, SubStepsFollowTheFrameRate)
{
    const struct
    {
        int32_t fps;
        std::vector<float> steps;
    } cases[] = {
        {60, {1.0f / 60}},
        {30, {1.0f / 60, 1.0f / 60}},
        {50, {1.0f / 60, 0.2f / 60}},
        {120, {0.5f / 60}},
    };
    for (const auto& c : cases) {
        PhysicsTestRoom room(kScale, 60);
        CInstance* ball = room.Make(0, 100, 100);
        room.BindCircle(ball, 5, 1.0f);
        room.World()->Update(c.fps, false);
        b2Vec2 velocity;
        const b2Vec2 expected = ReferencePosition(c.steps, &velocity);
        const b2Body* body = PhysicsTestRoom::BodyOf(ball);
        EXPECT_NEAR(body->GetPosition().y, expected.y, 1e-6f) << "fps " << c.fps;
        EXPECT_NEAR(body->GetLinearVelocity().y, velocity.y, 1e-6f) << "fps " << c.fps;
        // Dividing by a scale of 0.1 makes an error in metres ten times larger in pixels, and a
        // float near 100 is coarser than one near 10, so the tolerance is wider here.
        EXPECT_NEAR(ball->m_y, expected.y / kScale, 1e-4f) << "written back, fps " << c.fps;
    }
}

// Two updates are needed. The first, with no sub-steps, must still drop the force and write the
// body's place back; the second steps once and shows through the velocity whether the force
// survived.
TEST(PhysicsWorldStep, AnUpdateSpeedOfZeroStepsNothingButClearsForcesAndWritesBack)
{
    PhysicsTestRoom room(kScale, 0);
    CInstance* ball = room.Make(0, 100, 100);
    room.BindCircle(ball, 5, 1.0f);
    CPhysicsObject* physics = ball->m_pPhysicsObject;
    // The force acts at (10, 10), the body's centre in metres, so it would give sideways speed
    // without any spin.
    physics->ApplyForce(10.0f, 10.0f, 500.0f, 0.0f);
    // A wrong value on purpose: with no step the body stays at 10.0, so only the write-back can
    // turn -1 into 100.
    ball->m_x = -1.0f;
    room.World()->Update(60, false);
    EXPECT_FLOAT_EQ(physics->Body()->GetPosition().x, 10.0f) << "no step";
    EXPECT_FLOAT_EQ(ball->m_x, 100.0f) << "written back";

    room.World()->m_updateSpeed = 60;
    room.World()->Update(60, false);
    b2Vec2 velocity;
    ReferencePosition({1.0f / 60}, &velocity);
    EXPECT_FLOAT_EQ(physics->Body()->GetLinearVelocity().x, 0.0f) << "the force was cleared";
    // Gravity alone acted, for exactly one step, so the skipped frame left no time to catch up on.
    EXPECT_NEAR(physics->Body()->GetLinearVelocity().y, velocity.y, 1e-6f);
}

TEST(PhysicsWorldStep, ForcesActThroughEverySubStepOfTheFrame)
{
    PhysicsTestRoom room(kScale, 60);
    room.World()->SetGravity(0.0f, 0.0f);
    CInstance* ball = room.Make(0, 100, 100);
    room.BindCircle(ball, 5, 1.0f);
    b2Body* body = PhysicsTestRoom::BodyOf(ball);
    // A force equal to the mass gives 1 m/s^2. Box2D by default clears forces at the end of each
    // Step, which would leave 1/60 m/s here; 2/60 shows that the force lasts for both sub-steps
    // and is cleared after the frame.
    ball->m_pPhysicsObject->ApplyForce(10.0f, 10.0f, body->GetMass(), 0.0f);
    room.World()->Update(30, false);
    EXPECT_NEAR(body->GetLinearVelocity().x, 2.0f / 60, 1e-6f) << "1 m/s^2 for two steps of 1/60 s";
}

// Two overlapping balls of an object that collides with itself; the first.
CInstance* OverlappingBalls(PhysicsTestRoom& room)
{
    // The pair (0, 0) makes two instances of object 0 collide with one another. The tests here
    // register their events before PreparePairs and bind bodies afterwards. With centres 5 pixels
    // apart and radii of 5, the circles overlap from the first step.
    room.AddCollisionEvent(0, 0);
    PhysicsTestRoom::PreparePairs();
    CInstance* a = room.Make(0, 100, 100);
    room.BindCircle(a, 5, 1.0f);
    room.BindCircle(room.Make(0, 105, 100), 5, 1.0f);
    return a;
}

// A frame rate of zero or less ends the update before the write-back, unlike an update speed of
// zero, which still writes back. The overlapping pair is there so that a stray step would also
// show up as events.
TEST(PhysicsWorldStep, NoFrameRateMeansNothingHappens)
{
    for (int32_t fps : {0, -30}) {
        PhysicsTestRoom room(kScale, 60);
        CInstance* a = OverlappingBalls(room);
        // This value must survive, since a write-back would replace it with 100.
        a->m_x = -1.0f;
        room.World()->Update(fps, false);
        EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(a)->GetPosition().y, 10.0f) << fps;
        EXPECT_EQ(a->m_x, -1.0f) << "nothing written back, fps " << fps;
        EXPECT_TRUE(room.events.empty()) << fps;
    }
}

// The same room is updated twice, paused and then running, so the second half proves that the pair
// was able to raise events and the first half was not quiet for some other reason.
TEST(PhysicsWorldStep, APausedWorldMovesNothingAndRaisesNoEvents)
{
    PhysicsTestRoom room(kScale, 60);
    CInstance* a = OverlappingBalls(room);
    room.World()->m_paused = true;
    room.World()->Update(60, false);
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(a)->GetPosition().y, 10.0f);
    EXPECT_TRUE(room.events.empty());
    room.World()->m_paused = false;
    room.World()->Update(60, false);
    EXPECT_GT(PhysicsTestRoom::BodyOf(a)->GetPosition().y, 10.0f);
    // One touching pair gives two events, one with each ball as self.
    EXPECT_EQ(room.events.size(), 2u);
}

// Box2D's own SetGravity leaves sleeping bodies asleep, and a sleeping body is not moved by
// gravity. The wrapper therefore has to wake them, but not for a gravity of zero, which would give
// them nothing to do.
TEST(PhysicsWorldStep, NonZeroGravityWakesSleepingDynamicBodies)
{
    PhysicsTestRoom room(kScale, 60);
    CInstance* ball = room.Make(0, 100, 100);
    room.BindCircle(ball, 5, 1.0f);
    b2Body* body = PhysicsTestRoom::BodyOf(ball);
    body->SetAwake(false);
    room.World()->SetGravity(0.0f, 0.0f);
    EXPECT_FALSE(body->IsAwake());
    room.World()->SetGravity(0.0f, 20.0f);
    EXPECT_TRUE(body->IsAwake());
}

// The body stays at (100, 100) because gravity is off, so the whole change comes from the offset:
// (10, 0) turned by 90 degrees is (0, 10), which gives (100, 110). The image angle has the
// opposite sign to the rotation that was set.
TEST(PhysicsWorldStep, WriteBackAddsTheOffsetTurnedWithTheBody)
{
    PhysicsTestRoom room(kScale, 60);
    room.World()->SetGravity(0.0f, 0.0f);
    CInstance* crate = room.Make(0, 100, 100);
    room.BindBox(crate, 8, 8, 1.0f);
    CPhysicsObject* physics = crate->m_pPhysicsObject;
    physics->m_offsetX = 10.0f;
    physics->SetRotation(90.0f);
    room.World()->Update(60, false);
    EXPECT_NEAR(crate->m_x, 100.0f, 1e-4f);
    EXPECT_NEAR(crate->m_y, 110.0f, 1e-4f) << "(10, 0) turned by 90 degrees";
    EXPECT_NEAR(crate->m_imageAngle, -90.0f, 1e-4f);
}

// An offset with both parts, at turns where the sine and the cosine differ
// in size and sign: each part of the write-back shows.
TEST(PhysicsWorldStep, WriteBackTurnsBothPartsOfTheOffset)
{
    constexpr float kOffsetX = 10.0f, kOffsetY = 4.0f;
    for (const float degrees : {30.0f, 90.0f, 200.0f, -70.0f}) {
        PhysicsTestRoom room(kScale, 60);
        room.World()->SetGravity(0.0f, 0.0f);
        CInstance* crate = room.Make(0, 100, 100);
        room.BindBox(crate, 8, 8, 1.0f);
        CPhysicsObject* physics = crate->m_pPhysicsObject;
        physics->m_offsetX = kOffsetX;
        physics->m_offsetY = kOffsetY;
        physics->SetRotation(degrees);
        room.World()->Update(60, false);
        // The expected place is worked out apart from the code under test, in double. At 30
        // degrees the offset (10, 4) becomes (8.660 - 2, 5 + 3.464), so the crate is written to
        // about (106.660, 108.464).
        const double a = degrees * 3.14159265358979 / 180.0;
        EXPECT_NEAR(crate->m_x, 100.0 + kOffsetX * std::cos(a) - kOffsetY * std::sin(a), 1e-3) << degrees;
        EXPECT_NEAR(crate->m_y, 100.0 + kOffsetX * std::sin(a) + kOffsetY * std::cos(a), 1e-3) << degrees;
    }
}

// In a room with a world the update pass steps it in place of the motion
// stage and the collision pass; without one both run again.
TEST(PhysicsWorldStep, TheUpdatePassStepsTheWorldInPlaceOfMotionAndTheCollisionPass)
{
    PhysicsTestRoom room(kScale, 60);
    room.AddCollisionEvent(2, 3);
    PhysicsTestRoom::PreparePairs();
    CInstance* ball = room.Make(0, 100, 100);
    room.BindCircle(ball, 5, 1.0f);
    CInstance* walker = room.Make(2, 300, 300);
    CInstance* post = room.Make(3, 305, 300);
    // The walker has no body, so this speed and the post 5 pixels away matter to the ordinary
    // motion stage and collision pass alone.
    walker->m_hspeed = 4.0f;
    Run_Update();
    b2Vec2 velocity;
    ReferencePosition({1.0f / 60, 1.0f / 60}, &velocity);
    EXPECT_NEAR(PhysicsTestRoom::BodyOf(ball)->GetLinearVelocity().y, velocity.y, 1e-6f)
        << "two steps of 1/60 s at room speed 30";
    EXPECT_GT(ball->m_y, 100.0f);
    EXPECT_EQ(walker->m_x, 300.0f) << "no speed motion";
    EXPECT_EQ(room.EventsOf(walker), 0) << "no collision pass";

    // The same room without its world: the walker now moves from 300 to 304 and meets the post,
    // which shows that the earlier silence came from the world and not from the set-up.
    room.room->DeletePhysicsWorld();
    Run_Update();
    EXPECT_EQ(walker->m_x, 304.0f);
    EXPECT_EQ(room.EventsOf(walker), 1);
    (void)post;
}

// Two dynamic boxes pressed together touch at every sub-step. (A static
// partner would add the library's time-of-impact reports to the solver's.)
std::pair<CInstance*, CInstance*> PressedBoxes(PhysicsTestRoom& room)
{
    // The box sizes count from the centre, so the crate reaches to 110 and the other box begins at
    // 109.5: they overlap by half a pixel from the start. Equal and opposite speeds keep them
    // pressed together, and without gravity nothing else moves them.
    room.World()->SetGravity(0.0f, 0.0f);
    CInstance* crate = room.Make(0, 100, 100);
    CInstance* floor = room.Make(1, 119.5f, 100);
    room.BindBox(crate, 10, 10, 1.0f);
    room.BindBox(floor, 10, 10, 1.0f);
    crate->m_pPhysicsObject->SetLinearVelocity(1.0f, 0.0f);
    floor->m_pPhysicsObject->SetLinearVelocity(-1.0f, 0.0f);
    return {crate, floor};
}

// An update speed of 90 at 30 fps gives three sub-steps. Each adds a manifold to the pair's one
// record instead of a new record, hence 3 manifolds and 3 * 2 = 6 points, seen alike by both
// events.
TEST(PhysicsContacts, ThreeSubStepsOfTouchingGiveOneRecordAndOneEventPerInstance)
{
    PhysicsTestRoom room(kScale, 90);
    room.AddCollisionEvent(0, 1);
    room.AddCollisionEvent(1, 0);
    PhysicsTestRoom::PreparePairs();
    auto [crate, floor] = PressedBoxes(room);
    room.World()->Update(30, false);
    ASSERT_EQ(room.events.size(), 2u);
    EXPECT_EQ(room.EventsOf(crate), 1);
    EXPECT_EQ(room.EventsOf(floor), 1);
    for (const PhysicsTestRoom::Event& e : room.events) {
        EXPECT_EQ(e.manifolds, 3);
        EXPECT_EQ(e.points, 6) << "two points a manifold";
    }
    // Dispatch empties the stack, so the next frame starts without old records.
    EXPECT_EQ(room.World()->ContactCount(), 0) << "every record popped";
    EXPECT_EQ(room.World()->CurrentContact(), nullptr);
}

TEST(PhysicsContacts, QueriesAnswerForTheRecordBeingDispatched)
{
    PhysicsTestRoom room(kScale, 90);
    // The event handler captures nothing; these statics carry its answers out to the checks, which
    // run once the update is over.
    static int32_t s_count;
    static bool s_past;
    static b2Vec2 s_point;
    static b2Vec2 s_expected;
    static int32_t s_strangerCount;
    room.AddCollisionEvent(0, 1, [](CInstance* self, CInstance*) {
        const CPhysicsWorld* world = Physics_CurrentWorld();
        // Points are numbered through the manifolds in turn, two for each here: index 2 is 2 / 2 =
        // manifold 1, point 2 % 2 = 0. The valid indices run from 0 to 5, so the count itself is
        // the first index that must be refused.
        s_count = world->GetCollisionPointCount(self);
        // Index 2 is point 0 of the second manifold.
        world->GetCollisionPoint(self, 2, s_point.x, s_point.y);
        const ContactWorldData& w = world->CurrentContact()->worldData[1];
        // The record holds metres while the query answers in pixels, so the expected point is
        // divided by the scale.
        s_expected.Set(w.point0X / kScale, w.point0Y / kScale);
        float x = 0.0f;
        float y = 0.0f;
        s_past = world->GetCollisionPoint(self, s_count, x, y);
        s_strangerCount = world->GetCollisionPointCount(nullptr);
    });
    PhysicsTestRoom::PreparePairs();
    auto [crate, floor] = PressedBoxes(room);
    room.World()->Update(30, false);
    // This must hold before the rest means anything, because the statics start at zero and false,
    // which some of the checks below expect.
    ASSERT_EQ(room.EventsOf(crate), 1);
    EXPECT_EQ(s_count, 6);
    EXPECT_FLOAT_EQ(s_point.x, s_expected.x);
    EXPECT_FLOAT_EQ(s_point.y, s_expected.y);
    EXPECT_NEAR(s_point.x, 110.0f, 1.0f) << "where the boxes meet, in pixels";
    EXPECT_FALSE(s_past);
    EXPECT_EQ(s_strangerCount, 0);
    EXPECT_EQ(room.World()->GetCollisionPointCount(crate), 0) << "outside the dispatch";
}

// Box2D reports a sensor contact when it begins and when it ends, but passes it to no solver
// callback. The record must therefore come from the beginning, and the two later updates add
// nothing.
TEST(PhysicsContacts, TouchingSensorsRaiseOneEventWhenTheyBegin)
{
    PhysicsTestRoom room(kScale, 60);
    room.World()->SetGravity(0.0f, 0.0f);
    room.AddCollisionEvent(0, 1);
    room.AddCollisionEvent(1, 0);
    PhysicsTestRoom::PreparePairs();
    CInstance* a = room.Make(0, 100, 100);
    CInstance* b = room.Make(1, 104, 100);
    room.BindCircle(a, 5, 1.0f, true);
    room.BindCircle(b, 5, 1.0f, true);
    room.World()->Update(60, false);
    EXPECT_EQ(room.EventsOf(a), 1);
    EXPECT_EQ(room.EventsOf(b), 1);
    ASSERT_FALSE(room.events.empty());
    EXPECT_EQ(room.events[0].manifolds, 1);
    room.events.clear();
    room.World()->Update(60, false);
    room.World()->Update(60, false);
    EXPECT_TRUE(room.events.empty()) << "still touching: no new event";
}

// A-B touch in the first sub-step, C-D only in the second.
TEST(PhysicsContacts, TheNewestRecordDispatchesFirst)
{
    PhysicsTestRoom room(kScale, 60);
    room.World()->SetGravity(0.0f, 0.0f);
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {2, 3}, {3, 2}})
        room.AddCollisionEvent(x, y);
    PhysicsTestRoom::PreparePairs();
    CInstance* a = room.Make(0, 100, 100);
    CInstance* b = room.Make(1, 104, 100);
    CInstance* c = room.Make(2, 300, 100);
    // Radii of 5 leave a gap of 310.5 - 300 - 10 = 0.5 pixel. At 6 m/s c covers 0.1 m, or one
    // pixel, in a sub-step. Box2D looks for contacts before it moves bodies, so the overlap made
    // by the first sub-step is found in the second.
    CInstance* d = room.Make(3, 310.5f, 100);
    for (CInstance* i : {a, b, c, d})
        room.BindCircle(i, 5, 1.0f, true);
    c->m_pPhysicsObject->SetLinearVelocity(6.0f, 0.0f);
    room.World()->Update(30, false);
    ASSERT_EQ(room.events.size(), 4u);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(room.events[i].self == c || room.events[i].self == d) << i;
    for (int32_t i = 2; i < 4; ++i)
        EXPECT_TRUE(room.events[i].self == a || room.events[i].self == b) << i;
}

// The first event of the step destroys its other instance.
TEST(PhysicsContacts, AnInstanceDestroyedInACollisionEventGetsNoLaterEventsAndLosesItsBodyNextStep)
{
    PhysicsTestRoom room(kScale, 60);
    room.World()->SetGravity(0.0f, 0.0f);
    static bool s_destroyed;
    // A static keeps its value when the test is repeated in one process, so it is reset here.
    s_destroyed = false;
    auto destroyOther = [](CInstance*, CInstance* other) {
        if (!s_destroyed)
            other->m_instanceFlags |= INSTANCE_DELETED;
        s_destroyed = true;
    };
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            if (x != y)
                room.AddCollisionEvent(x, y, destroyOther);
        }
    }
    PhysicsTestRoom::PreparePairs();
    std::vector<CInstance*> all;
    for (int32_t object = 0; object < 3; ++object) {
        all.push_back(room.Make(object, 100 + static_cast<float>(object), 100));
        room.BindCircle(all.back(), 5, 1.0f, true);
    }
    // Three overlapping sensors give three records and six possible events. Both events of the
    // first record run; the record of the victim and the third instance is skipped; the record of
    // the two survivors gives two more. That makes four.
    room.World()->Update(60, false);
    ASSERT_GE(room.events.size(), 2u);
    CInstance* first = room.events[0].self;
    CInstance* victim = room.events[0].other;
    EXPECT_EQ(room.events[1].self, victim) << "the second event of the same record still runs";
    EXPECT_EQ(room.EventsOf(victim), 1);
    EXPECT_EQ(room.EventsOf(first), 2);
    EXPECT_EQ(room.events.size(), 4u) << "the victim's other record is skipped";
    EXPECT_NE(victim->m_pPhysicsObject, nullptr) << "the body stays until the next step";

    room.World()->Update(60, false);
    EXPECT_EQ(victim->m_pPhysicsObject, nullptr);
    // Three bodies were bound, and the update after the deletion removed the victim's.
    EXPECT_EQ(room.BodyCount(), 2);
}

TEST(PhysicsContacts, TheStackGrowsByTenRecords)
{
    PhysicsTestRoom room(kScale, 60);
    room.World()->SetGravity(0.0f, 0.0f);
    room.AddCollisionEvent(0, 0);
    PhysicsTestRoom::PreparePairs();
    EXPECT_EQ(room.World()->ContactCapacity(), 10);
    // 6 overlapping sensors: 15 pairs.
    for (int32_t i = 0; i < 6; ++i)
        room.BindCircle(room.Make(0, 100 + static_cast<float>(i), 100), 5, 1.0f, true);
    // Centres lie at most 5 pixels apart, so 6 * 5 / 2 = 15 pairs touch at once. They pass the
    // first ten places, the stack grows once to 20, and 15 * 2 = 30 events show that no record was
    // lost in growing.
    room.World()->Update(60, false);
    EXPECT_EQ(room.events.size(), 30u);
    EXPECT_EQ(room.World()->ContactCapacity(), 20);
}

} // namespace
