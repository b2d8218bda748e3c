// The texture and texture-group builtins: page sizes and coordinates,
// preloading, prefetching and flushing pages or whole groups, group loading
// and unloading, the loading mode and the lists a group holds.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

struct TexturePageEntry;

std::span<const DrawingBuiltin> Builtins_TextureTable();
// Makes r a new array of what texture_get_uvs gives for an entry: [left u,
// top v, right u, bottom v, target x, target y, x scale, y scale], or the
// whole page [0, 0, 1, 1, 0, 0, 1, 1] for null or an entry without a page.
void Texture_EntryUVsResult(RValue& r, const TexturePageEntry* entry);
