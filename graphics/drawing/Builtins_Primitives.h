// The shape, primitive-builder, draw-state and colour builtins. The
// "Graphic.." group registers them in its fixed order; this table gives each
// name its function and argument count ("colour" and "color" spellings are
// one function listed twice).
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_PrimitiveTable();
