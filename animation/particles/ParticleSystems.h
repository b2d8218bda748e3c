// The particle-system table and the operations on a system's settings,
// particles and emitter slots that do not move it between layers
// (ParticleLayers.h does that). Operations on an id that names no system
// do nothing.
#pragma once

#include "animation/particles/ParticleRecords.h"

#include <cstdint>

CParticleSystem* ParticleSystem_Get(int32_t id);
bool ParticleSystem_Exists(int32_t id);
int32_t ParticleSystem_TableLength();
// A new record in the first empty slot, with the settings of a cleared
// system and no element; returns its id.
int32_t ParticleSystem_AddRecord();

// Frees every particle and emitter and resets the settings. With relayer,
// a system whose layer is missing or not at depth 0 gets a new element at
// depth 0 of the current room.
void ParticleSystem_Clear(int32_t id, bool relayer);
// Frees the system with its particles and emitters and deletes its element.
void ParticleSystem_Destroy(int32_t id);
void ParticleSystem_DestroyAll();

void ParticleSystem_SetPosition(int32_t id, float x, float y);
void ParticleSystem_SetDrawOrder(int32_t id, bool oldToNew);
void ParticleSystem_SetAutomaticUpdate(int32_t id, bool on);
void ParticleSystem_SetAutomaticDraw(int32_t id, bool on);
// Frees every particle of every emitter slot; the emitters stay.
void ParticleSystem_ClearParticles(int32_t id);
// The particles of all emitter slots, destroyed emitters' included.
int32_t ParticleSystem_ParticleCount(int32_t id);

int32_t ParticleSystem_CountSlots(int32_t* highest, int32_t* allocated);
