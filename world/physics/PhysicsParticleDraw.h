// Drawing a world's particles with a sprite frame, one quad per particle.
// A particle is drawn when its flags are 0 or share a bit with kinds, and
// category is 0 or the particle's category.
#pragma once

#include "world/physics/PhysicsParticles.h"

#include <cstdint>

struct ParticleDrawStyle
{
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f; // radians, counter-clockwise on screen
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
    // Each particle in its own colour and alpha, unscaled and unrotated.
    bool ownColours = true;
};

// scale is metres per pixel. Nothing for a sprite without frames or whose
// frame's texture page is not there.
void PhysicsParticle_Draw(const PhysicsParticles& particles, float scale, uint32_t kinds, int32_t category,
                          int32_t sprite, int32_t frame, const ParticleDrawStyle& style);
