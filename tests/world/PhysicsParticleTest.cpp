// The world's particles: single particles and their data, groups filled
// from shapes with the group table's slots, deletion by index, region and
// group, ballistic motion under the world step and contact with fixtures.
#include "tests/world/PhysicsTestRoom.h"

#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/support/ValueTestSupport.h"
#include "world/physics/Builtins_PhysicsParticle.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsParticles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Works the world's particles through the script builtins and then looks into the particle arrays,
// which hold metres where the builtins take pixels. Group settings and a shape are stored first
// and turned into particles by the group end call, which returns the group's number. Deletions are
// requested at any time but carried out by the next world step, so the tests step before they
// count. Error cases check both the returned -1 and the message.
constexpr float kScale = 0.1f;

class PhysicsParticleTest : public ::testing::Test
{
protected:
    // Fetched anew at each call from the room's world rather than kept in the fixture.
    PhysicsParticles& Particles() { return room.World()->Particles(); }
    // A particle at rest with no flags, colour or category.
    int32_t Particle(double x, double y, double category = 0)
    {
        // Returns the particle's index, or -1 when the particle is refused, as at the maximum
        // count.
        return static_cast<int32_t>(PhysicsTest_Call(F_PhysicsParticleCreate, {0, x, y, 0, 0, 0, 1, category}).real);
    }
    // A box group of half extents in pixels at (x, y).
    int32_t BoxGroup(double x, double y, double halfWidth, double halfHeight)
    {
        // The three calls must come in this order: place, motion and colour are set first, then
        // the shape, and the end call samples the shape into particles.
        PhysicsTest_Call(F_PhysicsParticleGroupBegin, {0, 0, x, y, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0});
        PhysicsTest_Call(F_PhysicsParticleGroupBox, {halfWidth, halfHeight});
        return static_cast<int32_t>(PhysicsTest_Call(F_PhysicsParticleGroupEnd, {}).real);
    }
    // One sixtieth of a second; pending deletions are carried out here as well as motion.
    void Step() { room.World()->Update(60, false); }

    PhysicsTestRoom room{kScale, 60};
};

TEST_F(PhysicsParticleTest, ColourAndDataGoIntoBuffersWithoutMovingThem)
{
    PhysicsTest_Call(F_PhysicsParticleCreate, {1, 30, 40, 60, 0, 0x0000FF, 0.5, 3});
    PhysicsTest_Call(F_PhysicsParticleCreate, {0, 50, 60, 0, 0, 0xFFFFFF, 1, 4});
    // Colours are given with red in the low byte, so 0x0000FF is pure red. Alpha 0.5 x 255 = 127.5
    // is cut to 127.
    const ParticleColour c = Particles().Colours()[0];
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 127);

    const int32_t buffer = BufferManager_Create(64, BUFFER_GROW, 1);
    IBuffer* b = BufferManager_Get(buffer);
    // A position other than 0 shows both that writing starts at the buffer's position and that the
    // position is left where it was.
    b->m_position = 4;
    // Mask 3 asks for flags (1) and place (2): 4 + 8 = 12 bytes a particle. Two particles fill
    // bytes 4 to 27.
    PhysicsTest_Call(F_PhysicsParticleGetData, {static_cast<double>(buffer), 3});
    EXPECT_EQ(b->m_position, 4);
    uint32_t flags[2];
    float xy[4];
    std::memcpy(&flags[0], b->m_pData + 4, 4);
    std::memcpy(&xy[0], b->m_pData + 8, 8);
    std::memcpy(&flags[1], b->m_pData + 16, 4);
    std::memcpy(&xy[2], b->m_pData + 20, 8);
    EXPECT_EQ(flags[0], 1u);
    EXPECT_EQ(flags[1], 0u);
    // Places come out in pixels again, not in the metres they are stored in.
    EXPECT_FLOAT_EQ(xy[0], 30.0f);
    EXPECT_FLOAT_EQ(xy[1], 40.0f);
    EXPECT_FLOAT_EQ(xy[2], 50.0f);
    EXPECT_FLOAT_EQ(xy[3], 60.0f);
    // 24 bytes and no more.
    EXPECT_EQ(b->m_pData[28], 0);

    // One particle's velocity, colour and category.
    std::vector<RValue> args(3);
    RValue_FromReal(&args[0], 0);
    RValue_FromReal(&args[1], buffer);
    // Velocity (4), colour (8) and category (16) follow one another without gaps, 8 + 4 + 4 = 16
    // bytes.
    RValue_FromReal(&args[2], 4 | 8 | 16);
    RValue result;
    // The position is still 4, so this overwrites the data written above from the same byte on.
    F_PhysicsParticleGetDataParticle(result, nullptr, nullptr, 3, args.data());
    float velocity[2];
    uint32_t colour;
    int32_t category;
    std::memcpy(velocity, b->m_pData + 4, 8);
    std::memcpy(&colour, b->m_pData + 12, 4);
    std::memcpy(&category, b->m_pData + 16, 4);
    EXPECT_FLOAT_EQ(velocity[0], 60.0f);
    // In the buffer red sits in bits 16 to 23 and alpha above it, the reverse of the
    // red-in-low-byte colour the particle was created with.
    EXPECT_EQ(colour, 0x7FFF0000u);
    EXPECT_EQ(category, 3);
    // A buffer that does not exist, for each of the data builtins.
    const int32_t group = BoxGroup(100, 100, 20, 20);
    const struct
    {
        TSLBuiltinFunction builtin;
        std::vector<double> args;
    } missing[] = {
        {F_PhysicsParticleGetData, {999, 3}},
        {F_PhysicsParticleGetDataParticle, {0, 999, 3}},
        {F_PhysicsParticleGroupGetData, {static_cast<double>(group), 999, 3}},
    };
    for (const auto& m : missing)
        EXPECT_EQ(PhysicsTest_Error(m.builtin, m.args), "Illegal Buffer Index");
    BufferManager_Free(buffer);
}

