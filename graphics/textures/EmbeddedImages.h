// Images embedded in the game data file by name, each a texture page entry;
// the first whose name contains "fallbacktexture" stands in for pages that
// are not loaded yet.
#pragma once

#include <cstdint>

struct TexturePageEntry;

struct EmbeddedImage
{
    const char* name;
    TexturePageEntry* entry;
};

extern EmbeddedImage* g_EmbeddedImages;
extern int32_t g_NumEmbeddedImages;

const EmbeddedImage* EmbeddedImage_Find(const char* name, bool partial);
// Remembers the fallback image; called once every chunk is read.
void EmbeddedImage_FindFallback();
const TexturePageEntry* EmbeddedImage_GetFallback();
void EmbeddedImage_FreeAll();
