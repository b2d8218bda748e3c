// Texture debugging: the level set by texture_debug_messages and the lines
// printed when a page's device texture is set up on the GPU or drops its
// GPU copy.
#pragma once

#include <cstdint>

struct TextureRecord;

// 0 at start: no lines. Not 0: lines for pages in a group; above 1 also for
// pages in no group.
extern int32_t g_TextureDebugLevel;

// "Texture <what> - Group: ..." for the texture's page; nothing for a texture
// of no page or below the level its page needs.
void Texture_DebugMessage(const TextureRecord* texture, const char* what);
