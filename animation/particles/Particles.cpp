/*
 * Tears down the particle state in dependency order; shutdown runs the same reset first and then
 * also releases the textures, so whatever is added to the reset is covered by both paths.
 */
#include "animation/particles/Particles.h"

#include "animation/particles/ParticleAssets.h"
#include "animation/particles/ParticleDraw.h"
#include "animation/particles/ParticleEffects.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"

void Particle_Reset()
{
    // Systems first: their emitters borrow the asset emitters' names.
    ParticleSystem_DestroyAll();
    ParticleSystem_ResetLayers();
    ParticleType_FreeAll();
    ParticleAssets_FreeAll();
    Particle_ForgetShapeImages();
    Effect_Reset();
}

void Particle_FreeAll()
{
    Particle_Reset();
    Particle_FreeTextures();
}
