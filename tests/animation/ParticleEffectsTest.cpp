// The built-in effects: their systems and 35 types, the speed factor and
// what each kind makes.
#include "animation/particles/Builtins_Particles.h"
#include "animation/particles/ParticleEffects.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "tests/animation/ParticleFixture.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

namespace
{
// Runs the effects through the builtins' registered names, as a game does. The clock is pinned so
// that the speed factor F is 1, and a 640 by 480 room is current because rain and snow take their
// area from it. Both clock globals are saved and put back, since tests change them.
class ParticleEffects : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        Function_Clear();
        Builtins_RegisterParticles();
        m_savedClock = g_GameClock;
        m_savedTiming = g_FrameTiming;
        g_GameClock.fixedRate = 30.0; // F = 1
        m_room.m_width = 640;
        m_room.m_height = 480;
        Run_CurrentRoom = &m_room;
    }

    void TearDown() override
    {
        Particle_Reset(); // while the room holds the systems' elements
        Run_CurrentRoom = nullptr;
        g_GameClock = m_savedClock;
        g_FrameTiming = m_savedTiming;
        Function_Clear();
        ParticleTest::TearDown();
    }

    // The colour is fixed at 0x00FFFF, red and green at full strength, so a test can tell coloured
    // particles from black ones.
    static void Effect(bool above, int32_t kind, double x, double y, int32_t size)
    {
        CallByName(above ? "effect_create_above" : "effect_create_below",
                   {Num(kind), Num(x), Num(y), Num(size), Num(0x00FFFF)});
    }

    // Call this after an Effect, since the first effect is what makes the two systems.
    static std::vector<CParticle>& Above() { return Particles(Effect_System(true)); }

    CRoom m_room;
    FrameClock m_savedClock;
    FrameTiming m_savedTiming;
};

TEST_F(ParticleEffects, FirstEffectMakesBothSystemsAndThirtyFiveTypes)
{
    Effect(false, 99, 0, 0, 1); // an unknown kind still sets everything up
    EXPECT_EQ(Effect_System(false), 0);
    EXPECT_EQ(Effect_System(true), 1);
    EXPECT_TRUE(ParticleType_Exists(34));
    EXPECT_FALSE(ParticleType_Exists(35));
    EXPECT_EQ(ParticleSystem_ParticleCount(0) + ParticleSystem_ParticleCount(1), 0);
    // Types 0 to 34 belong to the effects, so a script's next type is 35.
    EXPECT_EQ(CallReal("part_type_create", {}), 35.0);
    // Depths wait for the pending-change pass: behind at 50, in front at -15000.
    EXPECT_EQ(ParticleSystem_Get(0)->depth, 50.0f);
    EXPECT_EQ(ParticleSystem_Get(1)->depth, -15000.0f);
    Effect(true, EFFECT_STAR, 0, 0, 1);
    // The script's type holds 35, so a second set of effect types would have begun at 36.
    EXPECT_FALSE(ParticleType_Exists(36)); // made once only
}

TEST_F(ParticleEffects, SpeedFactorFollowsTargetAndMeasuredRates)
{
    // The factor is 30 over the target rate, at most 1. A measured rate of 55 is near enough to 60
    // to be ignored, while 45 replaces the target: 30 / 45. A target of 59.9 gives 30 / 59, so its
    // fraction does not enter.
    struct Case
    {
        double target;
        int32_t measured;
        float factor;
    };
    for (const Case c : {Case{60, 60, 0.5f}, Case{60, 45, 30.0f / 45.0f}, Case{60, 55, 0.5f}, Case{30, 60, 1.0f},
                         Case{60, 30, 1.0f}, Case{59.9, 59, 30.0f / 59.0f}}) {
        g_GameClock.fixedRate = c.target;
        g_FrameTiming.measuredRate = c.measured;
        EXPECT_FLOAT_EQ(Effect_SpeedFactor(), c.factor) << c.target << " " << c.measured;
    }
    // Outside layer mode the room speed is the target.
    g_fFormat2 = false;
    // The clock still holds 59.9 from the last case, so exactly 30 / 60 can come only from the
    // room speed.
    m_room.m_speed = 60;
    g_FrameTiming.measuredRate = 60;
    EXPECT_FLOAT_EQ(Effect_SpeedFactor(), 0.5f);
}

TEST_F(ParticleEffects, SettingsScaleWithTheSpeedFactor)
{
    // Sixty steps a second both wanted and measured give F = 30 / 60 = 0.5, and the settings
    // expected below are those for that factor.
    g_GameClock.fixedRate = 60.0;
    g_FrameTiming.measuredRate = 60;
    Effect(true, EFFECT_EXPLOSION, 100, 100, 0);
    const CParticleType& a = *ParticleType_Get(0);
    EXPECT_FLOAT_EQ(a.speedMin, 1.0f);
    EXPECT_FLOAT_EQ(a.speedIncr, -0.05f);
    EXPECT_EQ(a.lifeMin, 20);
    EXPECT_EQ(a.lifeMax, 30);
    EXPECT_FLOAT_EQ(a.sizeIncr, 0.025f);
    EXPECT_EQ(a.shape, 10);
    // Twenty of type A in the colour, one of type B in black.
    ASSERT_EQ(Above().size(), 21u);
    EXPECT_EQ(Above().front().colour, 0x00FFFFu);
    EXPECT_EQ(Above().back().type, 1);
    EXPECT_EQ(Above().back().colour, 0u);
}

