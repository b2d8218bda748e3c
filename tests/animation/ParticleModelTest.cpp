// The particle model and its update: type defaults and setters, creation,
// bursts, streams, motion, spawning and the emitter and system tables.
#include "base/console/ReportError.h"
#include "runtime/code/ZqTSLException.h"
#include "tests/animation/ParticleFixture.h"
#include "tests/support/CountingMessagePump.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using ParticleModel = ParticleTest;

// The stored defaults are read from the type and the rest from a particle made of it, which also
// shows that creation copies size, colour, alpha and life into the particle.
TEST_F(ParticleModel, NewTypeMakesStillWhiteOpaquePixelsOfSizeOneLivingAHundredSteps)
{
    const int32_t type = ParticleType_Create();
    const CParticleType& t = *ParticleType_Get(type);
    EXPECT_EQ(t.shape, 0);
    EXPECT_EQ(t.sprite, -1);
    // 270 points down the screen, as directions run counter-clockwise from the right.
    EXPECT_EQ(t.gravDir, 270.0f);
    EXPECT_FALSE(t.additive);
    const CParticle& p = Single(NewSystem(), type, 5.0f, 6.0f);
    EXPECT_EQ(p.size, 1.0f);
    EXPECT_EQ(p.colour, 0xFFFFFFu);
    EXPECT_EQ(p.alpha, 1.0f);
    EXPECT_EQ(p.lifetime, 100);
    EXPECT_EQ(p.speed, 0.0f);
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 6.0f);
}

