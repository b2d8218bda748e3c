// Joints between instance bodies: ids, the create builtins and their
// checks, the value selectors in pixels and degrees, motors, and deletion
// with a body or a joint the joint depends on.
#include "tests/world/PhysicsTestRoom.h"

#include "runtime/objects/CInstance.h"
#include "tests/support/ValueTestSupport.h"
#include "world/physics/Builtins_PhysicsJoint.h"
#include "world/physics/CPhysicsJoint.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/Instance_PhysicsBody.h"

#include <box2d/b2_distance_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the joint builtins in a room with a live physics world and compares what they return with
// the Box2D joints behind the ids. A fixture supplies a fixed and a dynamic body, the tests create
// joints between them by builtin call, then read values back through selectors or look at the
// library joint itself. Script values are in pixels and mostly degrees, library values in metres
// and radians, at 0.1 metre a pixel. Joint ids are looked up outside the room, so the fixture
// clears them apart from it.
constexpr float kScale = 0.1f;
constexpr double kPi = 3.14159265358979;

class PhysicsJointTest : public ::testing::Test
{
protected:
    // The room member is already built when this body runs. The id test expects 1 for its first
    // joint, so nothing may carry over from an earlier test.
    PhysicsJointTest() { PhysicsJoint_FreeAll(); }
    ~PhysicsJointTest() override
    {
        // Members are destroyed after the destructor's body, so without this reset the joints
        // would be freed while their world still stood.
        room.reset();
        PhysicsJoint_FreeAll();
    }

    // A static anchor body (self) at (100, 100) and a dynamic box (other)
    // at (100, 200), 10 x 10 pixels.
    void MakePair()
    {
        // The object indices 0 and 1 matter too: a later test looks up index 1 and expects b.
        a = room->Make(0, 100, 100);
        // The 5s are half extents, giving 10 pixels a side. The last argument makes the difference
        // between the two bodies: 0 for the fixed one, 1 for the dynamic one.
        room->BindBox(a, 5, 5, 0.0f);
        b = room->Make(1, 100, 200);
        room->BindBox(b, 5, 5, 1.0f);
    }

    double Get(int32_t id, int32_t selector)
    {
        // Ids and selectors travel as doubles because builtin arguments are script numbers.
        return PhysicsTest_Call(F_PhysicsJointGetValue, {static_cast<double>(id), static_cast<double>(selector)}, a, b).real;
    }
    void Set(int32_t id, int32_t selector, double value)
    {
        PhysicsTest_Call(F_PhysicsJointSetValue, {static_cast<double>(id), static_cast<double>(selector), value}, a, b);
    }
    int32_t Distance()
    {
        // In the create calls -1 stands for self (a) and -2 for other (b). The anchors are the two
        // body positions, so the joint starts 100 pixels long, 10 metres in the library.
        return static_cast<int32_t>(PhysicsTest_Call(F_PhysicsJointDistanceCreate, {-1, -2, 100, 100, 100, 200, 0}, a, b).real);
    }
    int32_t Revolute(double lower, double upper)
    {
        // The pin sits on a, leaving b 100 pixels away from it. The limits are in degrees, and the
        // 1 after them switches them on.
        return static_cast<int32_t>(
            PhysicsTest_Call(F_PhysicsJointRevoluteCreate, {-1, -2, 100, 100, lower, upper, 1, 0, 0, 0, 0}, a, b).real);
    }
    float BodyDistance() const
    {
        // Box2D positions are in metres; dividing by the scale gives pixels, e.g. 10 / 0.1 = 100.
        return (PhysicsTestRoom::BodyOf(a)->GetPosition() - PhysicsTestRoom::BodyOf(b)->GetPosition()).Length() /
               kScale;
    }

    std::unique_ptr<PhysicsTestRoom> room = std::make_unique<PhysicsTestRoom>(kScale, 60);
    // MakePair must fill both pointers before a helper is used, and again once the room has been
    // replaced.
    CInstance* a = nullptr;
    CInstance* b = nullptr;
};

TEST_F(PhysicsJointTest, IdsStartAtOneAndContinueInTheNextRoom)
{
    MakePair();
    EXPECT_EQ(Distance(), 1);
    EXPECT_EQ(Revolute(0, 0), 2);
    room.reset();
    // Ending the room removes its joints from the lookup, yet the numbering is not wound back:
    // after 1 and 2 the next room's first joint is 3, so a stale id cannot hit a new joint.
    EXPECT_EQ(PhysicsJoint_Find(1), nullptr);
    room = std::make_unique<PhysicsTestRoom>(kScale, 60);
    MakePair();
    EXPECT_EQ(Distance(), 3);
}

