// Particles brought to life and moved: creation at a point, bursts over an
// emitter's region, streams, and the update of a system (ageing, death and
// step spawning, removal of the dead, motion with gravity and wiggles, size,
// colour and alpha over the life). Random numbers come from the game's
// generator in a fixed order, so a seeded game makes the same particles.
#pragma once

#include <cstdint>

// A value in [a, b] by the distribution (0 linear, 1 gaussian: crowding to
// the middle, 2 inverse gaussian: crowding to both ends); a when b <= a,
// without drawing.
float Particle_RandomInRange(float a, float b, int32_t distribution);

// `number` particles of the type at (x, y) of the system, in its emitter
// slot 0 (a new emitter when it has no slot). A missing system or type is
// reported on the console.
void Particle_Create(int32_t system, float x, float y, int32_t type, int32_t number);
// The same, each particle taking the colour.
void Particle_CreateColour(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t number);
// Particles spread over the emitter's region; a negative number -n makes
// one particle with chance 1 in n.
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);

// One update of the system. Particles spawned into a slot during its own
// update are aged and moved by it too; streamed ones, and those spawned into
// a slot already updated, first by the next one.
void ParticleSystem_Update(int32_t system);
// The per-step update of every system whose automatic update is on.
void ParticleSystem_UpdateAll();
