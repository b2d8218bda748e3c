// Particle values for scripts: colours from a script colour and alpha, and
// the per-particle items written into a byte buffer.
#pragma once

#include "world/physics/PhysicsParticles.h"

#include <cstdint>

class IBuffer;

enum ParticleDataItem : uint32_t
{
    PARTICLE_DATA_FLAGS = 0x1,
    PARTICLE_DATA_POSITION = 0x2,
    PARTICLE_DATA_VELOCITY = 0x4,
    PARTICLE_DATA_COLOUR = 0x8,
    PARTICLE_DATA_CATEGORY = 0x10,
};

// r from bits 0-7, g 8-15, b 16-23; alpha 0 to 1 as a byte, truncated.
ParticleColour PhysicsParticle_Colour(int32_t colour, float alpha);
// The colour as scripts read it back: a << 24 | r << 16 | g << 8 | b.
uint32_t PhysicsParticle_PackColour(ParticleColour colour);
// The selected items of the particles first .. end - 1 in order, lengths
// divided by scale; the buffer's position is kept. Nothing for a range
// outside the particles.
void PhysicsParticle_WriteData(const PhysicsParticles& particles, float scale, IBuffer* buffer, uint32_t what,
                               int32_t first, int32_t end);
