// The phy_ builtin variables: pixels, degrees and steps on the script side,
// metres, radians and seconds on the body; undefined reads and reported
// writes without a body or world.
#include "tests/world/PhysicsTestRoom.h"

#include "runtime/code/ArrayAccess.h"
#include "runtime/objects/CInstance.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/support/ValueTestSupport.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in the index argument for a row used as a single value; the contact rows take a real
// index such as 0.
constexpr int32_t kWhole = ARRAY_INDEX_WHOLE_VALUE;
// Metres per pixel, so 10 pixels make a metre in all the numbers below.
constexpr float kScale = 0.1f;

// Names looked up in the builtin table, both read-only and writable. The test without a body runs
// through all of them, so a row listed here must follow its rules for undefined reads and reported
// writes.
const char* const kAllRows[] = {
    "phy_rotation",          "phy_position_x",         "phy_position_y",         "phy_angular_velocity",
    "phy_linear_velocity_x", "phy_linear_velocity_y",  "phy_speed_x",            "phy_speed_y",
    "phy_angular_damping",   "phy_linear_damping",     "phy_bullet",             "phy_fixed_rotation",
    "phy_active",            "phy_mass",               "phy_inertia",            "phy_com_x",
    "phy_com_y",             "phy_speed",              "phy_dynamic",            "phy_kinematic",
    "phy_sleeping",          "phy_position_xprevious", "phy_position_yprevious", "phy_collision_points",
    "phy_collision_x",       "phy_collision_y",        "phy_col_normal_x",       "phy_col_normal_y",
};

class PhysicsVariablesTest : public ::testing::Test
{
protected:
    // The room member is constructed before SetUp runs, so its world already exists here. Gravity
    // is switched off so that a step moves only what a test has set in motion.
    void SetUp() override
    {
        Variable_BuiltIn_Init();
        room.World()->SetGravity(0.0f, 0.0f);
    }
    void TearDown() override { Variable_BuiltIn_Free(); }

    // A dynamic 2 m box at (3.2, 1.0) metres.
    CInstance* Crate()
    {
        // The object has no physics settings of its own; the body comes from BindBox. Half extents
        // of 10 pixels are 1 metre each, and the density above 0 makes the body dynamic.
        CInstance* crate = room.Make(0, 32, 10);
        room.BindBox(crate, 10, 10, 1.0f);
        return crate;
    }

    // A row that has no value to give still counts as a successful read: it returns true and
    // leaves an undefined or unset kind for the caller to check.
    static TestValue Get(CInstance* instance, const char* name, int32_t index = kWhole)
    {
        TestValue out;
        EXPECT_TRUE(Variable_BuiltIn_Get(instance, Variable_BuiltIn_Find(name), index, out.get())) << name;
        return out;
    }
    static double Number(CInstance* instance, const char* name)
    {
        TestValue v = Get(instance, name);
        EXPECT_EQ(v->kind, static_cast<uint32_t>(VALUE_REAL)) << name;
        return v->real;
    }
    // Hands back the setter's result without checking it, so that the same helper serves inside
    // ReportedError, where the write is meant to fail.
    static bool Set(CInstance* instance, const char* name, double value)
    {
        return Variable_BuiltIn_Set(instance, Variable_BuiltIn_Find(name), kWhole, Num(value).get());
    }

    // The second argument is the world's update speed. It equals the room speed of 30 that
    // PhysicsTestRoom sets, so speeds per step below divide by 30.
    PhysicsTestRoom room{kScale, 30};
};

TEST_F(PhysicsVariablesTest, PositionsReadInPixelsAndWriteInMetres)
{
    CInstance* crate = Crate();
    const b2Body* body = PhysicsTestRoom::BodyOf(crate);
    EXPECT_FLOAT_EQ(Number(crate, "phy_position_x"), 32.0f);
    EXPECT_FLOAT_EQ(Number(crate, "phy_position_y"), 10.0f);
    // Writing one coordinate must leave the other alone: x goes to 50 x 0.1 = 5 metres while y
    // stays at 1.
    EXPECT_TRUE(Set(crate, "phy_position_x", 50));
    EXPECT_FLOAT_EQ(body->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 1.0f);
    room.World()->Update(30, false);
    EXPECT_FLOAT_EQ(Number(crate, "phy_position_xprevious"), 50.0f) << "where the step began";
    EXPECT_FLOAT_EQ(Number(crate, "phy_com_x"), 50.0f);
}

