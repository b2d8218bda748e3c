// Particle types: how a particle looks, moves, lives and spawns others. The
// type table is indexed by type id; a new type takes the first empty slot
// and the table grows by one slot when none is empty.
#pragma once

#include <cstdint>

// Colour modes: how colour[] and colourRange[] make a particle's colour.
enum ParticleColourMode : int32_t
{
    PART_COLOUR_ONE = 0,   // colour[0]
    PART_COLOUR_TWO = 1,   // colour[0] to colour[1] over the life
    PART_COLOUR_THREE = 2, // colour[0] to [1] to [2] over the life
    PART_COLOUR_RGB = 3,   // each channel uniform in its range at birth
    PART_COLOUR_HSV = 4,   // hue, saturation, value uniform at birth
    PART_COLOUR_MIX = 5,   // a uniform blend of colour[0] and [1] at birth
};

constexpr int32_t kParticleShapeCount = 14;

struct CParticleType
{
    int32_t sprite = -1;
    int32_t frame = 0;
    bool animate = true;
    bool stretch = false;
    bool random = false;
    int32_t shape = 0;
    float sizeMin = 1.0f, sizeMax = 1.0f, sizeIncr = 0.0f, sizeWiggle = 0.0f;
    float xscale = 1.0f, yscale = 1.0f;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0.0f, speedMax = 0.0f, speedIncr = 0.0f, speedWiggle = 0.0f;
    float dirMin = 0.0f, dirMax = 0.0f, dirIncr = 0.0f, dirWiggle = 0.0f;
    float gravAmount = 0.0f, gravDir = 270.0f;
    float angMin = 0.0f, angMax = 0.0f, angIncr = 0.0f, angWiggle = 0.0f;
    bool angRelative = false;
    int32_t colourMode = PART_COLOUR_ONE;
    // The RGB and HSV modes keep their six range values in colour[0..2]
    // then colourRange[0..2].
    uint32_t colour[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    int32_t colourRange[3] = {0, 0, 0};
    float alpha[3] = {1.0f, 1.0f, 1.0f}; // at birth, mid-life and death
    bool additive = false;
};

// The type, or null when the id names none.
CParticleType* ParticleType_Get(int32_t id);
bool ParticleType_Exists(int32_t id);
int32_t ParticleType_TableLength();

int32_t ParticleType_Create();
// Every setting back to the defaults of a new type, except the blend and
// the colour range values, which keep theirs.
void ParticleType_Clear(int32_t id);
void ParticleType_Destroy(int32_t id);
void ParticleType_FreeAll();

void ParticleType_SetShape(int32_t id, int32_t shape);
void ParticleType_SetSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool random);
void ParticleType_SetSize(int32_t id, float min, float max, float incr, float wiggle);
void ParticleType_SetScale(int32_t id, float xscale, float yscale);
void ParticleType_SetLife(int32_t id, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t id, int32_t number, int32_t stepType);
void ParticleType_SetDeath(int32_t id, int32_t number, int32_t deathType);
void ParticleType_SetSpeed(int32_t id, float min, float max, float incr, float wiggle);
void ParticleType_SetDirection(int32_t id, float min, float max, float incr, float wiggle);
void ParticleType_SetOrientation(int32_t id, float min, float max, float incr, float wiggle, bool relative);
void ParticleType_SetGravity(int32_t id, float amount, float direction);
void ParticleType_SetColour1(int32_t id, uint32_t colour);
void ParticleType_SetColour2(int32_t id, uint32_t c1, uint32_t c2);
void ParticleType_SetColour3(int32_t id, uint32_t c1, uint32_t c2, uint32_t c3);
void ParticleType_SetColourMix(int32_t id, uint32_t c1, uint32_t c2);
void ParticleType_SetColourRGB(int32_t id, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                               int32_t bmax);
void ParticleType_SetColourHSV(int32_t id, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                               int32_t vmax);
void ParticleType_SetAlpha1(int32_t id, float alpha);
void ParticleType_SetAlpha2(int32_t id, float a1, float a2);
void ParticleType_SetAlpha3(int32_t id, float a1, float a2, float a3);
void ParticleType_SetBlend(int32_t id, bool additive);

// Used slots; *highest the highest used id (-1 when none), *allocated the
// table length.
int32_t ParticleType_CountSlots(int32_t* highest, int32_t* allocated);
