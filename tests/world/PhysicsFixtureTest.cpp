// Fixture definitions, their shapes and points, binding them to instances,
// bodies made from objects' physics settings, collision categories, and
// the checks that keep bad shapes and numbers away from the library.
#include "tests/world/PhysicsTestRoom.h"

#include "base/console/ReportError.h"
#include "runtime/objects/CInstance.h"
#include "tests/support/ValueTestSupport.h"
#include "world/builtins/Builtins_Physics.h"
#include "world/instances/InstanceImage.h"
#include "world/physics/Builtins_PhysicsFixture.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/physics/PhysicsCategories.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kScale = 0.1f;
// Used to check that values which are not numbers are stopped. NaN compares false with everything,
// so a plain range test can let it through.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Calls a builtin with numeric arguments, self the instance (or null).
RValue Call(TSLBuiltinFunction f, std::vector<double> args, CInstance* self = nullptr)
{
    std::vector<RValue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        RValue_FromReal(&values[i], args[i]);
    // The result starts unset, so a value read by a test was written by the builtin. The same
    // instance is passed as both self and other.
    RValue result;
    RValue_InitUnset(&result);
    f(result, self, self, static_cast<int>(values.size()), values.data());
    return result;
}

class PhysicsFixtureTest : public ::testing::Test
{
protected:
    PhysicsTestRoom room{kScale, 60, 40};
};

TEST_F(PhysicsFixtureTest, IdsStartAtOneAndAreNeverReused)
{
    const RValue first = Call(F_PhysicsFixtureCreate, {});
    EXPECT_EQ(first.real, 1.0);
    Call(F_PhysicsFixtureDelete, {1});
    EXPECT_EQ(PhysicsFixture_Find(1), nullptr);
    // The only definition was deleted, yet the next id is 2. A stale id therefore gives the error
    // below instead of reaching a newer definition, and it reads the same as an id not yet given
    // out.
    EXPECT_EQ(Call(F_PhysicsFixtureCreate, {}).real, 2.0);
    EXPECT_EQ(ReportedError([] { Call(F_PhysicsFixtureDelete, {1}); }), "The physics fixture does not exist");
    EXPECT_EQ(ReportedError([] { Call(F_PhysicsFixtureSetDensity, {7, 1}); }), "The physics fixture does not exist");
}

TEST_F(PhysicsFixtureTest, PolygonPointsMustRunClockwiseOnScreen)
{
    // With y running down, right then down is clockwise. The second row visits the same corners
    // the other way round.
    const struct
    {
        float points[3][2];
        bool accepted;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}}, true},
        {{{0, 0}, {10, 10}, {10, 0}}, false},
    };
    for (const auto& c : cases) {
        CPhysicsFixture* f = PhysicsFixture_Create();
        f->SetPolygonShape();
        // Two points have no turning direction yet, so both orders are accepted up to here and
        // only the third point can be refused.
        EXPECT_TRUE(f->AddPoint(c.points[0][0], c.points[0][1]));
        EXPECT_TRUE(f->AddPoint(c.points[1][0], c.points[1][1]));
        const std::string error = ReportedError([&] { f->AddPoint(c.points[2][0], c.points[2][1]); });
        if (c.accepted) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(f->PointCount(), 3);
        } else {
            EXPECT_EQ(error, "ERROR: The polygon shape for fixture " + std::to_string(f->m_id) +
                                 " is concave or ordered anti-clockwise");
            EXPECT_EQ(f->PointCount(), 3) << "the refused point stays, as it was appended first";
            EXPECT_EQ(
                ReportedError([&] { EXPECT_NE(room.World()->AddFixture(f, room.Make(0, 50, 50), 0, 0, false), -1); }),
                "")
                << "the kept points bind as their hull";
        }
    }
}