TEST_F(PhysicsParticleTest, PendingShapes)
{
    // A half width of 0 is replaced by 1 pixel, which is why the corner below lies at 1 x 0.1; the
    // height of 5 is kept.
    PhysicsTest_Call(F_PhysicsParticleGroupBox, {0, 5});
    // A reference, not a copy: the checks below see the shape as later calls change it.
    const PendingParticleShape& shape = Particles().m_pendingShape;
    ASSERT_EQ(shape.kind, PendingParticleShape::BOX);
    EXPECT_FLOAT_EQ(shape.polygon.m_vertices[2].x, 1 * kScale);
    EXPECT_FLOAT_EQ(shape.polygon.m_vertices[2].y, 5 * kScale);

    PhysicsTest_Call(F_PhysicsParticleGroupPolygon, {});
    for (int i = 0; i < 9; ++i)
        PhysicsTest_Call(F_PhysicsParticleGroupAddPoint, {static_cast<double>(i), static_cast<double>(i * i)});
    // Nine points are offered and eight kept. The ninth is dropped without replacing an earlier
    // one, so the last is still i = 7 with y = 49 pixels.
    EXPECT_EQ(shape.pointCount, 8);
    EXPECT_FLOAT_EQ(shape.points[7].y, 49 * kScale);

    // The circle stays for the next group.
    PhysicsTest_Call(F_PhysicsParticleGroupCircle, {20});
    const int32_t first = static_cast<int32_t>(PhysicsTest_Call(F_PhysicsParticleGroupEnd, {}).real);
    // No shape call comes between the two ends, so this group is sampled from the same circle and
    // must hold as many particles.
    const int32_t second = static_cast<int32_t>(PhysicsTest_Call(F_PhysicsParticleGroupEnd, {}).real);
    const double n = PhysicsTest_Call(F_PhysicsParticleGroupCount, {static_cast<double>(first)}).real;
    EXPECT_GT(n, 0.0);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGroupCount, {static_cast<double>(second)}).real, n);

    // Fewer than three points is no polygon: refused, no group.
    PhysicsTest_Call(F_PhysicsParticleGroupPolygon, {});
    PhysicsTest_Call(F_PhysicsParticleGroupAddPoint, {0, 0});
    std::string error;
    // The refusal shows in the return value as well as in the message; one point is far from a
    // polygon.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGroupEnd, {}, nullptr, nullptr, &error).real, -1.0);
    EXPECT_NE(error, "");
}

