// The sprite query builtins: a frame's texture coordinates and texture, and
// a struct describing a whole sprite. The "Graphic.." group registers them
// from this table with the drawing builtins.
#pragma once

#include "graphics/drawing/Builtins_Primitives.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_SpriteQueryTable();