TEST_F(PhysicsFixtureTest, ANinthPolygonPointFailsWithTheBuiltinsMessage)
{
    const double id = Call(F_PhysicsFixtureCreate, {}).real;
    Call(F_PhysicsFixtureSetPolygonShape, {id});
    // A clockwise octagon (on screen) of radius 50 pixels.
    for (int32_t i = 0; i < 8; ++i) {
        // Steps of 45 degrees. As y runs down, a growing angle goes clockwise on screen, the
        // direction a polygon has to follow.
        const double a = i * 3.14159265358979 / 4;
        EXPECT_EQ(ReportedError([&] { Call(F_PhysicsFixtureAddPoint, {id, 50 * std::cos(a), 50 * std::sin(a)}); }),
                  "")
            << i;
    }
    EXPECT_EQ(ReportedError([&] { Call(F_PhysicsFixtureAddPoint, {id, 50, 0.5}); }),
              "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
    // The ninth point was not kept, unlike one refused for its order, which stays in the list.
    EXPECT_EQ(PhysicsFixture_Find(static_cast<int32_t>(id))->PointCount(), 8);
}

TEST_F(PhysicsFixtureTest, AChainTakesAnyNumberOfPointsGrowingItsListByHalf)
{
    CPhysicsFixture* f = PhysicsFixture_Create();
    f->SetChainShape(false);
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 13; ++i) {
        ASSERT_TRUE(f->AddPoint(static_cast<float>(i), 0.0f));
        if (capacities.empty() || capacities.back() != f->PointCapacity())
            capacities.push_back(f->PointCapacity());
    }
    // The list starts with room for 8. The ninth point makes it 8 + 4 = 12 and the thirteenth 12 +
    // 6 = 18, so 13 points are just enough to see both growths.
    EXPECT_EQ(capacities, (std::vector<int32_t>{8, 12, 18}));
}

TEST_F(PhysicsFixtureTest, ShapesThatTakeNoPointsRefuseThem)
{
    CPhysicsFixture* f = PhysicsFixture_Create();
    // A definition without a shape raises a script error, while boxes, circles and edges below
    // simply answer false.
    EXPECT_EQ(ReportedError([&] { f->AddPoint(1, 1); }),
              "physics_fixture_add_point called without shape having been set");
    f->SetBoxShape(1, 1);
    EXPECT_FALSE(f->AddPoint(1, 1));
    f->SetCircleShape(1);
    EXPECT_FALSE(f->AddPoint(1, 1));
    f->SetEdgeShape(0, 0, 1, 1);
    EXPECT_FALSE(f->AddPoint(1, 1));
    EXPECT_EQ(f->PointCount(), 2) << "the edge's end points";
}

TEST_F(PhysicsFixtureTest, DensityAndTheKinematicFlagChooseTheBodyType)
{
    const struct
    {
        float density;
        bool kinematic;
        b2BodyType type;
    } cases[] = {{0.0f, false, b2_staticBody}, {0.0f, true, b2_kinematicBody}, {1.0f, false, b2_dynamicBody}};
    for (const auto& c : cases) {
        CInstance* instance = room.Make(0, 100, 100);
        CPhysicsFixture* f = PhysicsFixture_Create();
        f->SetBoxShape(1, 1);
        f->m_definition.density = c.density;
        f->m_kinematic = c.kinematic;
        // AddFixture returns the fixture's number on its body. The first is 0, which also shows
        // that the body is new.
        ASSERT_EQ(room.World()->AddFixture(f, instance, 0, 0, false), 0);
        EXPECT_EQ(PhysicsTestRoom::BodyOf(instance)->GetType(), c.type) << c.density << " " << c.kinematic;
        // A second fixture does not change the type of a body that has one.
        f->m_definition.density = 1.0f - c.density;
        // The density has been turned round, 0 to 1 or 1 to 0, so a type chosen afresh would
        // differ. The body keeps the one its first fixture gave it.
        EXPECT_EQ(room.World()->AddFixture(f, instance, 0, 0, false), 1);
        EXPECT_EQ(PhysicsTestRoom::BodyOf(instance)->GetType(), c.type);
    }
}

