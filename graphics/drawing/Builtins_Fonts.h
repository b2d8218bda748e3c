// The font, text-drawing, text-measuring and text-state builtins. The
// "Graphic.." and "Resource.." groups register them in their fixed order;
// this table gives each name its function and argument count.
#pragma once

#include "graphics/drawing/Builtins_Primitives.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_FontTable();
