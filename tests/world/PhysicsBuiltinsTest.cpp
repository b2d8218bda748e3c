// The physics builtins of the world as a whole and of the calling
// instance's body, and the registration of all physics builtins.
#include "tests/world/PhysicsTestRoom.h"

#include "runtime/objects/CInstance.h"
#include "runtime/registry/Code_Function.h"
#include "tests/support/ValueTestSupport.h"
#include "world/builtins/Builtins_Physics.h"
#include "world/builtins/Builtins_World.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

constexpr float kScale = 0.1f;

struct RegisteredName
{
    const char* name;
    int32_t argumentCount;
};

// Translated game code calls these by index: order and counts are fixed.
constexpr RegisteredName kExpected[] = {
    {"physics_world_create", 1},
    {"physics_world_gravity", 2},
    {"physics_world_update_speed", 1},
    {"physics_world_update_iterations", 1},
    {"physics_world_draw_debug", 1},
    {"physics_pause_enable", 1},
    {"physics_fixture_create", 0},
    {"physics_fixture_set_kinematic", 1},
    {"physics_fixture_set_awake", 2},
    {"physics_fixture_set_density", 2},
    {"physics_fixture_set_restitution", 2},
    {"physics_fixture_set_friction", 2},
    {"physics_fixture_set_collision_group", 2},
    {"physics_fixture_set_sensor", 2},
    {"physics_fixture_set_linear_damping", 2},
    {"physics_fixture_set_angular_damping", 2},
    {"physics_fixture_set_circle_shape", 2},
    {"physics_fixture_set_box_shape", 3},
    {"physics_fixture_set_edge_shape", 5},
    {"physics_fixture_set_polygon_shape", 1},
    {"physics_fixture_set_chain_shape", 2},
    {"physics_fixture_add_point", 3},
    {"physics_fixture_bind", 2},
    {"physics_fixture_bind_ext", 4},
    {"physics_fixture_delete", 1},
    {"physics_apply_force", 4},
    {"physics_apply_impulse", 4},
    {"physics_apply_angular_impulse", 1},
    {"physics_apply_local_force", 4},
    {"physics_apply_local_impulse", 4},
    {"physics_apply_torque", 1},
    {"physics_mass_properties", 4},
    {"physics_draw_debug", 0},
    {"physics_test_overlap", 4},
    {"physics_remove_fixture", 2},
    {"physics_get_friction", 1},
    {"physics_get_density", 1},
    {"physics_get_restitution", 1},
    {"physics_set_friction", 2},
    {"physics_set_density", 2},
    {"physics_set_restitution", 2},
    {"physics_joint_distance_create", 7},
    {"physics_joint_rope_create", 8},
    {"physics_joint_revolute_create", 11},
    {"physics_joint_prismatic_create", 13},
    {"physics_joint_pulley_create", 12},
    {"physics_joint_wheel_create", 12},
    {"physics_joint_gear_create", 5},
    {"physics_joint_weld_create", 8},
    {"physics_joint_friction_create", 7},
    {"physics_joint_enable_motor", 2},
    {"physics_joint_get_value", 2},
    {"physics_joint_set_value", 3},
    {"physics_joint_delete", 1},
    {"physics_particle_create", 8},
    {"physics_particle_delete", 1},
    {"physics_particle_delete_region_circle", 3},
    {"physics_particle_delete_region_box", 4},
    {"physics_particle_delete_region_poly", 1},
    {"physics_particle_set_flags", 2},
    {"physics_particle_set_category_flags", 2},
    {"physics_particle_draw", 4},
    {"physics_particle_draw_ext", 9},
    {"physics_particle_count", 0},
    {"physics_particle_get_data", 2},
    {"physics_particle_get_data_particle", 2},
    {"physics_particle_group_begin", 12},
    {"physics_particle_group_circle", 2},
    {"physics_particle_group_box", 3},
    {"physics_particle_group_polygon", 1},
    {"physics_particle_group_add_point", 3},
    {"physics_particle_group_end", 0},
    {"physics_particle_group_join", 2},
    {"physics_particle_group_delete", 1},
    {"physics_particle_group_count", 1},
    {"physics_particle_group_get_data", 3},
    {"physics_particle_group_get_mass", 1},
    {"physics_particle_group_get_inertia", 1},
    {"physics_particle_group_get_centre_x", 1},
    {"physics_particle_group_get_centre_y", 1},
    {"physics_particle_group_get_vel_x", 1},
    {"physics_particle_group_get_vel_y", 1},
    {"physics_particle_group_get_ang_vel", 1},
    {"physics_particle_group_get_x", 1},
    {"physics_particle_group_get_y", 1},
    {"physics_particle_group_get_angle", 1},
    {"physics_particle_set_group_flags", 2},
    {"physics_particle_get_group_flags", 1},
    {"physics_particle_get_max_count", 0},
    {"physics_particle_get_radius", 0},
    {"physics_particle_get_density", 0},
    {"physics_particle_get_damping", 0},
    {"physics_particle_get_gravity_scale", 0},
    {"physics_particle_set_max_count", 1},
    {"physics_particle_set_radius", 1},
    {"physics_particle_set_density", 1},
    {"physics_particle_set_damping", 1},
    {"physics_particle_set_gravity_scale", 1},
};

