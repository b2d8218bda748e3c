// The sprite drawing builtins (draw_self and the draw_sprite family), as a
// table the "Graphic.." group registers from, and the entries translated
// game code calls directly instead of through the builtin table.
#pragma once

#include "graphics/drawing/Builtins_Primitives.h"

#include <cstdint>
#include <span>

class CInstance;

std::span<const DrawingBuiltin> Builtins_SpriteDrawTable();

void DrawSelf_Direct(CInstance* self);
// A negative subimg draws self's image index, truncated.
void DrawSprite_Direct(CInstance* self, int32_t sprite, float subimg, float x, float y);
void DrawSpriteExt_Direct(CInstance* self, int32_t sprite, float subimg, float x, float y, float xscale, float yscale,
                          float rot, uint32_t colour, float alpha);
// The text state's font and horizontal alignment, as draw_set_font and
// draw_set_halign set them.
void DrawSetFont_Direct(int32_t font);
void DrawSetHalign_Direct(int32_t alignment);
// red + green x 256 + blue x 65536.
int32_t Colour_FromRGB(int32_t red, int32_t green, int32_t blue);