TEST_F(PhysicsFixtureTest, TwoFixturesOnOneInstanceAreNumberedAndIdsAreNotReused)
{
    CInstance* instance = room.Make(0, 100, 100);
    EXPECT_EQ(room.BindBox(instance, 8, 8, 1.0f), 0);
    EXPECT_EQ(room.BindCircle(instance, 4, 1.0f), 1);
    CPhysicsObject* physics = instance->m_pPhysicsObject;
    EXPECT_TRUE(physics->RemoveFixture(0));
    EXPECT_FALSE(physics->RemoveFixture(0));
    // The freed number 0 is not given out again, so a script holding it cannot end up acting on
    // the newer box.
    EXPECT_EQ(room.BindBox(instance, 8, 8, 1.0f), 2);
    EXPECT_EQ(physics->Body()->GetFixtureList()->GetNext()->GetNext(), nullptr) << "two fixtures left";
    // The removed number reads as density 0 even though two other fixtures remain on the body,
    // while 2 reads the density it was bound with.
    EXPECT_EQ(physics->GetDensity(0), 0.0f) << "removed";
    EXPECT_EQ(physics->GetDensity(2), 1.0f);
}

TEST_F(PhysicsFixtureTest, BindExtShiftsTheShapeAndLeavesTheInstanceWhereItIs)
{
    CInstance* instance = room.Make(0, 100, 100);
    const double id = Call(F_PhysicsFixtureCreate, {}).real;
    Call(F_PhysicsFixtureSetBoxShape, {id, 5, 5});
    Call(F_PhysicsFixtureSetDensity, {id, 1});
    // The offset is 10 pixels to the right and none down. The returned 0 is the fixture's number
    // on the body, and -1 names the calling instance.
    EXPECT_EQ(Call(F_PhysicsFixtureBindExt, {id, -1, 10, 0}, instance).real, 0.0);
    const b2Body* body = PhysicsTestRoom::BodyOf(instance);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 10.0f);
    // The cast holds because the library stores a box as a polygon shape. The loop below looks for
    // its leftmost corner, in metres relative to the body.
    const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    float minX = 1e9f;
    for (int32_t i = 0; i < box->m_count; ++i)
        minX = std::min(minX, box->m_vertices[i].x);
    EXPECT_NEAR(minX, 0.5f, 1e-6f) << "shifted by 10 pixels: -0.5 m + 1 m";
    // Without gravity nothing moves the body, so any change in the instance after the update would
    // come from the offset leaking into its position.
    room.World()->SetGravity(0, 0);
    room.World()->Update(60, false);
    EXPECT_FLOAT_EQ(instance->m_x, 100.0f);
    EXPECT_FLOAT_EQ(instance->m_y, 100.0f);
    EXPECT_NE(PhysicsFixture_Find(static_cast<int32_t>(id)), nullptr) << "the definition can be bound again";
}

TEST_F(PhysicsFixtureTest, BindingNeedsADefinitionAndAWorld)
{
    CInstance* instance = room.Make(0, 100, 100);
    EXPECT_EQ(ReportedError([&] { Call(F_PhysicsFixtureBind, {9, -1}, instance); }),
              "The physics fixture does not exist");
    const double id = Call(F_PhysicsFixtureCreate, {}).real;
    // The definition exists but has had no shape set, which is reported with the object's name.
    EXPECT_EQ(ReportedError([&] { Call(F_PhysicsFixtureBind, {id, -1}, instance); }),
              "No fixture shape data present for o_0\n");
    EXPECT_EQ(Call(F_PhysicsFixtureBind, {id, -4}, instance).real, -1.0) << "a target that names no instance";
    room.room->DeletePhysicsWorld();
    // The definition still has no shape, yet the message is about the world, so the world is
    // checked before the shape.
    EXPECT_EQ(ReportedError([&] { Call(F_PhysicsFixtureBind, {id, -1}, instance); }),
              "Cannot bind a fixture if no physics world exists for the current room");
    EXPECT_EQ(ReportedError([&] { Call(F_PhysicsFixtureSetCircleShape, {id, 4}); }),
              "The current room does not have a physics world representation");
}