TEST(PhysicsRegistration, HoldsEveryPhysicsBuiltinInItsOrder)
{
    // The function table is global and the check below compares its whole size, so entries left by
    // other registrations would break both the count and the indexes.
    Function_Clear();
    Builtins_RegisterPhysics();
    // Must hold before the loop, which uses one index for both tables and would read past the end
    // of the shorter one.
    ASSERT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(std::size(kExpected)));
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i) {
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, kExpected[i].name);
        EXPECT_EQ(g_pBuiltinFunctions[i].argumentCount, kExpected[i].argumentCount);
        EXPECT_NE(g_pBuiltinFunctions[i].function, nullptr);
    }
    Function_Clear();
}

class PhysicsBuiltinsTest : public ::testing::Test
{
protected:
    // Each test gets its own room and world, so bodies and settings changed in one test do not
    // reach the next.
    PhysicsTestRoom room{kScale, 60};
};

TEST_F(PhysicsBuiltinsTest, WorldCreateKeepsOneWorldAndTakesTheNewScale)
{
    // The world made by the fixture is removed first, so the first call below has to create one
    // and the second has to find it.
    delete room.room->m_pPhysicsWorld;
    room.room->m_pPhysicsWorld = nullptr;
    room.room->m_speed = 60;
    // Data of the first format: the room speed paces the game.
    const bool format2 = g_fFormat2;
    g_fFormat2 = false;
    PhysicsTest_Call(F_PhysicsWorldCreate, {0.1});
    CPhysicsWorld* world = room.World();
    CInstance* ball = room.Make(0, 100, 100);
    // A missing world is only stepped over here. Failing at once would leave the test with
    // g_fFormat2 still changed, so the assertion waits until the flag is restored.
    if (world != nullptr)
        room.BindCircle(ball, 5, 1.0f);
    // The speed changes between the two calls, so the 50 checked below can only come from the
    // second call, which takes the room speed again for a world that already exists.
    room.room->m_speed = 50;
    PhysicsTest_Call(F_PhysicsWorldCreate, {0.05});
    g_fFormat2 = format2;
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(room.World(), world);
    EXPECT_FLOAT_EQ(world->Scale(), 0.05f);
    EXPECT_EQ(world->m_updateSpeed, 50);
    // One body is left, so the world kept its contents. It was placed at 100 pixels * 0.1 = 10
    // metres and stays at 10; rescaled to 0.05 it would be at 5.
    EXPECT_EQ(room.BodyCount(), 1);
    // The body keeps its place in metres.
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(ball)->GetPosition().x, 10.0f);
}

TEST_F(PhysicsBuiltinsTest, UpdateSpeedSetsTheLibrarySteps)
{
    room.room->m_speed = 60;
    CInstance* ball = room.Make(0, 100, 100);
    room.BindCircle(ball, 5, 1.0f);
    // At 120 updates a second, one game frame at 60 frames a second has to advance the library by
    // two steps of 1/120.
    PhysicsTest_Call(F_PhysicsWorldUpdateSpeed, {120});
    room.World()->Update(60, false);

    // A bare library world with the same gravity, body and circle serves as the yardstick, so the
    // test needs no hand-worked figures for the library's integration.
    b2World reference(b2Vec2(0.0f, PHYSICS_DEFAULT_GRAVITY_Y));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(100 * kScale, 100 * kScale);
    b2Body* body = reference.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 5 * kScale;
    body->CreateFixture(&circle, 1.0f);
    // Two steps of 1/120 are not the same as one of 1/60: the speed grows after each step, so the
    // fall differs. That is what lets the comparison tell the two apart.
    reference.Step(1.0f / 120, PHYSICS_DEFAULT_ITERATIONS, PHYSICS_DEFAULT_ITERATIONS);
    reference.Step(1.0f / 120, PHYSICS_DEFAULT_ITERATIONS, PHYSICS_DEFAULT_ITERATIONS);
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(ball)->GetPosition().y, body->GetPosition().y);
    EXPECT_FLOAT_EQ(PhysicsTestRoom::BodyOf(ball)->GetLinearVelocity().y, body->GetLinearVelocity().y);
}

