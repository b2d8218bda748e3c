// Drawing particle systems: each emitter slot's particles oldest first (or
// newest first), as the type's sprite, as the game data's replacement image
// of its shape, or as the runner's built-in shape image, with additive types
// drawn in the additive blend mode. Built-in shapes go to the vertex batch
// as textured triangles.
#pragma once

#include <cstdint>

struct TexturePageEntry;
struct TextureRecord;

// The 14 shape names; an embedded image whose name contains one replaces
// that shape.
const char* Particle_ShapeName(int32_t shape);

// The built-in shape textures (start-up, after the graphics device).
void Particle_CreateTextures();
void Particle_FreeTextures();
TextureRecord* Particle_ShapeTexture(int32_t shape);
// Finds the replacement images among the embedded images (after the
// embedded-image chunk is read); forgets them.
void Particle_BindShapeImages();
void Particle_ForgetShapeImages();
const TexturePageEntry* Particle_ShapeReplacement(int32_t shape);

// Every particle of the system at the system's position, blended with the
// colour (0xBBGGRR) and multiplied by the alpha.
void ParticleSystem_Draw(int32_t system, uint32_t colour, float alpha);
// Particles first, first + step, ... of one emitter slot, up to (not
// including) end.
void ParticleSystem_DrawParticles(int32_t system, int32_t emitter, int32_t first, int32_t end, int32_t step,
                                  uint32_t colour, float alpha);
