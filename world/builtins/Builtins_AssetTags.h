// The asset-tag builtins of the resource group: tags added to, removed
// from, tested on and listed for an asset given by name or by index and
// kind, and the assets that carry given tags.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_AssetTagTable();
