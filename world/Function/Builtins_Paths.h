// The path builtins of the resource group: path table changes and queries
// through the path table and CPath. A missing path makes each of them do
// nothing and give its missing value.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_PathTable();