TEST_F(PhysicsJointTest, SelectorsReadAndWriteInPixelsAndDegrees)
{
    MakePair();
    const int32_t revolute = Revolute(-45, 45);
    // The cast down from the base joint holds because the id came from the revolute builtin.
    const auto* library = static_cast<b2RevoluteJoint*>(PhysicsJoint_Find(revolute)->Joint());
    // -45 degrees becomes -0.785 radians and stays the lower limit; limits do not change sign or
    // swap places on the way in.
    EXPECT_NEAR(library->GetLowerLimit(), -kPi / 4, 1e-6);
    EXPECT_NEAR(library->GetUpperLimit(), kPi / 4, 1e-6);
    EXPECT_NEAR(Get(revolute, JOINT_LOWER_ANGLE_LIMIT), -45.0, 1e-4);
    Set(revolute, JOINT_UPPER_ANGLE_LIMIT, 30);
    EXPECT_NEAR(Get(revolute, JOINT_UPPER_ANGLE_LIMIT), 30.0, 1e-4);
    EXPECT_EQ(Get(revolute, JOINT_ANGLE_LIMITS), 1.0);
    EXPECT_NEAR(Get(revolute, JOINT_ANCHOR_A_Y), 100.0, 1e-3);

    const int32_t distance = Distance();
    EXPECT_NEAR(Get(distance, JOINT_LENGTH_1), 100.0, 1e-3);
    // 50 pixels are 5 metres. Box2D keeps the length apart from its upper limit, so the write has
    // to bring both down.
    Set(distance, JOINT_LENGTH_1, 50);
    const auto* rod = static_cast<b2DistanceJoint*>(PhysicsJoint_Find(distance)->Joint());
    EXPECT_NEAR(rod->GetLength(), 5.0, 1e-5);
    EXPECT_NEAR(rod->GetMaxLength(), 5.0, 1e-5);
    EXPECT_NEAR(Get(distance, JOINT_LENGTH_1), 50.0, 1e-3);
    // A motor speed is no distance joint's: reads 0 and writes nothing.
    EXPECT_EQ(Get(distance, JOINT_MOTOR_SPEED), 0.0);
    Set(distance, JOINT_MOTOR_SPEED, 7);
    EXPECT_EQ(Get(distance, JOINT_MOTOR_SPEED), 0.0);
    // A selector number that matches nothing on this joint reads 0, as does one belonging to
    // another joint kind.
    EXPECT_EQ(Get(distance, 25), 0.0);
    EXPECT_EQ(Get(distance, -1), 0.0);
    // Frequency and ratio read back as given.
    Set(distance, JOINT_FREQUENCY, 4);
    Set(distance, JOINT_DAMPING_RATIO, 0.5);
    EXPECT_FLOAT_EQ(Get(distance, JOINT_FREQUENCY), 4.0f);
    EXPECT_FLOAT_EQ(Get(distance, JOINT_DAMPING_RATIO), 0.5f);
    // Box2D works with stiffness, not frequency, so a value above 0 shows that the frequency was
    // converted and passed on, not merely stored for reading back.
    EXPECT_GT(rod->GetStiffness(), 0.0f);

    const int32_t weld =
        static_cast<int32_t>(PhysicsTest_Call(F_PhysicsJointWeldCreate, {-1, -2, 100, 150, 30, 0, 0, 0}, a, b).real);
    // A weld's angle reads back in radians with its sign turned: 30 x pi / 180 = 0.5236, negated.
    // The revolute limits above come back in degrees.
    EXPECT_NEAR(Get(weld, JOINT_ANGLE), -0.5236, 1e-4);
}

TEST_F(PhysicsJointTest, PulleyLocalAnchorsAreMetresInTheBodysFrame)
{
    MakePair();
    const int32_t pulley = static_cast<int32_t>(
        PhysicsTest_Call(F_PhysicsJointPulleyCreate, {-1, -2, 100, 0, 200, 0, 1, 0, 0, 0, 1, 0}, a, b).real);
    // The arguments after the two ground anchors are local anchors. A's is (1, 0) in metres, so
    // 100 + 1 / 0.1 = 110; B's is (0, 0) and stays at the body's x of 100.
    EXPECT_NEAR(Get(pulley, JOINT_ANCHOR_A_X), 110.0, 1e-3);
    EXPECT_NEAR(Get(pulley, JOINT_ANCHOR_B_X), 100.0, 1e-3);
    // Side A runs from the ground anchor (100, 0) to (110, 100).
    EXPECT_NEAR(Get(pulley, JOINT_LENGTH_1), std::sqrt(100.0 * 100.0 + 10.0 * 10.0), 1e-2);
    // Side B runs from (200, 0) to the body at (100, 200), about 223.6 pixels.
    EXPECT_NEAR(Get(pulley, JOINT_LENGTH_2), std::sqrt(200.0 * 200.0 + 100.0 * 100.0), 1e-2);
}