TEST_F(PhysicsParticleTest, BoxesWithANegativeHalfExtentHoldNoParticles)
{
    EXPECT_GT(PhysicsTest_Call(F_PhysicsParticleGroupCount, {static_cast<double>(BoxGroup(100, 100, 10, 10))}).real,
              0.0);
    // A negative half width gives an empty box; it is neither made positive nor raised to 1 pixel
    // as 0 is.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGroupCount, {static_cast<double>(BoxGroup(300, 100, -10, 10))}).real,
              0.0);

    Step();
    const double count = PhysicsTest_Call(F_PhysicsParticleCount, {}).real;
    // A region box with a negative half width is empty in the same way, so the step after it
    // removes nothing.
    PhysicsTest_Call(F_PhysicsParticleDeleteRegionBox, {100, 100, -20, 20});
    Step();
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleCount, {}).real, count);
    // Half extents of 20 around the group's 10 leave room for the little it has moved in two
    // steps.
    PhysicsTest_Call(F_PhysicsParticleDeleteRegionBox, {100, 100, 20, 20});
    Step();
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleCount, {}).real, 0.0);
}

TEST_F(PhysicsParticleTest, GroupTableReusesSlotsAndGrows)
{
    EXPECT_EQ(BoxGroup(100, 100, 10, 10), 0);
    PhysicsTest_Call(F_PhysicsParticleGroupDelete, {0});
    // Deleting the group frees its slot but does not shrink the table, and the next group takes
    // slot 0 again without waiting for a step.
    EXPECT_EQ(Particles().GroupTableSize(), 1);
    EXPECT_EQ(BoxGroup(100, 100, 10, 10), 0);
    EXPECT_EQ(BoxGroup(200, 100, 10, 10), 1);
    EXPECT_EQ(BoxGroup(300, 100, 10, 10), 2);
    EXPECT_EQ(Particles().GroupTableSize(), 3);
    EXPECT_EQ(BoxGroup(400, 100, 10, 10), 3);
    // The size counts slots, not groups: the fourth group takes the table from 3 to 6 and leaves 4
    // and 5 empty. So 5 below is in range but unused, while -1 is out of range.
    EXPECT_EQ(Particles().GroupTableSize(), 6);
    // Invalid group numbers answer 0.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGroupGetMass, {5}).real, 0.0);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGroupCount, {-1}).real, 0.0);
}

TEST_F(PhysicsParticleTest, GroupsFillTheirShapeAndStayTogetherWhenJoined)
{
    // A radius of 1 pixel: groups are sampled 1.5 pixels apart.
    PhysicsTest_Call(F_PhysicsParticleSetRadius, {1});
    const int32_t a = BoxGroup(100, 100, 10, 10);
    // A loose particle between the two groups keeps their ranges apart, so the join has to move
    // particles about.
    Particle(0, 0);
    const int32_t b = BoxGroup(300, 100, 10, 10);
    const double perGroup = PhysicsTest_Call(F_PhysicsParticleGroupCount, {static_cast<double>(a)}).real;
    // 13 or 14 samples 1.5 px apart across 20 px, each way.
    EXPECT_GE(perGroup, 13 * 13);
    EXPECT_LE(perGroup, 14 * 14);
    // The samples need not lie evenly about the middle, hence a tolerance of a whole pixel.
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetCentreX, {static_cast<double>(a)}).real, 100.0, 1.0);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetX, {static_cast<double>(b)}).real, 300.0, 1e-3);
    // All particles weigh the same, so the mass is the count times one particle's mass.
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetMass, {static_cast<double>(a)}).real,
                perGroup * Particles().ParticleMass(), 1e-3);

    PhysicsTest_Call(F_PhysicsParticleGroupJoin, {static_cast<double>(a), static_cast<double>(b)});
    // The first group keeps its number and takes in the second, whose number stops being valid.
    EXPECT_FALSE(Particles().ValidGroup(b));
    const ParticleGroup& joined = Particles().Group(a);
    // A group is a range of the particle arrays with last one past its end, so the difference is
    // the count.
    EXPECT_EQ(joined.last - joined.first, static_cast<int32_t>(2 * perGroup));
    // The loose particle moved behind the joined group.
    EXPECT_EQ(joined.first, 0);
    // last is therefore the first index outside the group, and the particle made at x = 0 is found
    // there.
    EXPECT_FLOAT_EQ(Particles().X()[joined.last], 0.0f);
    // Equal groups at 100 and 300 have their common centre at 200.
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetCentreX, {static_cast<double>(a)}).real, 200.0, 1.0);
}

