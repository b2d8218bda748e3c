/*
 * Searches the global image array by name and keeps a pointer into it for the fallback, so the
 * array must be filled before the fallback is looked up and must not move afterwards.
 */
#include "graphics/textures/EmbeddedImages.h"

#include "base/memory/MemoryManager.h"

#include <cstring>

EmbeddedImage* g_EmbeddedImages = nullptr;
int32_t g_NumEmbeddedImages = 0;

namespace
{
const EmbeddedImage* s_fallback = nullptr;
}

const EmbeddedImage* EmbeddedImage_Find(const char* name, bool partial)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < g_NumEmbeddedImages; ++i)
    {
        const char* own = g_EmbeddedImages[i].name;
        if (own && (partial ? std::strstr(own, name) != nullptr : std::strcmp(own, name) == 0))
            return &g_EmbeddedImages[i];
    }
    return nullptr;
}

void EmbeddedImage_FindFallback()
{
    s_fallback = EmbeddedImage_Find("fallbacktexture", true);
}

const TexturePageEntry* EmbeddedImage_GetFallback()
{
    return s_fallback ? s_fallback->entry : nullptr;
}

void EmbeddedImage_FreeAll()
{
    // Frees the array alone, not the names or page entries it points to.
    MemoryManager::Free(g_EmbeddedImages);
    g_EmbeddedImages = nullptr;
    g_NumEmbeddedImages = 0;
    s_fallback = nullptr;
}
