// The texture and texture-group builtins: page sizes and coordinates,
// preloading, prefetching and flushing pages or whole groups, group loading
// and unloading, the loading mode and the lists a group holds.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_TextureTable();