TEST_F(ParticleModel, SettersStoreWhatTheyAreGiven)
{
    const int32_t type = ParticleType_Create();
    // Refers to the type in the table, so each setter's effect shows through it without fetching
    // the type again.
    const CParticleType& t = *ParticleType_Get(type);
    // Two alphas are stored as three with the middle one halfway: (0 + 1) / 2 = 0.5.
    ParticleType_SetAlpha2(type, 0.0f, 1.0f);
    EXPECT_EQ(t.alpha[0], 0.0f);
    EXPECT_EQ(t.alpha[1], 0.5f);
    EXPECT_EQ(t.alpha[2], 1.0f);
    ParticleType_SetSprite(type, 3, false, true, true);
    EXPECT_EQ(t.sprite, 3);
    // Choosing a shape drops the sprite, so the last of the two setters called decides what is
    // drawn.
    ParticleType_SetShape(type, 4); // draws its shape again
    EXPECT_EQ(t.sprite, -1);
    EXPECT_EQ(t.shape, 4);
    // The first three numbers go into colour and the last three into colourRange, in the order
    // red, green, blue.
    ParticleType_SetColourRGB(type, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(t.colourMode, PART_COLOUR_RGB);
    EXPECT_EQ(t.colour[2], 3u);
    EXPECT_EQ(t.colourRange[2], 6);
    // A type id that names nothing changes nothing.
    ParticleType_SetShape(type + 1, 2);
    EXPECT_FALSE(ParticleType_Exists(type + 1));
}

// A cleared type is therefore not the same as a new one: its blend and colour ranges outlive the
// clear, and code that reuses a type id must set them itself.
TEST_F(ParticleModel, ClearPutsEverySettingBackButTheBlendAndTheColourRanges)
{
    const int32_t type = ParticleType_Create();
    ParticleType_SetBlend(type, true);
    ParticleType_SetLife(type, 3, 4);
    ParticleType_SetColourRGB(type, 1, 2, 3, 4, 5, 6);
    ParticleType_Clear(type);
    // The colour ranges 4, 5 and 6 stay stored, but the mode goes back to one colour.
    const CParticleType& t = *ParticleType_Get(type);
    EXPECT_TRUE(t.additive);
    EXPECT_EQ(t.colourRange[0], 4);
    EXPECT_EQ(t.colourRange[1], 5);
    EXPECT_EQ(t.colourRange[2], 6);
    EXPECT_EQ(t.lifeMin, 100);
    EXPECT_EQ(t.colourMode, PART_COLOUR_ONE);
    EXPECT_EQ(t.colour[0], 0xFFFFFFu);
    // A new type starts from cleared memory: normal blend, ranges 0.
    const CParticleType& fresh = *ParticleType_Get(ParticleType_Create());
    EXPECT_FALSE(fresh.additive);
    EXPECT_EQ(fresh.colourRange[0], 0);
}

TEST_F(ParticleModel, TypeIdsTakeTheFirstFreeSlot)
{
    EXPECT_EQ(ParticleType_Create(), 0);
    EXPECT_EQ(ParticleType_Create(), 1);
    EXPECT_EQ(ParticleType_Create(), 2);
    // Leaves a hole between two live types. The next id must fill it rather than continue at 3.
    ParticleType_Destroy(1);
    EXPECT_EQ(ParticleType_Create(), 1);
    int32_t highest = 0, allocated = 0;
    ParticleType_Destroy(2);
    // Types 0 and 1 are left, so the count is 2 and the highest id 1. The slot of the destroyed
    // type 2 stays allocated, hence 3.
    EXPECT_EQ(ParticleType_CountSlots(&highest, &allocated), 2);
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(allocated, 3);
}

// One update of a single particle from a type set up by the case.
struct UpdateCase
{
    const char* name;
    std::function<void(int32_t type)> setUp;
    // Must stay below the particle's lifetime, as the test expects the particle to be alive after
    // the last update.
    int32_t updates;
    // Receives the particle as created and as it stands after the updates, so a case can check
    // changes as well as final values.
    std::function<void(const CParticle& before, const CParticle& after)> check;
};

// Joins the particle fixture to the case table; the tables are emptied and the generator is seeded
// again for each case.
class ParticleUpdateCases : public ParticleTest, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(ParticleUpdateCases, MoveAgeAndFade)
{
    const UpdateCase& c = GetParam();
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    c.setUp(type);
    // A copy, not a reference, because the updates change the particle in place.
    const CParticle before = Single(system, type, 10.0f, 20.0f);
    for (int32_t i = 0; i < c.updates; ++i)
        ParticleSystem_Update(system);
    ASSERT_EQ(Particles(system).size(), 1u);
    c.check(before, Particles(system).front());
}

// The function at the end uses the case's name as the test's name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleUpdateCases,
    ::testing::Values(
        UpdateCase{"GravityDownOnAParticleAtRest",
                   [](int32_t type) { ParticleType_SetGravity(type, 1.0f, 270.0f); }, 1,
                   [](const CParticle& b, const CParticle& a) {
                       EXPECT_FLOAT_EQ(a.direction, 270.0f);
                       EXPECT_FLOAT_EQ(a.speed, 1.0f);
                       // Gravity is added before the move, so the particle already travels a full
                       // pixel in its first update. Down is towards larger y.
                       EXPECT_FLOAT_EQ(a.y, b.y + 1.0f);
                       // Near rather than equal, as the cosine of 270 degrees is not exactly zero
                       // in floating point.
                       EXPECT_NEAR(a.x, b.x, 1e-5);
                       EXPECT_EQ(a.yprevious, b.y);
                       EXPECT_EQ(a.age, 1);
                   }},
        UpdateCase{"SpeedIncrementStopsAtZero",
                   [](int32_t type) { ParticleType_SetSpeed(type, 2.0f, 2.0f, -1.0f, 0.0f); }, 3,
                   [](const CParticle& b, const CParticle& a) {
                       EXPECT_EQ(a.speed, 0.0f);
                       // The increment comes before the move, so the steps are 1, 0 and 0. Moving
                       // first would give 2 + 1 = 3. The third update shows that the speed does
                       // not go on to -1.
                       EXPECT_FLOAT_EQ(a.x, b.x + 1.0f); // 1 after the first update, then 0
                   }},
        UpdateCase{"ThreeAlphasGiveTheMiddleOneAtHalfLife",
                   [](int32_t type) {
                       // The three alphas apply at birth, half life and death, so age 5 of 10
                       // gives the middle one exactly.
                       ParticleType_SetAlpha3(type, 1.0f, 0.5f, 0.0f);
                       ParticleType_SetLife(type, 10, 10);
                   },
                   5, [](const CParticle&, const CParticle& a) { EXPECT_FLOAT_EQ(a.alpha, 0.5f); }},
        UpdateCase{"AlphaFallsTowardsTheLastOneNearDeath",
                   [](int32_t type) {
                       // Age 9 of 10 is four fifths of the way through the second half: 0.5 * (1 -
                       // 0.8) = 0.1.
                       ParticleType_SetAlpha3(type, 1.0f, 0.5f, 0.0f);
                       // Nine updates of a life of 10 reach the last age at which the particle
                       // still exists; the tenth would remove it.
                       ParticleType_SetLife(type, 10, 10);
                   },
                   9, [](const CParticle&, const CParticle& a) { EXPECT_FLOAT_EQ(a.alpha, 0.1f); }},
        UpdateCase{"TwoColoursMergeOverTheLife",
                   [](int32_t type) {
                       ParticleType_SetColour2(type, 0x000000, 0x0000FF);
                       ParticleType_SetLife(type, 10, 10);
                   },
                   5,
                   [](const CParticle& b, const CParticle& a) {
                       // At birth the colour is the first of the two, before any update has merged
                       // them.
                       EXPECT_EQ(b.colour, 0x000000u);
                       EXPECT_EQ(a.colour, 0x000080u); // 127.5 rounds to even
                   }},
        UpdateCase{"SizeShrinksToZeroAndStays",
                   [](int32_t type) { ParticleType_SetSize(type, 1.0f, 1.0f, -0.4f, 0.0f); }, 4,
                   [](const CParticle&, const CParticle& a) { EXPECT_EQ(a.size, 0.0f); }},
        UpdateCase{"DirectionAndAngleIncrementsAdd",
                   [](int32_t type) {
                       // Two updates add 2 * 5 to 10, giving 20.
                       ParticleType_SetDirection(type, 10.0f, 10.0f, 5.0f, 0.0f);
                       // Two updates add 2 * 2, giving 4. The orientation is not relative, so the
                       // angle takes nothing from the direction.
                       ParticleType_SetOrientation(type, 0.0f, 0.0f, 2.0f, 0.0f, false);
                   },
                   2,
                   [](const CParticle&, const CParticle& a) {
                       EXPECT_EQ(a.direction, 20.0f);
                       EXPECT_EQ(a.angle, 4.0f);
                   }}),
    [](const ::testing::TestParamInfo<UpdateCase>& param) { return std::string(param.param.name); });

