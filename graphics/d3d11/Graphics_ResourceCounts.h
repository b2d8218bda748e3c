// How many sprites, fonts and surfaces exist, for the resource report.
// The sprite, font and surface tables are not kept yet: each count is 0
// until they are.
#pragma once

#include <cstdint>

int32_t Sprite_Count();
int32_t Font_Count();
int32_t Surface_Count();
