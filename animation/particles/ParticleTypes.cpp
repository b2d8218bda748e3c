/*
 * Holds the table of particle types and the setters that fill in their settings. Each setter finds
 * its record through s_types.With and so does nothing for an unknown id. Values are stored as
 * given, without range or order checks, so a minimum above its maximum is kept. The colour setters
 * share one set of slots whose meaning depends on colourMode, and the alpha setters all end in
 * ParticleType_SetAlpha3.
 */
#include "animation/particles/ParticleTypes.h"

#include "animation/particles/ParticleSlotTable.h"

#include <algorithm>
#include <iterator>

namespace
{
ParticleSlotTable<CParticleType> s_types;

// The mode tells whether the three slots hold colours or range limits, so mode and values are
// written together.
void SetColours(CParticleType& t, int32_t mode, uint32_t c1, uint32_t c2, uint32_t c3)
{
    t.colourMode = mode;
    t.colour[0] = c1;
    t.colour[1] = c2;
    t.colour[2] = c3;
}

// The six range values of the RGB and HSV modes, in their stored order.
void SetRanges(CParticleType& t, int32_t mode, const int32_t (&values)[6])
{
    // SetColourRGB with 10, 20, 30, 40, 50, 60 puts 10, 20, 30 (rmin, rmax, gmin) in colour and
    // 40, 50, 60 (gmax, bmin, bmax) in colourRange. A negative value wraps in the unsigned slots.
    SetColours(t, mode, static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1]),
               static_cast<uint32_t>(values[2]));
    for (int i = 0; i < 3; ++i)
        t.colourRange[i] = values[3 + i];
}
} // namespace

// The pointer survives growth of the table, but not the destruction of its type or FreeAll.
CParticleType* ParticleType_Get(int32_t id)
{
    return s_types.Get(id);
}

bool ParticleType_Exists(int32_t id)
{
    return s_types.Get(id) != nullptr;
}

int32_t ParticleType_TableLength()
{
    return s_types.Length();
}

// The id may be one that a destroyed type had; particles and emitters still holding it then name
// the new type.
int32_t ParticleType_Create()
{
    return s_types.Add();
}

void ParticleType_Clear(int32_t id)
{
    // The blend and the three colour range values outlive a clear.
    s_types.With(id, [](CParticleType& t) {
        // Starting from a default record and copying back what is kept means that a field added
        // later is cleared without a change here.
        CParticleType cleared;
        cleared.additive = t.additive;
        std::copy(std::begin(t.colourRange), std::end(t.colourRange), std::begin(cleared.colourRange));
        t = cleared;
    });
}

void ParticleType_Destroy(int32_t id)
{
    s_types.Remove(id);
}

void ParticleType_FreeAll()
{
    // Ids start from 0 again afterwards, so stored ones no longer count; the effects drop theirs
    // with Effect_Reset.
    s_types.Clear();
}

void ParticleType_SetShape(int32_t id, int32_t shape)
{
    s_types.With(id, [&](CParticleType& t) {
        t.shape = shape;
        // Choosing a shape drops the sprite, while ParticleType_SetSprite leaves the stored shape
        // alone.
        t.sprite = -1;
    });
}

void ParticleType_SetSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool random)
{
    s_types.With(id, [&](CParticleType& t) {
        t.sprite = sprite;
        t.animate = animate;
        t.stretch = stretch;
        t.random = random;
    });
}

void ParticleType_SetSize(int32_t id, float min, float max, float incr, float wiggle)
{
    s_types.With(id, [&](CParticleType& t) {
        t.sizeMin = min;
        t.sizeMax = max;
        t.sizeIncr = incr;
        t.sizeWiggle = wiggle;
    });
}

void ParticleType_SetScale(int32_t id, float xscale, float yscale)
{
    s_types.With(id, [&](CParticleType& t) {
        t.xscale = xscale;
        t.yscale = yscale;
    });
}

void ParticleType_SetLife(int32_t id, int32_t min, int32_t max)
{
    s_types.With(id, [&](CParticleType& t) {
        t.lifeMin = min;
        t.lifeMax = max;
    });
}

void ParticleType_SetStep(int32_t id, int32_t number, int32_t stepType)
{
    // The step type is stored without a lookup, so it may name a type that is not made yet or is
    // destroyed later.
    s_types.With(id, [&](CParticleType& t) {
        t.stepNumber = number;
        t.stepType = stepType;
    });
}