TEST_F(ParticleModel, LifetimeOneIsRemovedByTheFirstUpdate)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    // An update ages a particle first and removes it once its age reaches its lifetime, so a life
    // of 1 lasts from creation to the first update.
    ParticleType_SetLife(type, 1, 1);
    Particle_Create(system, 0, 0, type, 3);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 3);
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
}

TEST_F(ParticleModel, MissingSystemOrTypeIsReportedAndCreatesNothing)
{
    const int32_t system = NewSystem();
    // Type 0 does not exist here either, yet the one message is about the system, so the system is
    // checked first.
    Particle_Create(system + 1, 0, 0, 0, 1);
    Particle_Create(system, 0, 0, 7, 1);
    EXPECT_EQ(m_console.Text(), "part_particles_create :: particle system does not exist!\n"
                                "part_particles_create :: particle type does not exist!\n");
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
}

// A negative number -n asks for one particle with a chance of one in n; at -1 that is certain.
TEST_F(ParticleModel, NegativeBurstMakesExactlyOneOrNoneAndZeroMakesNone)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    const int32_t emitter = ParticleEmitter_Create(system);
    // Fifty calls in a row make it plain that -1 is no matter of luck: any missed draw would leave
    // fewer than 50.
    for (int32_t i = 0; i < 50; ++i)
        ParticleEmitter_Burst(system, emitter, type, -1);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 50);
    ParticleEmitter_Burst(system, emitter, type, 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 50);
    // One in four, over many tries.
    for (int32_t i = 0; i < 4000; ++i)
        ParticleEmitter_Burst(system, emitter, type, -4);
    // The 50 from the first loop are still there, as nothing has updated the system, and are taken
    // off.
    const int32_t made = ParticleSystem_ParticleCount(system) - 50;
    // The expected number is 4000 / 4 = 1000 with a standard deviation of about 27, so the limits
    // 150 away leave chance ample room.
    EXPECT_GT(made, 850);
    EXPECT_LT(made, 1150);
}