TEST_F(PhysicsJointTest, ValuesTheLibraryWouldStopOnAreRefused)
{
    MakePair();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Taken before the refused calls, so that a joint left behind by one of them would show as a
    // higher count.
    const int32_t before = room->World()->Library()->GetJointCount();
    const struct
    {
        const char* name;
        TSLBuiltinFunction f;
        std::vector<double> args;
        bool sameBody;
    } cases[] = {
        {"same body", F_PhysicsJointDistanceCreate, {-1, -1, 0, 0, 10, 10, 0}, true},
        {"NaN anchor", F_PhysicsJointDistanceCreate, {-1, -2, nan, 0, 10, 10, 0}, false},
        {"limits reversed", F_PhysicsJointRevoluteCreate, {-1, -2, 100, 100, 45, -45, 1, 0, 0, 0, 0}, false},
        {"pulley ratio 0", F_PhysicsJointPulleyCreate, {-1, -2, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0}, false},
        {"negative max force", F_PhysicsJointFrictionCreate, {-1, -2, 100, 100, -1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Passing a string collects the error text, so the return value can still be checked after
        // the failure.
        const RValue result = PhysicsTest_Call(c.f, c.args, a, b, &error);
        EXPECT_NE(error, "");
        if (c.sameBody) {
            // This refusal carries the text of the library's own condition that the two bodies
            // differ.
            EXPECT_NE(error.find("bodyA != def->bodyB"), std::string::npos) << error;
        }
        EXPECT_EQ(result.real, -1.0);
    }
    EXPECT_EQ(room->World()->Library()->GetJointCount(), before);
    // Friction limits written through the selectors are checked alike.
    const int32_t friction =
        static_cast<int32_t>(PhysicsTest_Call(F_PhysicsJointFrictionCreate, {-1, -2, 100, 100, 2, 3, 0}, a, b).real);
    // The refused write must leave the joint as created: force 2 and torque 3 are read back below.
    EXPECT_NE(PhysicsTest_Error(F_PhysicsJointSetValue, {static_cast<double>(friction), JOINT_MAX_FORCE, -5}, a, b),
              "");
    EXPECT_FLOAT_EQ(Get(friction, JOINT_MAX_FORCE), 2.0f);
    EXPECT_FLOAT_EQ(Get(friction, JOINT_MAX_TORQUE), 3.0f);
}

TEST_F(PhysicsJointTest, MissingInstancesBodiesAndJointsAreReported)
{
    MakePair();
    // No box is bound to this instance, so it exists without a body.
    CInstance* plain = room->Make(2, 0, 0);
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsJointDistanceCreate, {-1, 123456, 0, 0, 0, 0, 0}, a, b),
              "Unable to find instance: 123456");
    // One bodiless instance is enough to refuse the joint, although self has a body here.
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsJointRopeCreate, {-1, -2, 0, 0, 0, 0, 9, 0}, a, plain),
              "physics_rope_distance_create: An instance does not have an associated physics representation");
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsJointGetValue, {static_cast<double>(77), 0}), "A joint does not exist");
    // An object index stands for its oldest instance.
    EXPECT_EQ(Physics_FindInstance(1, nullptr, nullptr), b);
    // -1 and -2 resolve to the self and other handed in, so a null self gives null.
    EXPECT_EQ(Physics_FindInstance(-1, nullptr, nullptr), nullptr);
    EXPECT_EQ(Physics_FindInstance(-2, a, b), b);
}

TEST_F(PhysicsJointTest, GearsTakeOnlyRevoluteAndPrismaticJoints)
{
    MakePair();
    const int32_t revolute = Revolute(0, 0);
    const int32_t distance = Distance();
    const int32_t joints = room->World()->Library()->GetJointCount();
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsJointGearCreate,
                               {-1, -2, static_cast<double>(revolute), static_cast<double>(distance), 1}, a, b)
                  .real,
              -1.0);
    // The refused gear must not leave a joint in the world.
    EXPECT_EQ(room->World()->Library()->GetJointCount(), joints);
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsJointGearCreate, {-1, -2, 1, 99, 1}, a, b),
              "A joint does not exist");
}