TEST_F(PhysicsFixtureTest, ACircleObjectAtImageScaleTwoSitsAtItsCentre)
{
    // Centre (8, 8), radius 8 (point 1's x).
    PhysicsTestRoom::UsePhysics(0, 0, {8, 8, 8, 0}, 1.0f);
    CInstance* instance = room.Make(0, 100, 100);
    Instance_SetImageXScale(instance, 2.0f);
    Instance_SetImageYScale(instance, 2.0f);
    // The body is built again because the image scale changed after the instance was made.
    Instance_RecreatePhysicsBody(instance, room.room.get());
    const b2Body* body = PhysicsTestRoom::BodyOf(instance);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius, 16.0f * kScale);
    // The centre offset is scaled as well: 8 * 2 = 16 pixels from the origin gives 116 pixels, or
    // 11.6 metres. The body sits at the circle's centre, not at the instance's origin.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 11.6f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 11.6f);
    room.World()->SetGravity(0, 0);
    room.World()->Update(60, false);
    // The update has to take the 16 pixels off again. Copying the body's position straight back
    // would move the instance to 116.
    EXPECT_FLOAT_EQ(instance->m_x, 100.0f);
    EXPECT_FLOAT_EQ(instance->m_y, 100.0f);

    // Scales of 2 and 3 would stretch the circle into an ellipse, which the circle shape cannot
    // hold, so this ends in an error.
    Instance_SetImageYScale(instance, 3.0f);
    EXPECT_EQ(ReportedError([&] { Instance_RecreatePhysicsBody(instance, room.room.get()); }),
              "Image scale for physics object using circle collision should not vary across axes: o_0\n");
    EXPECT_EQ(PhysicsFixture_Find(3), nullptr) << "the temporary definitions went";
}

TEST_F(PhysicsFixtureTest, ObjectsPhysicsSettingsMakeTheBody)
{
    PhysicsTestRoom::UsePhysics(0, 2, {0, 0, 16, 0, 16, 16, 0, 16}, 0.0f);
    CObject* object = Object_Find(0);
    // The settings have to be in place before the instance is made, because its body is built from
    // them at that moment.
    object->m_kinematic = 1;
    object->m_sensor = 1;
    object->m_linearDamping = 0.5f;
    CInstance* instance = room.Make(0, 100, 100);
    const b2Body* body = PhysicsTestRoom::BodyOf(instance);
    ASSERT_NE(body, nullptr) << "made when the room creates the instance";
    EXPECT_EQ(body->GetType(), b2_kinematicBody);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 10.0f);

    // A mirrored instance takes its points in reverse and still binds.
    CInstance* mirrored = room.Make(0, 200, 100);
    // Mirroring turns the clockwise points anti-clockwise, which a polygon refuses. They have to
    // be taken backwards for this to raise no error.
    Instance_SetImageXScale(mirrored, -1.0f);
    EXPECT_EQ(ReportedError([&] { Instance_RecreatePhysicsBody(mirrored, room.room.get()); }), "");
    EXPECT_NE(PhysicsTestRoom::BodyOf(mirrored), nullptr);

    // A changed object takes its body along; no settings, no body.
    Instance_DestroyPhysicsBody(instance);
    // The pointer is cleared along with the body, and the single body left in the world is the
    // mirrored instance's.
    EXPECT_EQ(instance->m_pPhysicsObject, nullptr);
    EXPECT_EQ(room.BodyCount(), 1);
}

