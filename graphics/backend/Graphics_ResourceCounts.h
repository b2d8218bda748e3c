// How many sprites, fonts and surfaces exist, for the resource report.
// Sprite_Count is the sprite table's (graphics/sprites), Font_Count the
// font table's (graphics/text), Surface_Count the used entries of the
// surface table.
#pragma once

#include <cstdint>

int32_t Sprite_Count();
int32_t Font_Count();
int32_t Surface_Count();
