/*
 * Prints one console line about a page's texture, choosing the wording by whether the page belongs
 * to a texture group.
 */
#include "graphics/textures/TextureDebug.h"

#include "base/console/Console.h"
#include "graphics/backend/Textures.h"
#include "graphics/textures/TextureGroups.h"

int32_t g_TextureDebugLevel = 0;

void Texture_DebugMessage(const TextureRecord* texture, const char* what)
{
    if (texture == nullptr || texture->pageIndex == -1)
        return;
    // This branch prints without testing the level itself; only the line for pages in no group
    // does, and it needs at least 2.
    if (const TextureGroup* group = TextureGroup_FindByPage(texture->pageIndex))
        g_pMainConsole->Output("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", what, group->name,
                               texture->pageIndex, texture->width, texture->height);
    else if (g_TextureDebugLevel > 1)
        g_pMainConsole->Output("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what,
                               texture->pageIndex, texture->width, texture->height);
}