TEST_F(PhysicsFixtureTest, AnObjectWithoutShapePointsGetsNoBody)
{
    PhysicsTestRoom::UsePhysics(0, 1, {}, 1.0f);
    CInstance* instance = room.Make(0, 100, 100);
    EXPECT_EQ(instance->m_pPhysicsObject, nullptr);
    // Made while object 1 still has no physics settings, so creating it raises nothing and the
    // error can be caught from the rebuild below.
    CInstance* corrupt = room.Make(1, 100, 100);
    // A circle needs its centre and then a second point whose x is the radius. Two numbers give
    // only the centre.
    PhysicsTestRoom::UsePhysics(1, 0, {8, 8}, 1.0f);
    EXPECT_EQ(ReportedError([&] { Instance_RecreatePhysicsBody(corrupt, room.room.get()); }),
              "Corrupt shape data for o_1\n");
}

TEST_F(PhysicsFixtureTest, TheThirtyThirdObjectWithCollisionEventsFindsNoCategory)
{
    // Objects 0..32 each collide with object 39.
    for (int32_t object = 0; object <= 32; ++object)
        room.AddCollisionEvent(object, 39);
    // Runs once all the events are added and before the first bind, which needs the pairs to
    // assign the categories.
    PhysicsTestRoom::PreparePairs();
    // Each of the first 32 objects takes a collision category of its own, and the bind has to
    // succeed for all of them, or the failure of the next one would prove nothing.
    for (int32_t object = 0; object < 32; ++object)
        ASSERT_EQ(room.BindBox(room.Make(object, 100, 100), 4, 4, 1.0f), 0) << object;
    CInstance* last = room.Make(32, 100, 100);
    EXPECT_EQ(ReportedError([&] { room.BindBox(last, 4, 4, 1.0f); }),
              "Unable to assign a collision category for object o_32.\nConsider using parenting to reduce collision "
              "overheads where possible.");
    EXPECT_EQ(last->m_pPhysicsObject, nullptr) << "no fixture";
}

TEST_F(PhysicsFixtureTest, ObjectsWithACollisionEventCollideWhicheverIsBoundFirst)
{
    room.AddCollisionEvent(0, 1);
    PhysicsTestRoom::PreparePairs();
    for (bool floorFirst : {false, true}) {
        // The event log is emptied so that the check below counts only the contacts of this round.
        room.events.clear();
        CInstance* crate = room.Make(0, 100, 150);
        CInstance* floor = room.Make(1, 100, 200);
        if (floorFirst)
            room.BindBox(floor, 100, 10, 0.0f);
        room.BindBox(crate, 10, 10, 1.0f);
        if (!floorFirst)
            room.BindBox(floor, 100, 10, 0.0f);
        const b2Fixture* a = PhysicsTestRoom::BodyOf(crate)->GetFixtureList();
        const b2Fixture* b = PhysicsTestRoom::BodyOf(floor)->GetFixtureList();
        // The event belongs to object 0 alone, yet the pair must be let through for both binding
        // orders.
        EXPECT_TRUE(Physics_ShouldCollide(a, b)) << floorFirst;
        for (int32_t frame = 0; frame < 90; ++frame)
            room.World()->Update(60, false);
        // The floor's centre is at 200 and its half height is 10, so its top is at 190. The crate,
        // also 10 from centre to edge, comes to rest at 180.
        EXPECT_NEAR(crate->m_y, 180.0f, 1.0f) << "landed on the floor, floor first " << floorFirst;
        EXPECT_GT(room.EventsOf(crate), 0);
        // Both bodies go before the next round, or the old crate and floor would still be in the
        // world and take part in it.
        Instance_DestroyPhysicsBody(crate);
        Instance_DestroyPhysicsBody(floor);
    }
}