// Created a few at a time, the list grows by a factor, not by a step: its
// copies stay few, so creating n particles costs O(n).
TEST_F(ParticleModel, ParticleListsGrowByAFactorWhenCreatedAFewAtATime)
{
    constexpr int32_t kParticles = 20000;
    const struct
    {
        const char* name;
        std::function<void(int32_t system, int32_t emitter, int32_t type)> add;
    } cases[] = {
        {"created one at a time", [](int32_t system, int32_t, int32_t type) { Particle_Create(system, 0, 0, type, 1); }},
        {"burst ten at a time",
         [](int32_t system, int32_t emitter, int32_t type) { ParticleEmitter_Burst(system, emitter, type, 10); }},
    };
    for (const auto& c : cases) {
        const int32_t system = NewSystem();
        const int32_t type = ParticleType_Create();
        const int32_t emitter = ParticleEmitter_Create(system);
        // Particle_Create puts its particles into slot 0 and the emitter made above is slot 0 as
        // well, so both cases fill this same list. The reference holds because no further emitter
        // is made.
        const std::vector<CParticle>& list = ParticleSystem_Get(system)->emitters.front().particles;
        int32_t growths = 0;
        size_t capacity = list.capacity();
        while (ParticleSystem_ParticleCount(system) < kParticles) {
            c.add(system, emitter, type);
            // Compares capacities rather than sizes: a changed capacity means the vector moved its
            // contents to new memory.
            growths += list.capacity() != capacity ? 1 : 0;
            capacity = list.capacity();
        }
        // Doubling from 1 passes 20000 after 15 growths, since 2 to the 15th is 32768. Growing by
        // a fixed ten would take about 2000.
        EXPECT_LE(growths, 20) << c.name << ": the list was copied " << growths << " times for " << kParticles
                               << " particles";
        // Gives the 20000 particles back before the next case starts with an empty list.
        ParticleSystem_Destroy(system);
    }
}

// More particles than a count reports are refused on the console; a quit
// taken while a million are made stops the making.
TEST_F(ParticleModel, AbsurdCountsAreRefusedAndAQuitStopsALongCreation)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    const int32_t emitter = ParticleEmitter_Create(system);
    // Some particles already exist, so the next request would take the count past what an int32_t
    // holds, and the refusal can be seen to leave these ten alone.
    Particle_Create(system, 0, 0, type, 10);
    Particle_Create(system, 0, 0, type, INT32_MAX);
    ParticleEmitter_Burst(system, emitter, type, INT32_MAX);
    EXPECT_EQ(m_console.Text(), "part_particles_create :: 2147483647 more particles do not fit in memory\n"
                                "part_emitter_burst :: 2147483647 more particles do not fit in memory\n");
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 10);

    // Stands in for the message loop, reports a quit when pumped and counts how often it was
    // asked.
    CountingMessagePump pump(true);
    Particle_Create(system, 0, 0, type, 3000000);
    EXPECT_EQ(pump.Pumps(), 1);
    // Messages are first looked at after 1 << 20 = 1048576 particles. The quit stops the making
    // there, and those already made are kept.
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 10 + (1 << 20));
    // Starts the pump count again, so the burst is expected to ask once too.
    pump.Restart();
    ParticleEmitter_Burst(system, emitter, type, 3000000);
    EXPECT_EQ(pump.Pumps(), 1);
    // The burst adds another 1048576 to the list before it stops in its turn.
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 10 + (2 << 20));
}

