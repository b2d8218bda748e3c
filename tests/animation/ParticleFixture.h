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
#include "base/console/Console.h"
#include "base/support/Random.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/registry/Code_Function.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedVariableTable.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// A registered builtin called by name as game code calls it: the result
// starts undefined.
inline TestValue CallByName(const char* name, std::initializer_list<TestValue> args)
{
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, index)) << name;
    std::vector<RValue> raw;
    for (const TestValue& a : args)
        raw.push_back(*a.get());
    TestValue result = Undefined();
    if (index >= 0)
        g_pBuiltinFunctions[index].function(*result.get(), nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
    return result;
}

inline double CallReal(const char* name, std::initializer_list<TestValue> args)
{
    TestValue result = CallByName(name, args);
    EXPECT_EQ(RValue_GetKind(result.get()), static_cast<uint32_t>(VALUE_REAL)) << name;
    return result->real;
}

// Empty particle tables in layer mode for the scope's life; the mode the
// game had comes back at its end.
class ScopedParticleTables
{
public:
    ScopedParticleTables() : m_savedFormat2(g_fFormat2)
    {
        g_fFormat2 = true;
        Particle_Reset();
    }
    ~ScopedParticleTables()
    {
        Particle_Reset();
        g_fFormat2 = m_savedFormat2;
    }
    ScopedParticleTables(const ScopedParticleTables&) = delete;
    ScopedParticleTables& operator=(const ScopedParticleTables&) = delete;

private:
    bool m_savedFormat2;
};

class ParticleTest : public ::testing::Test
{
protected:
    void SetUp() override { Random_SetSeed(20240601); }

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

    ScopedVariableTable m_variables;
    ConsoleCapture m_console{g_pDebugConsole};
    ScopedParticleTables m_particles;
};
