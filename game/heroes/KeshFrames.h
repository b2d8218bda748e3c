// Kesh's frame corrections: the frames of his sprite that are drawn off his
// position, in his own drawing and in his afterimage's.
#pragma once

#include "game/player/HeroAfterimage.h"

inline constexpr HeroFrameOffset kKeshFrameOffsets[] = {
    {6, -6, 0},  {7, -9, 5},  {8, -9, 5},  {10, 0, 1}, {11, 0, 1}, {54, 0, 1}, {55, 0, 1}, {56, 0, 1},
    {57, 0, 1},  {58, 0, 1},  {59, 0, 1},  {36, -5, 0}, {38, 3, 0}, {39, 3, 0}, {41, 2, 0}, {43, 3, 0},
    {48, -9, 0}, {49, -9, 0}, {50, -9, 0}, {51, -6, 0},
};