TEST_F(PhysicsBuiltinsTest, MaterialsOfTheCallersFixtures)
{
    CInstance* box = room.Make(0, 100, 100);
    const int32_t fixture = room.BindBox(box, 5, 5, 1.0f);
    // A negative friction is not stored: the fixture reads back 0 instead of -3.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsSetFriction, {static_cast<double>(fixture), -3}, box).real, 0.0);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsGetFriction, {static_cast<double>(fixture)}, box).real, 0.0);
    PhysicsTest_Call(F_PhysicsSetDensity, {static_cast<double>(fixture), 2}, box);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsGetDensity, {static_cast<double>(fixture)}, box).real, 2.0);
    // A fixture number the body does not have reads as density 0, with no error.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsGetDensity, {static_cast<double>(fixture + 7)}, box).real, 0.0);
    // No instance with a body: the result stays -1.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsRemoveFixture, {2, static_cast<double>(fixture)}, box).real, -1.0);
    // Here -1 names the calling instance. The first removal answers 1 and the repeat 0, which
    // differs from the -1 above for a target without a body.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsRemoveFixture, {-1, static_cast<double>(fixture)}, box).real, 1.0);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsRemoveFixture, {-1, static_cast<double>(fixture)}, box).real, 0.0);
}

TEST_F(PhysicsBuiltinsTest, OverlapTest)
{
    CInstance* a = room.Make(0, 100, 100);
    room.BindBox(a, 10, 10, 1.0f);
    CInstance* b = room.Make(1, 200, 100);
    room.BindBox(b, 10, 10, 1.0f);
    // The arguments are a trial position, an angle and the target. The caller's shapes are tested
    // there while its body stays put, and with -1 as the target it meets itself at its own place.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsTestOverlap, {100, 100, 0, -1}, a).real, 1.0);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsTestOverlap, {100, 100, 0, 1}, a).real, 0.0);
    // Both boxes reach 10 pixels from their centres, so the target begins at x = 190. From 185 the
    // caller reaches 195 and overlaps; from 100 it reached only 110.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsTestOverlap, {185, 100, 0, 1}, a).real, 1.0);
    // Turned by 45 degrees the corner reaches further.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsTestOverlap, {177, 100, 0, 1}, a).real, 0.0);
    // Upright at 177 the box ends at 187, short of 190. Turned by 45 degrees its corner lies 10 *
    // sqrt(2), about 14.1, from the centre and reaches 191.1.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsTestOverlap, {177, 100, 45, 1}, a).real, 1.0);
}

TEST_F(PhysicsBuiltinsTest, ForcesNeedABodyBeforeAWorld)
{
    CInstance* plain = room.Make(0, 0, 0);
    // The pointer is only set aside, not freed, and goes back into the room below. Meanwhile both
    // the world and the instance's body are missing, so the message shows which of them a builtin
    // checks first.
    CPhysicsWorld* world = room.room->m_pPhysicsWorld;
    room.room->m_pPhysicsWorld = nullptr;
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsApplyForce, {0, 0, 1, 1}, plain),
              "The instance does not have an associated physics representation");
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsPauseEnable, {1}, plain),
              "physics_pause_enable() The current room does not have a physics world representation");
    room.room->m_pPhysicsWorld = world;

    CInstance* ball = room.Make(0, 100, 100);
    room.BindCircle(ball, 5, 1.0f);
    // Gravity is switched off so that the impulse alone sets the velocity.
    PhysicsTest_Call(F_PhysicsWorldGravity, {0, 0});
    // The impulse acts at the body's own centre. Its effect is the impulse divided by the mass,
    // checked below as 2 / mass.
    PhysicsTest_Call(F_PhysicsApplyImpulse, {100, 100, 2, 0}, ball);
    const b2Body* body = PhysicsTestRoom::BodyOf(ball);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 2.0f / body->GetMass());
    // Infinity must end in a script error and not reach the library. Only the presence of a
    // message is checked, not its wording.
    EXPECT_NE(PhysicsTest_Error(F_PhysicsWorldGravity, {0, std::numeric_limits<double>::infinity()}), "");
}

} // namespace