TEST_F(PhysicsParticleTest, GroupMotionComesFromTheBeginSettings)
{
    PhysicsTest_Call(F_PhysicsParticleSetRadius, {1});
    // flags, group flags, x, y, angle, x speed, y speed, angular speed,
    // colour, alpha, strength, category
    PhysicsTest_Call(F_PhysicsParticleGroupBegin, {0, 5, 100, 50, 30, 20, -10, 90, 0xFFFFFF, 1, 1, 7});
    PhysicsTest_Call(F_PhysicsParticleGroupCircle, {10});
    const double g = PhysicsTest_Call(F_PhysicsParticleGroupEnd, {}).real;
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetX, {g}).real, 100.0, 1e-3);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetY, {g}).real, 50.0, 1e-3);
    // The angle turns the other way in the library, as a body's does.
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetAngle, {g}).real, -30.0, 1e-3);
    // No step has run since the group was made, so gravity has not yet changed the speeds.
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetVelX, {g}).real, 20.0, 0.5);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetVelY, {g}).real, -10.0, 0.5);
    // The angular speed keeps its sign, unlike the angle: 90 is given and 90 read.
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetAngVel, {g}).real, 90.0, 0.5);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGetGroupFlags, {g}).real, 5.0);
    EXPECT_GT(PhysicsTest_Call(F_PhysicsParticleGroupGetInertia, {g}).real, 0.0);
    // The category is kept in the particle's user data, so each particle of the group carries the
    // 7.
    EXPECT_EQ(static_cast<int32_t>(Particles().UserData()[0]), 7);

    // Category flags reach that category's particles only, or all for 0.
    Particle(0, 0, 3);
    // The loose particle has category 3, the group 7. The group's first particle must keep flags 0
    // while the loose one, last in the arrays, takes the new flag.
    PhysicsTest_Call(F_PhysicsParticleSetCategoryFlags, {3, PARTICLE_WALL});
    EXPECT_EQ(Particles().FlagsAt(0), 0u);
    EXPECT_EQ(Particles().FlagsAt(Particles().Count() - 1), static_cast<uint32_t>(PARTICLE_WALL));
    PhysicsTest_Call(F_PhysicsParticleSetCategoryFlags, {0, 8});
    EXPECT_EQ(Particles().FlagsAt(0), 8u);
}