TEST_F(PhysicsJointTest, DeletingABodyOrAGearedJointDeletesItsJoints)
{
    MakePair();
    CInstance* c = room->Make(2, 200, 100);
    room->BindBox(c, 5, 5, 1.0f);
    const int32_t first = Revolute(0, 0);
    // Here c is passed as other, so -2 means c, and the new joint ties a to c.
    const int32_t second = static_cast<int32_t>(
        PhysicsTest_Call(F_PhysicsJointRevoluteCreate, {-1, -2, 200, 100, 0, 0, 0, 0, 0, 0, 0}, a, c).real);
    // With b as self and c as other, -2 is c and -1 is b. The gear depends on both revolute
    // joints.
    const int32_t gear = static_cast<int32_t>(
        PhysicsTest_Call(F_PhysicsJointGearCreate, {-2, -1, static_cast<double>(first), static_cast<double>(second), 2}, b, c)
            .real);
    ASSERT_GT(gear, 0);
    // The gear holds the revolute joint: it goes with it, not after it.
    PhysicsTest_Call(F_PhysicsJointDelete, {static_cast<double>(first)}, a, b);
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr);
    EXPECT_EQ(PhysicsJoint_Find(gear), nullptr);
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsJointGetValue, {static_cast<double>(gear), 0}), "A joint does not exist");

    // Box2D destroys the joints attached to a body along with it, so the id of the a-c joint must
    // stop resolving too.
    Instance_DestroyPhysicsBody(c);
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsJointGetValue, {static_cast<double>(second), 0}), "A joint does not exist");
    EXPECT_EQ(room->World()->Library()->GetJointCount(), 0);
    // One step after the deletions makes the solver run over what remains.
    room->World()->Update(60, false);
}

TEST_F(PhysicsJointTest, ReactionForceOfAHangingBodyIsItsWeight)
{
    MakePair();
    const int32_t pin = Revolute(0, 0);
    // Half a second lets the solver settle. b starts straight below the pin, so it hangs without
    // swinging.
    for (int i = 0; i < 30; ++i)
        room->World()->Update(60, false);
    const double weight = PhysicsTestRoom::BodyOf(b)->GetMass() * PHYSICS_DEFAULT_GRAVITY_Y;
    // Y grows downwards and the pin pulls b up, so the reaction reads negative.
    EXPECT_NEAR(-Get(pin, JOINT_REACTION_FORCE_Y), weight, weight * 0.01);
    EXPECT_NEAR(Get(pin, JOINT_REACTION_FORCE_X), 0.0, weight * 0.01);
}

TEST_F(PhysicsJointTest, RopeHoldsBodiesWithinItsLengthOnly)
{
    MakePair();
    const int32_t rope =
        static_cast<int32_t>(PhysicsTest_Call(F_PhysicsJointRopeCreate, {-1, -2, 100, 100, 100, 200, 120, 0}, a, b).real);
    ASSERT_TRUE(PhysicsJoint_Find(rope)->IsRope());
    EXPECT_NEAR(Get(rope, JOINT_MAX_LENGTH), 120.0, 1e-3);
    // The plain length selector is not answered for a rope, which has a maximum length instead.
    EXPECT_EQ(Get(rope, JOINT_LENGTH_1), 0.0);
    // The bodies start 100 pixels apart, so b falls the 20 pixels of slack first. Two seconds
    // cover that, and 1 pixel of stretch is allowed to the solver.
    for (int i = 0; i < 120; ++i) {
        room->World()->Update(60, false);
        ASSERT_LE(BodyDistance(), 120.0f + 1.0f);
    }
    EXPECT_GT(BodyDistance(), 115.0f);
    // Thrown back towards the anchor, the body comes closer than the length.
    PhysicsTestRoom::BodyOf(b)->SetLinearVelocity(b2Vec2(0.0f, -20.0f));
    // 20 metres a second upwards for a sixth of a second, less gravity, is roughly 32 pixels,
    // which brings b to about 88 from the anchor.
    for (int i = 0; i < 10; ++i)
        room->World()->Update(60, false);
    EXPECT_LT(BodyDistance(), 100.0f);
}

TEST_F(PhysicsJointTest, MotorsRunOnlyOnJointsThatHaveThem)
{
    MakePair();
    // Pinned at b's own centre, so gravity has no lever on it. Limits are off, the torque is 50,
    // the speed 2, and the motor starts disabled.
    const int32_t revolute = static_cast<int32_t>(
        PhysicsTest_Call(F_PhysicsJointRevoluteCreate, {-1, -2, 100, 200, 0, 0, 0, 50, 2, 0, 0}, a, b).real);
    PhysicsTest_Call(F_PhysicsJointEnableMotor, {static_cast<double>(revolute), 1}, a, b);
    Set(revolute, JOINT_MOTOR_SPEED, 3);
    EXPECT_FLOAT_EQ(Get(revolute, JOINT_MOTOR_SPEED), 3.0f);
    EXPECT_FLOAT_EQ(Get(revolute, JOINT_MAX_MOTOR_TORQUE), 50.0f);
    for (int i = 0; i < 10; ++i)
        room->World()->Update(60, false);
    // The body turns at the 3 written through the selector, not the 2 given at creation. Motor
    // speed is in radians a second and is not converted.
    EXPECT_NEAR(PhysicsTestRoom::BodyOf(b)->GetAngularVelocity(), 3.0f, 0.05f);
}

} // namespace