TEST_F(ParticleModel, BurstOfAMissingTypeMakesNothing)
{
    const int32_t system = NewSystem();
    const int32_t emitter = ParticleEmitter_Create(system);
    ParticleType_Create(); // type 0 exists; type 5 does not
    // Asks for ten, so that a count of 0 can come only from the missing type.
    ParticleEmitter_Burst(system, emitter, 5, 10);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
}

TEST_F(ParticleModel, RegionShapesKeepTheirParticlesInside)
{
    struct Case
    {
        int32_t shape;
        int32_t distribution;
        // Positions are scaled to the unit square, so one test per shape serves a region that is
        // 100 wide and 50 high.
        std::function<bool(float u, float v)> inside; // u, v in the unit square
    };
    // A line runs from one corner to the opposite one, so u equals v. An ellipse stays within 0.5
    // of the middle, 0.25 when squared, and a diamond keeps the two distances together within 0.5.
    // The 1e-5 allows for float rounding.
    const Case cases[] = {
        {PART_REGION_LINE, PART_DISTRIBUTION_LINEAR, [](float u, float v) { return std::abs(u - v) < 1e-5f; }},
        {PART_REGION_LINE, PART_DISTRIBUTION_INVGAUSSIAN, [](float u, float v) { return std::abs(u - v) < 1e-5f; }},
        {PART_REGION_ELLIPSE, PART_DISTRIBUTION_LINEAR,
         [](float u, float v) { return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f + 1e-5f; }},
        {PART_REGION_DIAMOND, PART_DISTRIBUTION_INVGAUSSIAN,
         [](float u, float v) { return std::abs(u - 0.5f) + std::abs(v - 0.5f) <= 0.5f + 1e-5f; }},
        {PART_REGION_RECTANGLE, PART_DISTRIBUTION_GAUSSIAN,
         [](float u, float v) { return u >= 0 && u <= 1 && v >= 0 && v <= 1; }},
    };
    const int32_t type = ParticleType_Create();
    for (const Case& c : cases) {
        // A new system for each case, so the 200 particles examined all come from that case's
        // shape.
        const int32_t system = NewSystem();
        const int32_t emitter = ParticleEmitter_Create(system);
        // The edges are given as left, right, top, bottom, not as two corners.
        ParticleEmitter_SetRegion(system, emitter, 0.0f, 100.0f, 0.0f, 50.0f, c.shape, c.distribution);
        ParticleEmitter_Burst(system, emitter, type, 200);
        ASSERT_EQ(Particles(system).size(), 200u);
        for (const CParticle& p : Particles(system))
            EXPECT_TRUE(c.inside(p.x / 100.0f, p.y / 50.0f)) << c.shape << " " << p.x << "," << p.y;
    }
}

TEST_F(ParticleModel, GaussianCrowdsTheMiddleAndInverseGaussianTheEnds)
{
    double middle = 0.0, ends = 0.0;
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
        // Sums the distance from the middle, so a smaller average means more crowding there.
        middle += std::abs(Particle_RandomInRange(0.0f, 1.0f, PART_DISTRIBUTION_GAUSSIAN) - 0.5f);
        ends += std::abs(Particle_RandomInRange(0.0f, 1.0f, PART_DISTRIBUTION_INVGAUSSIAN) - 0.5f);
    }
    // A uniform draw lies 0.25 from the middle on average.
    EXPECT_LT(middle / kDraws, 0.17);
    EXPECT_GT(ends / kDraws, 0.33);
    // A range of no width gives its one value exactly.
    EXPECT_EQ(Particle_RandomInRange(3.0f, 3.0f, PART_DISTRIBUTION_GAUSSIAN), 3.0f);
}

