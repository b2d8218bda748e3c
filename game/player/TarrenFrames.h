// Tarren's frame corrections: the frames of its sprite that are drawn off
// its position, in its own drawing and in its afterimage's.
#pragma once

#include "game/player/HeroAfterimage.h"

inline constexpr HeroFrameOffset kTarrenFrameOffsets[] = {
    {5, -9, 0}, {6, -9, 0}, {7, -9, 0}, {9, 0, 1}, {21, 0, 3}, {27, -2, 0},
    {42, -2, 0}, {28, -6, 0}, {41, 1, 0}, {44, -3, 0}, {46, 2, 0},
};