TEST_F(PhysicsVariablesTest, VelocitiesReadInPixelsPerSecondAndPerStep)
{
    CInstance* crate = Crate();
    // 3 metres per second are 30 pixels per second, and at 30 steps per second that is 1 pixel per
    // step.
    PhysicsTestRoom::BodyOf(crate)->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    EXPECT_FLOAT_EQ(Number(crate, "phy_linear_velocity_x"), 30.0f);
    EXPECT_FLOAT_EQ(Number(crate, "phy_speed_x"), 1.0f) << "room speed 30";
    EXPECT_FLOAT_EQ(Number(crate, "phy_speed"), 1.0f);
    // The way back: 2 pixels x 30 steps x 0.1 = 6 metres per second.
    EXPECT_TRUE(Set(crate, "phy_speed_x", 2));
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(crate)->GetLinearVelocity().x, 6.0f);
    EXPECT_FLOAT_EQ(Number(crate, "phy_speed_x"), 2.0f);
    EXPECT_TRUE(Set(crate, "phy_linear_velocity_y", -20));
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(crate)->GetLinearVelocity().y, -2.0f);
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(crate)->GetLinearVelocity().x, 6.0f) << "the other component kept";
}

TEST_F(PhysicsVariablesTest, RotationTurnsTheImageTheOtherWayAfterTheNextStep)
{
    CInstance* crate = Crate();
    EXPECT_TRUE(Set(crate, "phy_rotation", 90));
    EXPECT_FLOAT_EQ(Number(crate, "phy_rotation"), 90.0f);
    // The write turns the body at once, but the instance's image angle is copied from it during
    // the update, with the sign reversed.
    room.World()->Update(30, false);
    EXPECT_FLOAT_EQ(crate->m_imageAngle, -90.0f);
    EXPECT_TRUE(Set(crate, "phy_angular_velocity", 180));
    // 180 degrees per second are pi radians per second; unlike the image angle, the velocity keeps
    // its sign.
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(crate)->GetAngularVelocity(), PHYSICS_PI);
    EXPECT_FLOAT_EQ(Number(crate, "phy_angular_velocity"), 180.0f);
}

TEST_F(PhysicsVariablesTest, AStaticBodyGivenASpeedBecomesKinematic)
{
    CInstance* wall = room.Make(0, 100, 100);
    // Density 0 makes the body static, which is neither dynamic nor kinematic, so both rows read
    // 0.
    room.BindBox(wall, 10, 10, 0.0f);
    EXPECT_EQ(Number(wall, "phy_dynamic"), 0.0);
    EXPECT_EQ(Number(wall, "phy_kinematic"), 0.0);
    // The write reports success, yet Box2D ignores an angular velocity on a static body. Only the
    // linear velocity below changes the body's type.
    EXPECT_TRUE(Set(wall, "phy_angular_velocity", 90));
    EXPECT_EQ(PhysicsTestRoom::BodyOf(wall)->GetAngularVelocity(), 0.0f) << "a static body does not turn";
    EXPECT_TRUE(Set(wall, "phy_linear_velocity_x", 100));
    EXPECT_EQ(Number(wall, "phy_kinematic"), 1.0);
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(wall)->GetLinearVelocity().x, 10.0f);
    room.World()->Update(30, false);
    EXPECT_NEAR(wall->m_x, 100.0f + 100.0f / 30.0f, 1e-3f) << "100 pixels per second";
}

