// How many sprites, fonts and surfaces exist, for the resource report.
// Sprite_Count is the sprite table's (graphics/sprites); the font and
// surface tables are not kept yet: their counts are 0 until they are.
#pragma once

#include <cstdint>

int32_t Sprite_Count();
int32_t Font_Count();
int32_t Surface_Count();
