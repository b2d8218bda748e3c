// Ready-made effects thrown at a point with one call: two persistent
// particle systems (one behind everything, one in front) and 35 particle
// types made on the first effect, whose settings each effect applies again,
// scaled so that an effect lasts the same real time at any frame rate.
#pragma once

#include <cstdint>

enum EffectKind : int32_t
{
    EFFECT_EXPLOSION = 0,
    EFFECT_RING = 1,
    EFFECT_ELLIPSE = 2,
    EFFECT_FIREWORK = 3,
    EFFECT_SMOKE = 4,
    EFFECT_SMOKE_RISING = 5,
    EFFECT_STAR = 6,
    EFFECT_SPARK = 7,
    EFFECT_FLARE = 8,
    EFFECT_CLOUD = 9,
    EFFECT_RAIN = 10,
    EFFECT_SNOW = 11,
};

// Size 0 is small, 2 large, anything else medium. Kinds outside 0..11 make
// nothing. Rain and snow ignore the point and fill the current room.
void Effect_Create(bool above, int32_t kind, float x, float y, int32_t size, uint32_t colour);
// Removes the particles of both effect systems (also at every room start).
void Effect_Clear();
// 1 at 30 frames per second or less; else 30 over the target rate, or over
// the measured rate when the game runs 20 % or more below its target.
float Effect_SpeedFactor();
// The effect systems' ids (-1 until made).
int32_t Effect_System(bool above);
// Forgets the systems and types (when the particle tables are freed).
void Effect_Reset();