// A rigid group turns and travels as one body, and its transform follows;
// a plain group's particles fly apart and its transform stays where it was
// made.
TEST_F(PhysicsParticleTest, RigidGroupsMoveAsOneBodyAndCarryTheirTransform)
{
    PhysicsTest_Call(F_PhysicsParticleSetRadius, {1});
    // Both groups start with the same shape and motion, so what differs afterwards comes from the
    // group flag.
    const auto group = [](double flags, double x) {
        // flags, group flags, x, y, angle, x speed, y speed, angular speed,
        // colour, alpha, strength, category
        PhysicsTest_Call(F_PhysicsParticleGroupBegin, {0, flags, x, 100, 0, 30, 0, 90, 0xFFFFFF, 1, 1, 0});
        PhysicsTest_Call(F_PhysicsParticleGroupBox, {10, 5});
        return PhysicsTest_Call(F_PhysicsParticleGroupEnd, {}).real;
    };
    const double rigid = group(PARTICLE_GROUP_RIGID, 100);
    const double plain = group(0, 300);
    // The distance between the first and last particle of the range. Turning and moving as one
    // body leaves it unchanged, while drifting apart makes it grow.
    const auto span = [this](double g) {
        const ParticleGroup& range = Particles().Group(static_cast<int32_t>(g));
        const float dx = Particles().X()[range.last - 1] - Particles().X()[range.first];
        const float dy = Particles().Y()[range.last - 1] - Particles().Y()[range.first];
        return std::sqrt(dx * dx + dy * dy);
    };
    const float rigidSpan = span(rigid);
    const float plainSpan = span(plain);
    // Read before the first step, as the height from which the fall is measured.
    const double fallen = PhysicsTest_Call(F_PhysicsParticleGroupGetCentreY, {rigid}).real;
    for (int i = 0; i < 60; ++i)
        Step();

    // A quarter turn in one second at 90 degrees a second; the shape holds.
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetAngle, {rigid}).real, 90.0, 0.1);
    EXPECT_NEAR(span(rigid), rigidSpan, 1e-3f * rigidSpan);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetAngVel, {rigid}).real, 90.0, 0.05);
    // The transform's place is the centre of the box it was made from.
    const double centreX = PhysicsTest_Call(F_PhysicsParticleGroupGetCentreX, {rigid}).real;
    // 30 pixels a second for one second from x = 100 gives 130.
    EXPECT_NEAR(centreX, 130.0, 1.0);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetX, {rigid}).real, centreX, 0.5);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetY, {rigid}).real,
                PhysicsTest_Call(F_PhysicsParticleGroupGetCentreY, {rigid}).real, 0.5);
    // Free fall for one second at 10 metres a second squared is about 5 metres, or 50 pixels; 40
    // leaves a margin.
    EXPECT_GT(PhysicsTest_Call(F_PhysicsParticleGroupGetCentreY, {rigid}).real, fallen + 40.0) << "gravity pulls it";

    // The plain group starts with the same turn, but nothing holds its particles together, so its
    // span must have grown by more than a tenth.
    EXPECT_GT(span(plain), plainSpan * 1.1f);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetX, {plain}).real, 300.0, 1e-3);
    EXPECT_NEAR(PhysicsTest_Call(F_PhysicsParticleGroupGetAngle, {plain}).real, 0.0, 1e-3);
}

TEST_F(PhysicsParticleTest, DeletionTakesEffectAtTheNextStep)
{
    // The particles stand at x = 0, 10, up to 90, all at y = 0.
    for (int i = 0; i < 10; ++i)
        Particle(10.0 * i, 0);
    PhysicsTest_Call(F_PhysicsParticleDelete, {0});
    // A radius of 12 around x = 50 reaches 40, 50 and 60. With particle 0 deleted above, four are
    // due to go.
    PhysicsTest_Call(F_PhysicsParticleDeleteRegionCircle, {50, 0, 12});
    // Nothing has gone yet; the count drops to 10 - 4 = 6 after the step.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleCount, {}).real, 10.0);
    Step();
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleCount, {}).real, 6.0);

    // A list of 7 values makes a triangle of the first six.
    const RValue list = PhysicsTest_Call(ds_list_create, {});
    CDS_List* points = g_DsLists.Get(static_cast<int32_t>(list.real));
    // The pairs are (5, -10), (95, -10) and (95, 10); the odd 1000 has no partner and is left out.
    for (double v : {5.0, -10.0, 95.0, -10.0, 95.0, 10.0, 1000.0}) {
        RValue value;
        RValue_FromReal(&value, v);
        points->Add(&value);
    }
    // The slanting side crosses y = 0 at x = 50, so 70, 80 and 90 lie inside the triangle and 10,
    // 20 and 30 outside.
    PhysicsTest_Call(F_PhysicsParticleDeleteRegionPoly, {list.real});
    Step();
    // Of 10, 20, 30, 70, 80 and 90 the last three lie right of the diagonal.
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleCount, {}).real, 3.0);
    // The survivors close up in their old order, which leaves the one from x = 30 at index 2.
    EXPECT_FLOAT_EQ(Particles().X()[2], 30 * kScale);
    g_DsLists.Destroy(static_cast<int32_t>(list.real));
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsParticleDeleteRegionPoly, {4321}),
              "Data structure with index does not exist.");

    const int32_t g = BoxGroup(100, 100, 5, 5);
    PhysicsTest_Call(F_PhysicsParticleGroupDelete, {static_cast<double>(g)});
    // The group's number is invalid at once, though its particles leave with the next step.
    EXPECT_FALSE(Particles().ValidGroup(g));
    Step();
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleCount, {}).real, 3.0);
}

