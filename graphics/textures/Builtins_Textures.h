// The texture and texture-group builtins: page sizes and coordinates,
// preloading, prefetching and flushing pages or whole groups, group loading
// and unloading, the loading mode and the lists a group holds.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <cstdint>
#include <span>

// The texture debug level set by texture_debug_messages (0 at start).
extern int32_t g_TextureDebugLevel;

std::span<const DrawingBuiltin> Builtins_TextureTable();
