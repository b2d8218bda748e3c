// Brulo's frame corrections: the frames of his sprite that are drawn off his
// position, in his own drawing and in his afterimage's.
#pragma once

#include "game/player/HeroAfterimage.h"

inline constexpr HeroFrameOffset kBruloFrameOffsets[] = {
    {5, -7, 2}, {6, -7, 2}, {7, -7, 2}, {14, 3, 0}, {18, 0, 2}, {39, -10, 0}, {41, 5, 0}, {42, 5, 2},
};