TEST_F(PhysicsParticleTest, ParticlesFallAndLandOnFixtures)
{
    CInstance* floor = room.Make(0, 100, 200);
    // Half a height of 10 around y = 200 puts the floor's top at 190.
    room.BindBox(floor, 100, 10, 0.0f);
    const int32_t falling = Particle(100, 100);
    // Flag 4 makes a particle that is not moved by gravity; its height is compared with the start
    // after all the steps.
    const int32_t wall = static_cast<int32_t>(PhysicsTest_Call(F_PhysicsParticleCreate, {4, 150, 100, 0, 0, 0, 1, 0}).real);
    Step();
    // Semi-implicit Euler under gravity (0, 10): v = g dt, p += v dt.
    const float dt = 1.0f / 60;
    EXPECT_FLOAT_EQ(Particles().VelocityY()[falling], 10.0f * dt);
    // The speed is updated before the place, so the first step already moves the particle: 10 /
    // 3600 = 0.0028 metres.
    EXPECT_FLOAT_EQ(Particles().Y()[falling], 100 * kScale + 10.0f * dt * dt);
    // The 90 pixels down to the floor take about 1.3 seconds; three seconds leave time to come to
    // rest.
    for (int i = 0; i < 180; ++i)
        Step();
    // Resting on the floor's top at 190 px, not through it.
    EXPECT_NEAR(Particles().Y()[falling] / kScale, 190.0f, 0.5f);
    EXPECT_NEAR(Particles().VelocityY()[falling], 0.0f, 0.2f);
    EXPECT_FLOAT_EQ(Particles().Y()[wall], 100 * kScale);

    // Without damping a particle bounces back up.
    PhysicsTest_Call(F_PhysicsParticleSetDamping, {0});
    // One pixel above the floor at 100 pixels a second downwards, so a step of 1.67 pixels would
    // cross the top and the contact falls within a single step.
    PhysicsTest_Call(F_PhysicsParticleCreate, {0, 60, 189, 0, 100, 0, 1, 0});
    Step();
    // Index 2 is the newest particle, after the falling one and the wall. Y grows downwards, so a
    // negative speed is upwards.
    EXPECT_LT(Particles().VelocityY()[2], 0.0f);
}

TEST_F(PhysicsParticleTest, SettingsAndTheirChecks)
{
    PhysicsTest_Call(F_PhysicsParticleSetRadius, {5});
    EXPECT_FLOAT_EQ(static_cast<float>(PhysicsTest_Call(F_PhysicsParticleGetRadius, {}).real), 5.0f);
    EXPECT_NE(PhysicsTest_Error(F_PhysicsParticleSetRadius, {0}), "");
    // The refused radius of 0 leaves the earlier 5 in force.
    EXPECT_FLOAT_EQ(static_cast<float>(PhysicsTest_Call(F_PhysicsParticleGetRadius, {}).real), 5.0f);
    PhysicsTest_Call(F_PhysicsParticleSetMaxCount, {2});
    Particle(0, 0);
    Particle(1, 0);
    // Creating beyond the maximum answers -1 and does not push out an older particle.
    EXPECT_EQ(Particle(2, 0), -1);
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGetMaxCount, {}).real, 2.0);
    // Back to 0, so that the cap of 2 plays no part in the refusal below.
    PhysicsTest_Call(F_PhysicsParticleSetMaxCount, {0});
    // A shape far too large for the spacing is refused, not sampled.
    PhysicsTest_Call(F_PhysicsParticleGroupCircle, {1e9});
    std::string error;
    EXPECT_EQ(PhysicsTest_Call(F_PhysicsParticleGroupEnd, {}, nullptr, nullptr, &error).real, -1.0);
    EXPECT_NE(error, "");

    CPhysicsWorld* world = room.room->m_pPhysicsWorld;
    // Taking the pointer out of the room imitates one that never had a physics world.
    room.room->m_pPhysicsWorld = nullptr;
    EXPECT_EQ(PhysicsTest_Error(F_PhysicsParticleCount, {}),
              "physics_particle_count() The current room does not have a physics world representation");
    // The world goes back before the fixture is torn down, since the pointer was only borrowed.
    room.room->m_pPhysicsWorld = world;
}

} // namespace
