// The script, path, object, room, asset lookup and asset tag builtins.
// asset_get_index and asset_get_type are built; until the object, path, room,
// script and tag builtins are, their rows are bound to the do-nothing
// builtin, so that the registration groups keep each builtin at its index.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_AssetTable();