TEST_F(PhysicsVariablesTest, BodyFlagsAndMaterialsReadAndWrite)
{
    CInstance* crate = Crate();
    const b2Body* body = PhysicsTestRoom::BodyOf(crate);
    // Each value is checked on the body itself and then read back through the row. The values 0,
    // 1, 0.25 and 0.5 are exact in a float, so the read back can be compared for equality.
    const struct
    {
        const char* name;
        double value;
        bool (*holds)(const b2Body*);
    } cases[] = {
        {"phy_bullet", 1, [](const b2Body* b) { return b->IsBullet(); }},
        {"phy_fixed_rotation", 1, [](const b2Body* b) { return b->IsFixedRotation(); }},
        {"phy_active", 0, [](const b2Body* b) { return !b->IsEnabled(); }},
        {"phy_linear_damping", 0.25, [](const b2Body* b) { return b->GetLinearDamping() == 0.25f; }},
        {"phy_angular_damping", 0.5, [](const b2Body* b) { return b->GetAngularDamping() == 0.5f; }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Set(crate, c.name, c.value)) << c.name;
        EXPECT_TRUE(c.holds(body)) << c.name;
        EXPECT_EQ(Number(crate, c.name), c.value) << c.name;
    }
    // The body is still disabled by the phy_active case; mass and type do not depend on that.
    EXPECT_FLOAT_EQ(Number(crate, "phy_mass"), 4.0f) << "2 m square, density 1";
    EXPECT_EQ(Number(crate, "phy_dynamic"), 1.0);
    EXPECT_EQ(Number(crate, "phy_sleeping"), 0.0);
    EXPECT_NE(ReportedError([&] { Set(crate, "phy_linear_damping", -1); }), "");
}

// A 2 m square whose centre lies 2 m off the body origin: 8/3 about its
// centre and 4 x 2^2 more about the origin, counted once.
TEST_F(PhysicsVariablesTest, InertiaIsAboutTheBodyOrigin)
{
    CInstance* crate = room.Make(0, 100, 100);
    CPhysicsFixture* f = PhysicsFixture_Create();
    // Sizes go in directly as metres here, unlike BindBox, while the offset given to AddFixture is
    // in pixels: 20 pixels are 2 metres.
    f->SetBoxShape(1.0f, 1.0f);
    f->m_definition.density = 1.0f;
    room.World()->AddFixture(f, crate, 20.0f, 0.0f, false);
    // Mass is 2 x 2 x 1 = 4. About its centre the square has 4 x (4 + 4) / 12 = 8/3, and the 2
    // metre offset adds 16. Box2D's inertia already includes the offset, so adding it again would
    // give about 34.7.
    EXPECT_NEAR(Number(crate, "phy_inertia"), 8.0 / 3.0 + 16.0, 1e-3);
    EXPECT_NEAR(Number(crate, "phy_com_x"), 120.0, 1e-3);
}

TEST_F(PhysicsVariablesTest, WithoutABodyReadsAreUndefinedAndWritesAreReported)
{
    CInstance* plain = room.Make(1, 100, 100);
    for (const char* name : kAllRows) {
        // The contact rows depend on the contact being dispatched and not on a body, so they are
        // not undefined here. The prefix phy_col does not catch phy_com_x and phy_com_y, which are
        // still checked.
        if (std::string(name) == "phy_collision_points" || std::string(name).find("phy_col") == 0)
            continue;
        EXPECT_EQ(Get(plain, name)->kind, static_cast<uint32_t>(VALUE_UNDEFINED)) << name;
    }
    for (const char* name : kAllRows) {
        const BuiltinVariable& row = g_BuiltinVariables[Variable_BuiltIn_Find(name)];
        // A row without a setter is read-only and has no write to report.
        if (row.setter == nullptr)
            continue;
        EXPECT_EQ(ReportedError([&] { Set(plain, name, 1); }),
                  "Can not set the physics property for object \"o_1\", as physics have not been enabled for this "
                  "object.")
            << name;
    }
    EXPECT_EQ(Number(plain, "phy_collision_points"), 0.0) << "no contact is being dispatched";
}