void ParticleType_SetDeath(int32_t id, int32_t number, int32_t deathType)
{
    s_types.With(id, [&](CParticleType& t) {
        t.deathNumber = number;
        t.deathType = deathType;
    });
}

void ParticleType_SetSpeed(int32_t id, float min, float max, float incr, float wiggle)
{
    s_types.With(id, [&](CParticleType& t) {
        t.speedMin = min;
        t.speedMax = max;
        t.speedIncr = incr;
        t.speedWiggle = wiggle;
    });
}

void ParticleType_SetDirection(int32_t id, float min, float max, float incr, float wiggle)
{
    s_types.With(id, [&](CParticleType& t) {
        t.dirMin = min;
        t.dirMax = max;
        t.dirIncr = incr;
        t.dirWiggle = wiggle;
    });
}

void ParticleType_SetOrientation(int32_t id, float min, float max, float incr, float wiggle, bool relative)
{
    s_types.With(id, [&](CParticleType& t) {
        t.angMin = min;
        t.angMax = max;
        t.angIncr = incr;
        t.angWiggle = wiggle;
        t.angRelative = relative;
    });
}

void ParticleType_SetGravity(int32_t id, float amount, float direction)
{
    s_types.With(id, [&](CParticleType& t) {
        t.gravAmount = amount;
        t.gravDir = direction;
    });
}

void ParticleType_SetColour1(int32_t id, uint32_t colour)
{
    // Slots that the call does not set keep their contents: after SetColour3 with a, b, c,
    // SetColour1 with d leaves d, b, c.
    s_types.With(id, [&](CParticleType& t) { SetColours(t, PART_COLOUR_ONE, colour, t.colour[1], t.colour[2]); });
}

void ParticleType_SetColour2(int32_t id, uint32_t c1, uint32_t c2)
{
    s_types.With(id, [&](CParticleType& t) { SetColours(t, PART_COLOUR_TWO, c1, c2, t.colour[2]); });
}

void ParticleType_SetColour3(int32_t id, uint32_t c1, uint32_t c2, uint32_t c3)
{
    s_types.With(id, [&](CParticleType& t) { SetColours(t, PART_COLOUR_THREE, c1, c2, c3); });
}

void ParticleType_SetColourMix(int32_t id, uint32_t c1, uint32_t c2)
{
    // Fills the same slots as ParticleType_SetColour2; only the mode tells the two apart.
    s_types.With(id, [&](CParticleType& t) { SetColours(t, PART_COLOUR_MIX, c1, c2, t.colour[2]); });
}

void ParticleType_SetColourRGB(int32_t id, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                               int32_t bmax)
{
    s_types.With(id, [&](CParticleType& t) { SetRanges(t, PART_COLOUR_RGB, {rmin, rmax, gmin, gmax, bmin, bmax}); });
}

void ParticleType_SetColourHSV(int32_t id, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                               int32_t vmax)
{
    // Same layout as RGB: hmin, hmax and smin go to colour, smax, vmin and vmax to colourRange.
    s_types.With(id, [&](CParticleType& t) { SetRanges(t, PART_COLOUR_HSV, {hmin, hmax, smin, smax, vmin, vmax}); });
}

void ParticleType_SetAlpha1(int32_t id, float alpha)
{
    ParticleType_SetAlpha3(id, alpha, alpha, alpha);
}

void ParticleType_SetAlpha2(int32_t id, float a1, float a2)
{
    // The middle value is the average, so 1 and 0 are stored as 1, 0.5, 0.
    ParticleType_SetAlpha3(id, a1, (a1 + a2) / 2.0f, a2);
}

void ParticleType_SetAlpha3(int32_t id, float a1, float a2, float a3)
{
    s_types.With(id, [&](CParticleType& t) {
        t.alpha[0] = a1;
        t.alpha[1] = a2;
        t.alpha[2] = a3;
    });
}

void ParticleType_SetBlend(int32_t id, bool additive)
{
    // Because the flag outlives ParticleType_Clear, a type that is cleared and set up anew needs
    // this call to change its blend.
    s_types.With(id, [&](CParticleType& t) { t.additive = additive; });
}

int32_t ParticleType_CountSlots(int32_t* highest, int32_t* allocated)
{
    // With slots 0 and 2 used out of 4, this returns 2 and writes 2 to highest and 4 to allocated.
    // Both pointers are always written, so neither may be null.
    return s_types.CountSlots(highest, allocated);
}