TEST_F(ParticleModel, DestroyedEmitterSlotIsReusedAndTheCountFollows)
{
    const int32_t system = NewSystem();
    EXPECT_EQ(ParticleEmitter_Create(system), 0);
    EXPECT_EQ(ParticleEmitter_Create(system), 1);
    // The count takes no system: it covers the emitters of the whole table, and it must follow
    // destroyed systems as well as destroyed emitters.
    EXPECT_EQ(ParticleEmitter_Count(), 2);
    ParticleEmitter_Destroy(system, 0);
    EXPECT_EQ(ParticleEmitter_Count(), 1);
    EXPECT_FALSE(ParticleEmitter_Exists(system, 0));
    // The freed slot 0 is used again before the list grows to a third.
    EXPECT_EQ(ParticleEmitter_Create(system), 0);
    EXPECT_EQ(ParticleEmitter_Count(), 2);
    // Two live emitters go with their system, so the count drops by two.
    ParticleSystem_Destroy(system);
    EXPECT_EQ(ParticleEmitter_Count(), 0);
}

TEST_F(ParticleModel, ParticlesOfADestroyedEmitterLiveOnUntilTheSlotIsReused)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    ParticleType_SetSpeed(type, 1.0f, 1.0f, 0.0f, 0.0f);
    const int32_t emitter = ParticleEmitter_Create(system);
    ParticleEmitter_Burst(system, emitter, type, 4);
    // Marks the slot as free but leaves its particle list in place, and updates go on working
    // through it.
    ParticleEmitter_Destroy(system, emitter);
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 4);
    EXPECT_EQ(Particles(system).front().age, 1);
    // Takes slot 0 again and starts it with an empty list, which is where the old particles
    // finally go.
    ParticleEmitter_Create(system);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
}

TEST_F(ParticleModel, StreamsBurstEveryUpdateUnlessTheNumberIsZero)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    const int32_t emitter = ParticleEmitter_Create(system);
    // Number 0 is a legal setting that keeps the stream set up but silent.
    ParticleEmitter_Stream(system, emitter, type, 0);
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
    ParticleEmitter_Stream(system, emitter, type, 3);
    ParticleSystem_Update(system);
    ParticleSystem_Update(system);
    // Two updates of three each; the update made while the number was 0 adds nothing.
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 6);
    // Streamed particles are neither aged nor moved before they are drawn.
    EXPECT_EQ(Particles(system).back().age, 0);
    // The first call names a missing emitter of a live system and the second a missing system.
    // They get different messages.
    ParticleEmitter_Stream(system, emitter + 3, type, 3);
    ParticleEmitter_Stream(system + 1, emitter, type, 3);
    EXPECT_EQ(m_console.Text(), "part_emitter_stream :: specified emitter does not exist\n"
                                "part_emitter_stream :: particle system does not exist!\n");
}

// Spawning one's own kind is allowed on death, unlike on a step. The danger is an endless chain
// inside one update, as a life of 1 ends at the first ageing.
TEST_F(ParticleModel, DeathSpawnOfItsOwnKindAtLifetimeOneMakesOneGenerationAnUpdate)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, 2, type);
    Particle_Create(system, 0, 0, type, 1);
    ParticleSystem_Update(system);
    // The one particle died and left two, which the same update did not age; otherwise they would
    // have died and spawned as well.
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 2);
    EXPECT_EQ(Particles(system).front().age, 0); // born in this update, aged by the next
    ParticleSystem_Update(system);
    // The count doubles with each update: 1, 2, 4.
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 4);
}

