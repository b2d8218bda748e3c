/*
 * Keeps the emitter slots inside each particle system and a running total of existing emitters.
 * Calls find the system through the system table and then index its slot vector; destroying only
 * marks a slot free, and a later create reuses it. Emitter pointers point into that vector, so a
 * create that adds a slot, or a DestroyAll, makes them invalid.
 */
#include "animation/particles/ParticleEmitters.h"

#include "animation/particles/ParticleSystems.h"
#include "base/console/Console.h"

namespace
{
// Equals the number of slots with exists set over all systems. Create, Destroy and DestroyAll keep
// it so, and a system's slots must go through DestroyAll before its record is removed.
int32_t s_emitterCount = 0;

// The slot, whether or not its emitter exists; null when there is none.
CParticleEmitter* Slot(int32_t system, int32_t id)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr || id < 0 || static_cast<size_t>(id) >= s->emitters.size())
        return nullptr;
    return &s->emitters[static_cast<size_t>(id)];
}

// Leaves exists and the particle list alone, so clearing a live emitter does not remove its
// particles.
void ClearSettings(CParticleEmitter& e)
{
    e.name = nullptr;
    e.number = 0;
    e.type = 0;
    e.xmin = e.xmax = e.ymin = e.ymax = 0.0f;
    e.shape = PART_REGION_RECTANGLE;
    e.distribution = PART_DISTRIBUTION_LINEAR;
    e.mode = PART_EMITTER_NONE;
}
} // namespace

CParticleEmitter* ParticleEmitter_Get(int32_t system, int32_t id)
{
    CParticleEmitter* e = Slot(system, id);
    return e != nullptr && e->exists ? e : nullptr;
}

bool ParticleEmitter_Exists(int32_t system, int32_t id)
{
    return ParticleEmitter_Get(system, id) != nullptr;
}

int32_t ParticleEmitter_Create(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr)
        return -1;
    // With slots 0 to 2 and only 1 destroyed, the new emitter gets id 1 and the next one id 3.
    size_t id = 0;
    while (id < s->emitters.size() && s->emitters[id].exists)
        ++id;
    if (id == s->emitters.size())
        s->emitters.emplace_back();
    CParticleEmitter& e = s->emitters[id];
    // The particles a destroyed emitter left behind go with the slot; the
    // list keeps its storage for the new emitter.
    e.particles.clear();
    ClearSettings(e);
    e.exists = true;
    ++s_emitterCount;
    return static_cast<int32_t>(id);
}

void ParticleEmitter_Clear(int32_t system, int32_t id)
{
    if (CParticleEmitter* e = ParticleEmitter_Get(system, id))
        ClearSettings(*e);
}

void ParticleEmitter_Destroy(int32_t system, int32_t id)
{
    if (CParticleEmitter* e = ParticleEmitter_Get(system, id)) {
        e->exists = false;
        --s_emitterCount;
    }
}

void ParticleEmitter_DestroyAll(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr)
        return;
    // Destroyed slots were already taken off the count, so only existing ones are subtracted here.
    for (const CParticleEmitter& e : s->emitters)
        s_emitterCount -= e.exists ? 1 : 0;
    s->emitters.clear();
}

void ParticleEmitter_SetRegion(int32_t system, int32_t id, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution)
{
    if (CParticleEmitter* e = ParticleEmitter_Get(system, id)) {
        e->xmin = xmin;
        e->xmax = xmax;
        e->ymin = ymin;
        e->ymax = ymax;
        e->shape = shape;
        e->distribution = distribution;
    }
}

void ParticleEmitter_Stream(int32_t system, int32_t id, int32_t type, int32_t number)
{
    // Checked apart from the slot because Slot gives null in both cases and each has its own
    // message.
    if (!ParticleSystem_Exists(system)) {
        g_pDebugConsole->Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    CParticleEmitter* e = Slot(system, id);
    if (e == nullptr) {
        g_pDebugConsole->Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    e->type = type;
    e->number = number;
}

int32_t ParticleEmitter_Count()
{
    return s_emitterCount;
}
