// The surface builtins: creating, sizing and freeing surfaces, targets,
// drawing with surfaces, pixel reads, copies and saving surfaces and the
// screen as PNG files. The "Graphic.." group registers them in its fixed
// order; this table gives each name its function and argument count.
#pragma once

#include "graphics/drawing/Builtins_Primitives.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_SurfaceTable();