TEST_F(ParticleEffects, EachKindMakesItsNumberOfParticles)
{
    struct Case
    {
        int32_t kind, size;
        size_t particles;
    };
    // The table holds chosen sizes, not every one. A firework of size 5 makes 150, neither the 75
    // of size 0 nor the 250 of size 2, and the unknown kind 12 makes none.
    for (const Case c : {Case{EFFECT_FIREWORK, 2, 250}, Case{EFFECT_FIREWORK, 0, 75}, Case{EFFECT_FIREWORK, 5, 150},
                         Case{EFFECT_SMOKE, 0, 6}, Case{EFFECT_SMOKE_RISING, 2, 16}, Case{EFFECT_RING, 1, 1},
                         Case{EFFECT_ELLIPSE, 2, 1}, Case{EFFECT_CLOUD, 0, 1}, Case{EFFECT_SPARK, 1, 1},
                         Case{EFFECT_RAIN, 1, 5}, Case{EFFECT_SNOW, 2, 7}, Case{12, 1, 0}}) {
        // The kinds share one system, so the last kind's particles must go before the next are
        // counted.
        ParticleSystem_ClearParticles(Effect_System(true));
        Effect(true, c.kind, 50, 50, c.size);
        EXPECT_EQ(Above().size(), c.particles) << c.kind << " " << c.size;
    }
}

TEST_F(ParticleEffects, SmokeAndRainLandWhereTheyShould)
{
    Effect(true, EFFECT_SMOKE, 100, 200, 0);
    for (const CParticle& p : Above()) {
        EXPECT_GE(p.x, 95.0f);
        EXPECT_LE(p.x, 104.0f);
        EXPECT_GE(p.y, 195.0f);
        EXPECT_LE(p.y, 204.0f);
    }
    ParticleSystem_ClearParticles(Effect_System(true));
    for (int i = 0; i < 200; ++i)
        Effect(true, EFFECT_RAIN, 0, 0, 2);
    // Rain of size 2 makes 9 particles a call: 200 * 9 = 1800.
    ASSERT_EQ(Above().size(), 1800u);
    float right = 0.0f;
    for (const CParticle& p : Above()) {
        EXPECT_GE(p.x, 0.0f);
        // Rain spreads over 1.2 room widths, 640 * 1.2 = 768, and starts 10 to 30 pixels above the
        // room's top edge.
        EXPECT_LT(p.x, 768.0f);
        EXPECT_GE(p.y, -30.0f);
        EXPECT_LT(p.y, -10.0f);
        right = std::max(right, p.x);
    }
    EXPECT_GT(right, 700.0f); // 1.2 room widths: past the room's right edge
    EXPECT_EQ(ParticleType_Get(33)->lifeMin, 96); // 480 x 0.2 steps
    // Without a room rain and snow make nothing.
    Run_CurrentRoom = nullptr;
    ParticleSystem_ClearParticles(Effect_System(true));
    Effect(true, EFFECT_SNOW, 0, 0, 2);
    EXPECT_TRUE(Above().empty());
}

TEST_F(ParticleEffects, OutsideLayerModeEffectsOnlyReportTheMissingSystem)
{
    g_fFormat2 = false;
    Effect(true, EFFECT_EXPLOSION, 10, 10, 0);
    EXPECT_EQ(Effect_System(true), -1);
    // An explosion creates particles of two types, hence the message twice.
    EXPECT_EQ(m_console.Text(), "part_particles_create :: particle system does not exist!\n"
                                "part_particles_create :: particle system does not exist!\n");
    EXPECT_TRUE(ParticleType_Exists(34)); // the types are still made and set
    // Both system ids are -1 here, and clearing them must not raise a script error.
    EXPECT_NO_THROW(CallByName("effect_clear", {}));
}

TEST_F(ParticleEffects, ClearEmptiesBothSystems)
{
    Effect(true, EFFECT_FLARE, 10, 10, 0);
    // One flare in each system, so that a clear that reached just one of them would leave a count
    // of 1.
    Effect(false, EFFECT_FLARE, 10, 10, 0);
    CallByName("effect_clear", {});
    EXPECT_EQ(ParticleSystem_ParticleCount(Effect_System(true)), 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(Effect_System(false)), 0);
    EXPECT_TRUE(ParticleSystem_Exists(Effect_System(false)));
}
} // namespace
