// Tarren's frame corrections: the frames of its sprite that are drawn off
// its position, in its afterimage and in its own drawing, and where its hand
// holds a weapon.
#pragma once

#include "game/player/HeroAfterimage.h"

inline constexpr HeroFrameOffset kTarrenFrameOffsets[] = {
    {5, -9, 0}, {6, -9, 0}, {7, -9, 0}, {9, 0, 1}, {21, 0, 3}, {27, -2, 0},
    {42, -2, 0}, {28, -6, 0}, {41, 1, 0}, {44, -3, 0}, {46, 2, 0},
};

// The body itself: as the afterimage, but frame 44 leans 2 pixels further.
inline constexpr HeroFrameOffset kTarrenBodyOffsets[] = {
    {5, -9, 0}, {6, -9, 0}, {7, -9, 0}, {9, 0, 1}, {21, 0, 3}, {27, -2, 0},
    {42, -2, 0}, {28, -6, 0}, {41, 1, 0}, {44, -5, 0}, {46, 2, 0},
};

// The weapon in the hand: offset from the hero (x mirrored with the facing)
// and its angle facing right.
struct HeroWeaponHold
{
    int32_t frame;
    double dx, dy, angle;
};

inline constexpr HeroWeaponHold kTarrenWeaponHolds[] = {
    {0, -6, -18, 135}, {1, 0, -8, 0}, {2, 4, -10, 45}, {3, 7, -11, 45},
    {16, 3, -10, 0}, {17, 19, -11, 0}, {40, 0, -20, 135},
};
