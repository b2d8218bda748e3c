// Particles in the game step: systems update after the End Step events, so
// what a Step event makes has had one update before the draw, and depth
// changes are applied when the event stage that asked for them ends.
#include "animation/particles/ParticleLayers.h"
#include "runner/run/Run_Step.h"
#include "tests/animation/ParticleFixture.h"
#include "tests/runner/EventTestWorld.h"
#include "world/objects/Event.h"

#include <optional>

namespace
{
// Event handlers are plain functions with a fixed signature, so the tests hand them their ids and
// collect their findings through these variables.
int32_t s_system = -1;
int32_t s_type = -1;
int32_t s_countAtEndStep = -1;
int32_t s_pendingAtEndStep = -1;

void StepMakesParticles(ZqObjectBase*, ZqObjectBase*)
{
    Particle_Create(s_system, 0, 0, s_type, 2);
    ParticleSystem_SetDepth(s_system, 40.0f);
}

// This runs after the Step stage has ended and before the particle update, which lets the test
// tell the two moments apart.
void EndStepLooks(ZqObjectBase*, ZqObjectBase*)
{
    s_countAtEndStep = ParticleSystem_ParticleCount(s_system);
    s_pendingAtEndStep = ParticleSystem_PendingDepthCount();
}

class ParticleStep : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        // The optional lets the particle tables be built after the event world and, in TearDown,
        // be removed before it.
        m_particles.emplace();
        s_system = ParticleSystem_Create(-1, true);
        s_type = ParticleType_Create();
    }

    void TearDown() override
    {
        m_particles.reset();
        EventTestWorld::TearDown();
    }

    std::optional<ScopedParticleTables> m_particles;
};

TEST_F(ParticleStep, LifetimeOneMadeInAStepEventIsGoneBeforeTheDraw)
{
    ParticleType_SetLife(s_type, 1, 1);
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, StepMakesParticles);
    AddEvent(object, EVENT_STEP, EVENT_STEP_END, EndStepLooks);
    PrepareEvents();
    AddInstance(object);
    Run_Update();
    // Both particles are still there in End Step, and the update that follows ends their one-step
    // life, so the count goes from 2 to 0.
    EXPECT_EQ(s_countAtEndStep, 2);
    // Zero pending shows that the depth of 40 was applied when the Step stage ended, not at the
    // end of the whole step.
    EXPECT_EQ(s_pendingAtEndStep, 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(s_system), 0);
    EXPECT_EQ(ParticleSystem_Get(s_system)->depth, 40.0f);
}

TEST_F(ParticleStep, LongerLivesAreAgedOnceInTheirFirstStep)
{
    ParticleType_SetLife(s_type, 5, 5);
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, StepMakesParticles);
    PrepareEvents();
    AddInstance(object);
    Run_Update();
    // Particles made straight in a system are found in its first emitter. The reference is taken
    // after the update, when the list has its final size.
    const std::vector<CParticle>& list = ParticleSystem_Get(s_system)->emitters.front().particles;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().age, 1);
}
} // namespace