TEST_F(PhysicsFixtureTest, ObjectsWithoutCollisionEventsCollideOnlyThroughAPositiveGroup)
{
    // In the library, two fixtures with the same positive group collide whatever their categories,
    // those with the same negative group do not, and group 0 leaves it to the categories. These
    // objects have no collision event, so only group 1 should hold the crate.
    for (int32_t group : {0, 1, -1}) {
        CInstance* crate = room.Make(2, 100, 150);
        CInstance* floor = room.Make(3, 100, 200);
        for (CInstance* i : {crate, floor}) {
            CPhysicsFixture* f = PhysicsFixture_Create();
            // Sizes set directly on a definition are half extents in metres: 1 is 10 pixels at
            // this scale, and the floor reaches 10 metres to each side.
            f->SetBoxShape(i == crate ? 1.0f : 10.0f, 1.0f);
            f->m_definition.density = i == crate ? 1.0f : 0.0f;
            f->m_definition.filter.groupIndex = static_cast<int16_t>(group);
            room.World()->AddFixture(f, i, 0, 0, false);
        }
        for (int32_t frame = 0; frame < 90; ++frame)
            room.World()->Update(60, false);
        if (group > 0)
            EXPECT_NEAR(crate->m_y, 180.0f, 1.0f) << "group " << group;
        else
            EXPECT_GT(crate->m_y, 200.0f) << "fell through, group " << group;
        // The falling crate and the floor are removed so that the next group starts with an empty
        // place.
        Instance_DestroyPhysicsBody(crate);
        Instance_DestroyPhysicsBody(floor);
    }
}

// A definition of the shape from points (metres).
CPhysicsFixture* PointsFixture(bool chain, bool loop, std::initializer_list<b2Vec2> points)
{
    CPhysicsFixture* f = PhysicsFixture_Create();
    if (chain)
        f->SetChainShape(loop);
    else
        f->SetPolygonShape();
    for (const b2Vec2& p : points)
        f->AddPoint(p.x, p.y);
    return f;
}

// The box itself, 1 metre from centre to edge, is sound, so a refusal can only come from the
// density or damping passed in.
CPhysicsFixture* BoxFixture(float density, float linearDamping)
{
    CPhysicsFixture* f = PhysicsFixture_Create();
    f->SetBoxShape(1, 1);
    f->m_definition.density = density;
    f->m_linearDamping = linearDamping;
    return f;
}

// Each of these would stop the process inside the library.
TEST_F(PhysicsFixtureTest, ShapesAndNumbersTheLibraryWouldRejectAreRefusedWithAScriptError)
{
    CInstance* instance = room.Make(0, 100, 100);
    const struct
    {
        const char* what;
        CPhysicsFixture* (*make)();
    } bindings[] = {
        {"two polygon points", [] { return PointsFixture(false, false, {{0, 0}, {1, 0}}); }},
        {"points on a line", [] { return PointsFixture(false, false, {{0, 0}, {1, 0}, {2, 0}}); }},
        {"points closer than the weld distance",
         [] { return PointsFixture(false, false, {{0, 0}, {0.001f, 0}, {0, 1}}); }},
        {"a chain with repeated points", [] { return PointsFixture(true, false, {{0, 0}, {0, 0}}); }},
        {"a loop of two points", [] { return PointsFixture(true, true, {{0, 0}, {1, 0}}); }},
        {"a negative density", [] { return BoxFixture(-1, 0); }},
        {"a negative damping", [] { return BoxFixture(1, -1); }},
        {"a box too small to have mass", [] {
             // The box measures 2e-5 metres a side, an area of 4e-10. That is below the smallest
             // area the library accepts for a polygon, though the density is positive.
             CPhysicsFixture* f = BoxFixture(1, 0);
             f->SetBoxShape(1e-5f, 1e-5f);
             return f;
         }},
    };
    for (const auto& b : bindings) {
        CPhysicsFixture* f = b.make();
        // Only the presence of an error is checked here, since the wording differs by case. The
        // next check makes sure that a refused fixture leaves no empty body on the instance.
        EXPECT_NE(ReportedError([&] { room.World()->AddFixture(f, instance, 0, 0, false); }), "") << b.what;
        EXPECT_EQ(instance->m_pPhysicsObject, nullptr) << b.what;
    }
    EXPECT_NE(ReportedError([] { PhysicsFixture_Create()->SetCircleShape(kNaN); }), "");
    EXPECT_NE(ReportedError([] { PhysicsFixture_Create()->SetBoxShape(0, 1); }), "") << "no extent";
    EXPECT_NE(ReportedError([] { PointsFixture(false, false, {{kNaN, 0}}); }), "");
    // The fixture is sound this time and the instance's position is not. It is put back
    // afterwards, because the last bind has to succeed on the same instance.
    instance->m_x = kNaN;
    EXPECT_NE(ReportedError([&] { room.BindBox(instance, 8, 8, 1.0f); }), "") << "position";
    instance->m_x = 100;
    // None of the refusals may leave a body behind in the world, even one that no instance points
    // to.
    EXPECT_EQ(room.BodyCount(), 0);
    EXPECT_EQ(ReportedError([&] { room.BindBox(instance, 8, 8, 1.0f); }), "") << "a sound fixture still binds";
    // Moving an existing body is guarded too. The message holds the failed condition followed by
    // the object's name.
    EXPECT_EQ(ReportedError([&] { instance->m_pPhysicsObject->SetPosition(kNaN, 0); }), "position.IsValid() o_0");
}