TEST_F(ParticleModel, StepSpawnsLandInSlotZeroAndCountOnChance)
{
    const int32_t system = NewSystem();
    const int32_t trail = ParticleType_Create();
    const int32_t head = ParticleType_Create();
    // Long enough that neither head nor trail dies within the 4000 updates, so the size of slot 0
    // counts every spawn.
    ParticleType_SetLife(head, 100000, 100000);
    // A negative step number is a chance as for bursts, here one in four at each update.
    ParticleType_SetStep(head, -4, trail);
    ParticleType_SetLife(trail, 100000, 100000);
    ParticleEmitter_Create(system);
    const int32_t second = ParticleEmitter_Create(system);
    // The head lives in slot 1 and its spawns go to slot 0, so the two can be counted apart.
    ParticleEmitter_Burst(system, second, head, 1);
    for (int32_t i = 0; i < 4000; ++i)
        ParticleSystem_Update(system);
    const auto spawned = static_cast<int32_t>(Particles(system, 0).size());
    // About 4000 / 4 = 1000 spawns are expected, with the same margin as for the chance bursts.
    EXPECT_GT(spawned, 850);
    EXPECT_LT(spawned, 1150);
    // The head is still alone in its own emitter's slot.
    EXPECT_EQ(Particles(system, 1).size(), 1u);
}

TEST_F(ParticleModel, SelfSpawningStepTypeReportsAfterEveryUpdateThatTriesAndSpawnsNothing)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    // A step spawn of the particle's own type would multiply without end, so it is refused and
    // reported as a script error.
    ParticleType_SetStep(type, 1, type);
    ParticleType_SetLife(type, 3, 3);
    Particle_Create(system, 0, 0, type, 3);
    std::string message;
    // Caught by hand rather than with EXPECT_THROW, as the text of the message is checked as well.
    try {
        ParticleSystem_Update(system);
    } catch (const ZqTSLException& e) {
        message = e.Message();
    }
    EXPECT_NE(message.find("a particle cannot spawn another of the same type"), std::string::npos) << message;
    // The update ran to its end: every particle aged once.
    ASSERT_EQ(ParticleSystem_ParticleCount(system), 3);
    for (const CParticle& p : Particles(system))
        EXPECT_EQ(p.age, 1);
    // The next update tries again and reports again; particles that die
    // try nothing.
    EXPECT_THROW(ParticleSystem_Update(system), ZqTSLException);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 3);
    // The third update takes them to age 3, their lifetime. They die before reaching the step
    // spawn, so nothing is reported.
    EXPECT_NO_THROW(ParticleSystem_Update(system));
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
    ParticleType_SetStep(type, 1, type);
    Particle_Create(system, 0, 0, type, 1);
    // Earlier reports do not silence later ones, even after an update without an error.
    EXPECT_THROW(ParticleSystem_Update(system), ZqTSLException);
}

TEST_F(ParticleModel, SpawnsIntoTheSlotBeingUpdatedAreAgedAndMovedByThatUpdate)
{
    const int32_t system = NewSystem();
    const int32_t trail = ParticleType_Create();
    const int32_t head = ParticleType_Create();
    ParticleType_SetLife(trail, 10, 10);
    ParticleType_SetSpeed(trail, 2.0f, 2.0f, 0.0f, 0.0f);
    ParticleType_SetLife(head, 10, 10);
    ParticleType_SetStep(head, 1, trail);
    // The head sits in slot 0, the slot that step spawns go to, so its trail joins the very list
    // being walked.
    Single(system, head, 5.0f, 0.0f);
    ParticleSystem_Update(system);
    ASSERT_EQ(Particles(system).size(), 2u);
    // Fetched after the update, because the spawn may have moved the list to new memory.
    const CParticle& spawned = Particles(system).back();
    EXPECT_EQ(spawned.type, trail);
    EXPECT_EQ(spawned.age, 1);
    // Born at the head's 5 and moved by its own speed of 2 in the same update.
    EXPECT_EQ(spawned.x, 7.0f);

    // Two types that step into each other: the pass ends after as many
    // generations as there are type slots (here 4), the last one unaged.
    const int32_t ping = ParticleType_Create();
    const int32_t pong = ParticleType_Create();
    ParticleType_SetStep(ping, 1, pong);
    ParticleType_SetStep(pong, 1, ping);
    const int32_t loop = NewSystem();
    // One ping gives a pong, which gives a ping, and so on, each added behind the one that made
    // it.
    Single(loop, ping);
    ParticleSystem_Update(loop);
    std::vector<int32_t> ages;
    for (const CParticle& p : Particles(loop))
        ages.push_back(p.age);
    // Trail, head, ping and pong fill 4 type slots, so four generations are aged. The fourth still
    // spawns a fifth, which stays at age 0. Without the limit the pass would not end.
    EXPECT_EQ(ages, (std::vector<int32_t>{1, 1, 1, 1, 0}));
}

