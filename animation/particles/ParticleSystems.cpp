/*
 * Holds the table of particle systems and changes their settings and particles by id. Each record
 * has its own allocation, so a pointer from ParticleSystem_Get stays valid while the table grows,
 * until that system is removed. Emitter slots are released by the emitter code, which keeps a
 * count of them, and elements by the layer code, so both are called before a record goes.
 */
#include "animation/particles/ParticleSystems.h"

#include "animation/particles/ParticleEmitters.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleSlotTable.h"

namespace
{
ParticleSlotTable<CParticleSystem> s_systems;

// The settings of a cleared system; the element and room-end flag stay.
void ResetSettings(CParticleSystem& s)
{
    // These repeat the member defaults of CParticleSystem, so that new and cleared systems agree;
    // change both together.
    s.oldToNew = true;
    s.depth = 0.0f;
    s.x = 0.0f;
    s.y = 0.0f;
    s.automaticUpdate = true;
    s.automaticDraw = true;
}
} // namespace

CParticleSystem* ParticleSystem_Get(int32_t id)
{
    return s_systems.Get(id);
}

bool ParticleSystem_Exists(int32_t id)
{
    return s_systems.Get(id) != nullptr;
}

int32_t ParticleSystem_TableLength()
{
    return s_systems.Length();
}

int32_t ParticleSystem_AddRecord()
{
    return s_systems.Add();
}

void ParticleSystem_Clear(int32_t id, bool relayer)
{
    CParticleSystem* s = s_systems.Get(id);
    if (s == nullptr)
        return;
    ParticleEmitter_DestroyAll(id);
    // Sets the stored depth to 0; without relayer the element stays on its present layer all the
    // same.
    ResetSettings(*s);
    if (relayer)
        ParticleSystem_MoveToDepthZero(id);
}

void ParticleSystem_Destroy(int32_t id)
{
    CParticleSystem* s = s_systems.Get(id);
    if (s == nullptr)
        return;
    // Both calls still need the record, so Remove comes last.
    ParticleEmitter_DestroyAll(id);
    ParticleSystem_DeleteElement(*s);
    s_systems.Remove(id);
}

void ParticleSystem_DestroyAll()
{
    // Destroying only empties slots, so the length holds still during the loop; Clear then drops
    // the table and ids start from 0 again.
    for (int32_t id = 0; id < s_systems.Length(); ++id)
        ParticleSystem_Destroy(id);
    s_systems.Clear();
}

void ParticleSystem_SetPosition(int32_t id, float x, float y)
{
    s_systems.With(id, [&](CParticleSystem& s) {
        s.x = x;
        s.y = y;
    });
}

void ParticleSystem_SetDrawOrder(int32_t id, bool oldToNew)
{
    s_systems.With(id, [&](CParticleSystem& s) { s.oldToNew = oldToNew; });
}

void ParticleSystem_SetAutomaticUpdate(int32_t id, bool on)
{
    s_systems.With(id, [&](CParticleSystem& s) { s.automaticUpdate = on; });
}

void ParticleSystem_SetAutomaticDraw(int32_t id, bool on)
{
    s_systems.With(id, [&](CParticleSystem& s) { s.automaticDraw = on; });
}

void ParticleSystem_ClearParticles(int32_t id)
{
    s_systems.With(id, [](CParticleSystem& s) {
        for (CParticleEmitter& e : s.emitters)
            e.particles.clear();
    });
}

int32_t ParticleSystem_ParticleCount(int32_t id)
{
    int32_t count = 0;
    // An unknown id never runs the lambda and so counts as 0.
    s_systems.With(id, [&](CParticleSystem& s) {
        for (const CParticleEmitter& e : s.emitters)
            count += static_cast<int32_t>(e.particles.size());
    });
    return count;
}

int32_t ParticleSystem_CountSlots(int32_t* highest, int32_t* allocated)
{
    return s_systems.CountSlots(highest, allocated);
}
