// Particle tests start from empty particle tables in layer mode, with the
// game's random generator seeded, the debug console captured and a variable
// table loaded, so that script errors are thrown as a game's are.
#pragma once

#include "animation/particles/ParticleEmitters.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"
#include "animation/particles/ParticleUpdate.h"
#include "animation/particles/Particles.h"
#include "runner/Base/Console.h"
#include "runner/Base/Random.h"
#include "runner/Runner/GameData_Header.h"
#include "runtime/Code/Code_Variable.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <vector>

class ParticleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedFormat2 = g_fFormat2;
        g_fFormat2 = true;
        m_ownsVariables = !Code_Variable_MapExists();
        if (m_ownsVariables)
            Code_Variable_Init(0, 0, 0);
        Particle_Reset();
        Random_SetSeed(20240601);
    }

    void TearDown() override
    {
        Particle_Reset();
        if (m_ownsVariables)
            Code_Variable_Free();
        g_fFormat2 = m_savedFormat2;
    }

    // A persistent system outside any room.
    static int32_t NewSystem() { return ParticleSystem_Create(-1, true); }

    static std::vector<CParticle>& Particles(int32_t system, int32_t slot = 0)
    {
        return ParticleSystem_Get(system)->emitters.at(static_cast<size_t>(slot)).particles;
    }

    // One particle of the type made at (x, y) of the system.
    static CParticle& Single(int32_t system, int32_t type, float x = 0.0f, float y = 0.0f)
    {
        Particle_Create(system, x, y, type, 1);
        return Particles(system).back();
    }

    ConsoleCapture m_console{g_pDebugConsole};
    bool m_savedFormat2 = false;
    bool m_ownsVariables = false;
};