TEST_F(ParticleModel, ParticleOfADestroyedTypeAgesAndDiesWithoutMoving)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    ParticleType_SetSpeed(type, 3.0f, 3.0f, 0.0f, 0.0f);
    ParticleType_SetLife(type, 2, 2);
    Single(system, type, 1.0f, 1.0f);
    // The particle carries its own age and lifetime, so it can still die on time, but motion needs
    // the type.
    ParticleType_Destroy(type);
    ParticleSystem_Update(system);
    ASSERT_EQ(ParticleSystem_ParticleCount(system), 1);
    // With its type alive it would have moved from 1 to 4.
    EXPECT_EQ(Particles(system).front().x, 1.0f);
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 0);
}

TEST_F(ParticleModel, DepthSetTwiceIsPendingOnce)
{
    const int32_t system = NewSystem();
    // A new depth is noted for the pending pass. A system already waiting is not entered a second
    // time; its value is replaced.
    ParticleSystem_SetDepth(system, 10.0f);
    ParticleSystem_SetDepth(system, 20.0f);
    EXPECT_EQ(ParticleSystem_PendingDepthCount(), 1);
    // The system shows the latest depth at once, before the pending pass has run.
    EXPECT_EQ(ParticleSystem_Get(system)->depth, 20.0f);
    ParticleSystem_ApplyPendingDepths();
    EXPECT_EQ(ParticleSystem_PendingDepthCount(), 0);
}

TEST_F(ParticleModel, ClearEmptiesTheSystemAndResetsItsSettings)
{
    const int32_t system = NewSystem();
    const int32_t type = ParticleType_Create();
    // Position, draw order and automatic update are moved off their defaults, so the clear has
    // something to undo.
    ParticleSystem_SetPosition(system, 4.0f, 5.0f);
    ParticleSystem_SetDrawOrder(system, false);
    ParticleSystem_SetAutomaticUpdate(system, false);
    Particle_Create(system, 0, 0, type, 2);
    ParticleSystem_Clear(system, false);
    const CParticleSystem& s = *ParticleSystem_Get(system);
    // The emitter slots go too, not just their particles, so emitter ids from before the clear
    // name nothing afterwards.
    EXPECT_TRUE(s.emitters.empty());
    EXPECT_TRUE(s.oldToNew);
    EXPECT_TRUE(s.automaticUpdate);
    EXPECT_EQ(s.x, 0.0f);
    // Particle_Create made a slot without ParticleEmitter_Create; the clear must leave the emitter
    // count at 0, not below it.
    EXPECT_EQ(ParticleEmitter_Count(), 0);
}

TEST_F(ParticleModel, UpdateAllSkipsSystemsWithoutAutomaticUpdate)
{
    // Two systems differing in one switch: the first shows that the pass ran, the second that it
    // was left out.
    const int32_t on = NewSystem(), off = NewSystem();
    const int32_t type = ParticleType_Create();
    Particle_Create(on, 0, 0, type, 1);
    Particle_Create(off, 0, 0, type, 1);
    ParticleSystem_SetAutomaticUpdate(off, false);
    ParticleSystem_UpdateAll();
    EXPECT_EQ(Particles(on).front().age, 1);
    EXPECT_EQ(Particles(off).front().age, 0);
}

TEST_F(ParticleModel, SystemsExistOnlyWhenRoomsUseLayers)
{
    // Switched off after the fixture turned layer mode on; its ScopedParticleTables member puts
    // the saved mode back when the test ends.
    g_fFormat2 = false;
    EXPECT_EQ(ParticleSystem_Create(-1, true), -1);
}
} // namespace