TEST_F(PhysicsFixtureTest, WorldCreationRefusesAScaleThatIsNotAPositiveNumber)
{
    room.room->DeletePhysicsWorld();
    // Zero, a negative number, NaN and infinity (1.0 / 0.0) are all refused. NaN is neither above
    // nor below zero, so testing for a scale of 0 or less would miss it.
    for (double scale : {0.0, -0.1, static_cast<double>(kNaN), 1.0 / 0.0}) {
        EXPECT_EQ(ReportedError([&] { Call(F_PhysicsWorldCreate, {scale}); }),
                  "physics_world_create() - the scale must be a positive number of metres per pixel")
            << scale;
        EXPECT_EQ(room.World(), nullptr) << scale;
    }
    Call(F_PhysicsWorldCreate, {0.1});
    ASSERT_NE(room.World(), nullptr);
    CInstance* instance = room.Make(0, 100, 100);
    room.BindBox(instance, 8, 8, 1.0f);
    CPhysicsWorld* world = room.World();
    // A second call changes the scale and update speed of the existing world. Replacing the world
    // would lose the body bound just before.
    Call(F_PhysicsWorldCreate, {0.05});
    EXPECT_EQ(room.World(), world) << "the same world";
    EXPECT_FLOAT_EQ(world->Scale(), 0.05f);
    EXPECT_EQ(world->m_updateSpeed, 30) << "the room speed";
    EXPECT_EQ(room.BodyCount(), 1) << "the same bodies";
    Run_CurrentRoom = nullptr;
    EXPECT_EQ(ReportedError([&] { Call(F_PhysicsWorldCreate, {0.1}); }),
              "No room is available to create a physics world for");
    // Run_CurrentRoom is global, so it has to point at the room again once the error for a missing
    // room has been seen.
    Run_CurrentRoom = room.room.get();
}

TEST_F(PhysicsFixtureTest, ADestroyedWorldLeavesItsInstancesWithoutBodies)
{
    CInstance* instance = room.Make(0, 100, 100);
    room.BindBox(instance, 8, 8, 1.0f);
    ASSERT_NE(instance->m_pPhysicsObject, nullptr);
    room.room->DeletePhysicsWorld();
    // Deleting the world frees its bodies, so the instance's pointer must be cleared with it or it
    // would be left dangling.
    EXPECT_EQ(instance->m_pPhysicsObject, nullptr);
}

} // namespace