TEST_F(PhysicsVariablesTest, RowsThatScaleNeedTheWorld)
{
    room.room->DeletePhysicsWorld();
    // Made after the world is gone, so it has no body either. The message below names the missing
    // world, which shows that the world is looked at before the body.
    CInstance* again = room.Make(0, 100, 100);
    EXPECT_EQ(Get(again, "phy_position_x")->kind, static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(ReportedError([&] { Set(again, "phy_position_x", 1); }),
              "Can not set any physics properties as physics has not been in this room.");
    Run_CurrentRoom = nullptr;
    EXPECT_EQ(ReportedError([&] { EXPECT_TRUE(Set(again, "phy_position_x", 1)); }), "") << "no room: ignored";
    Run_CurrentRoom = room.room.get();
}

TEST_F(PhysicsVariablesTest, ContactRowsRefuseANegativeIndex)
{
    CInstance* crate = Crate();
    const struct
    {
        const char* name;
    } rows[] = {{"phy_collision_x"}, {"phy_collision_y"}, {"phy_col_normal_x"}, {"phy_col_normal_y"}};
    for (const auto& r : rows) {
        EXPECT_EQ(ReportedError([&] {
                      TestValue out;
                      Variable_BuiltIn_Get(crate, Variable_BuiltIn_Find(r.name), -1, out.get());
                  }),
                  std::string("Invalid index passed to ") + r.name + " -1");
        // Index 0 is a valid index with nothing behind it, so it gives unset without an error,
        // whereas -1 is reported.
        EXPECT_EQ(Get(crate, r.name, 0)->kind, static_cast<uint32_t>(VALUE_UNSET)) << "no contact: unset";
    }
}

// Inside a Collision event the contact rows read the record being
// dispatched, in pixels.
TEST_F(PhysicsVariablesTest, ContactRowsReadTheContactOfTheRunningEvent)
{
    // The event handler is a plain function pointer, so its lambda can not capture; statics carry
    // the readings out to the checks after the update.
    static double s_points;
    static double s_y;
    static double s_normalY;
    static uint32_t s_pastKind;
    room.AddCollisionEvent(0, 1, [](CInstance* self, CInstance*) {
        s_points = Number(self, "phy_collision_points");
        s_y = Get(self, "phy_collision_y", 0)->real;
        TestValue normal;
        Variable_BuiltIn_Get(self, Variable_BuiltIn_Find("phy_col_normal_y"), 0, normal.get());
        s_normalY = normal->real;
        TestValue past;
        // An index past the last point is not an error like a negative one; it leaves the result
        // unset.
        Variable_BuiltIn_Get(self, Variable_BuiltIn_Find("phy_collision_x"), 99, past.get());
        s_pastKind = past->kind;
    });
    // Comes after AddCollisionEvent, because the pairs are built from the events the objects have
    // by then.
    PhysicsTestRoom::PreparePairs();
    room.World()->SetGravity(0.0f, 10.0f);
    // The crate's underside is at 180.5 + 10 = 190.5 and the floor's top at 200 - 10 = 190, so
    // they overlap by half a pixel and touch in the very first step.
    CInstance* crate = room.Make(0, 100, 180.5f);
    CInstance* floor = room.Make(1, 100, 200);
    room.BindBox(crate, 10, 10, 1.0f);
    room.BindBox(floor, 100, 10, 0.0f);
    room.World()->Update(30, false);
    // Stops the test if the handler did not run exactly once, since the statics below would then
    // hold nothing from this contact.
    ASSERT_EQ(room.EventsOf(crate), 1);
    EXPECT_EQ(s_points, 2.0) << "one sub-step of two points";
    // The surfaces meet near 190 pixels; a value left in metres would be near 19.
    EXPECT_NEAR(s_y, 190.0, 1.0);
    // A normal is a direction of length 1 and is not scaled to pixels. Its sign depends on which
    // fixture comes first in the contact, so only the size is checked.
    EXPECT_NEAR(std::abs(s_normalY), 1.0, 1e-4);
    EXPECT_EQ(s_pastKind, static_cast<uint32_t>(VALUE_UNSET));
}

} // namespace
