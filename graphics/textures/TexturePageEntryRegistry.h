// The texture page entries that are alive. Sprites, fonts and tilesets hand
// the addresses of their entries to scripts as texture values; a value from a
// script is read as an entry only when it is the address of one of these, so
// a stray or made-up value is never followed as an address. Holders may share
// an entry (a duplicated sprite borrows the entries of its source), so each
// entry counts its holders. Main thread only, like the assets that hold them.
#pragma once

#include <cstdint>

struct TexturePageEntry;

// Counts one more holder of the entry; null is ignored.
void TexturePageEntry_Register(const TexturePageEntry* entry);
// Counts one holder less; the entry stops being live with its last holder.
void TexturePageEntry_Unregister(const TexturePageEntry* entry);
// The live entry whose address is `value`, or null for any other value.
const TexturePageEntry* TexturePageEntry_FromValue(int64_t value);
