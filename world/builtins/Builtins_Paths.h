// The path builtins of the resource group: path table changes and queries
// through the path table and CPath. A missing path makes each of them do
// nothing and give its missing value. draw_path, which the graphic group
// registers, draws one.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_PathTable();
// draw_path: a missing path is an error.
std::span<const DrawingBuiltin> Builtins_PathDrawTable();
