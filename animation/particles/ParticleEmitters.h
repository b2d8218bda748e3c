// Emitter slots of a particle system. An emitter id is a slot index; a new
// emitter takes the first slot whose emitter was destroyed, else a new slot.
// Operations on ids that name no existing emitter do nothing.
#pragma once

#include "animation/particles/ParticleRecords.h"

#include <cstdint>

// The existing emitter, or null.
CParticleEmitter* ParticleEmitter_Get(int32_t system, int32_t id);
bool ParticleEmitter_Exists(int32_t system, int32_t id);

// Returns the emitter id, or -1 when the system does not exist.
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Clear(int32_t system, int32_t id);
void ParticleEmitter_Destroy(int32_t system, int32_t id);
// Frees every slot; the system has no emitter slots afterwards.
void ParticleEmitter_DestroyAll(int32_t system);
void ParticleEmitter_SetRegion(int32_t system, int32_t id, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution);
// Sets what streaming creates every update. Here the emitter only has to
// have a slot; a missing system or slot is reported on the console.
void ParticleEmitter_Stream(int32_t system, int32_t id, int32_t type, int32_t number);

// Existing emitters over all systems.
int32_t ParticleEmitter_Count();
