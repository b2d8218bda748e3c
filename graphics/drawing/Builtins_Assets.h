// The asset lookup builtins: an asset's index and kind by name.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_AssetTable();
