/*
 * Holds the table of texture groups and derives each group's state from its pages. After the page
 * lists are read, RemapPages must run before AssignPages, because the latter writes group numbers
 * into the page table through the remapped indices. From then on a page that changes reports
 * through Texture_UpdateGroupStatus, which recomputes the flags that the status queries and the
 * load manager read.
 */
#include "graphics/textures/TextureGroups.h"

#include "base/memory/MemoryManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"

#include <cstring>

TextureGroup* g_TextureGroups = nullptr;
int32_t g_NumTextureGroups = 0;

TextureGroup* TextureGroup_Get(int group)
{
    return group >= 0 && group < g_NumTextureGroups ? &g_TextureGroups[group] : nullptr;
}

bool TextureGroup_IsInternal(const TextureGroup& group)
{
    // The size less one leaves out the terminating zero, so only the prefix itself has to match.
    return group.name && std::strncmp(group.name, kInternalGroupPrefix, sizeof kInternalGroupPrefix - 1) == 0;
}

TextureGroup* TextureGroup_FindByName(const char* name, int* index)
{
    for (int i = 0; i < g_NumTextureGroups; ++i)
        if (name && g_TextureGroups[i].name && std::strcmp(g_TextureGroups[i].name, name) == 0)
        {
            if (index)
                *index = i;
            return &g_TextureGroups[i];
        }
    return nullptr;
}

TextureGroup* TextureGroup_FindByPage(int page)
{
    for (int i = 0; i < g_NumTextureGroups; ++i)
        for (int p = 0; p < g_TextureGroups[i].pageCount; ++p)
            if (g_TextureGroups[i].pages[p] == page)
                return &g_TextureGroups[i];
    return nullptr;
}

int TextureGroup_GetStatus(int group)
{
    const TextureGroup* g = TextureGroup_Get(group);
    if (!g)
        return -1;
    if (g->fetched)
        return TEXTUREGROUP_FETCHED;
    // Loading is reported only while the textures are still missing; a loaded group with a pending
    // request stays at loaded.
    if (!g->loaded && g_pTextureLoadManager && g_pTextureLoadManager->FindGroupRequest(group, false) != -1)
        return TEXTUREGROUP_LOADING;
    return g->loaded ? TEXTUREGROUP_LOADED : TEXTUREGROUP_UNLOADED;
}

void TextureGroup_RefreshStatus(int group)
{
    TextureGroup* g = TextureGroup_Get(group);
    if (!g)
        return;
    // Starts from the best case, and each page can only take flags away. A group without pages
    // therefore counts as loaded and fetched.
    g->loaded = g->fetched = 1;
    g->failed = 0;
    for (int p = 0; p < g->pageCount; ++p)
    {
        const TexturePage* slot = Texture_GetSlot(g->pages[p]);
        // A failed page has no texture: it is looked at first, so that the
        // group reports the failure instead of waiting for it forever.
        if (slot && slot->loadError)
        {
            g->failed = 1;
            g->loaded = g->fetched = 0;
            continue;
        }
        if (!slot || !slot->texture || slot->borrowed)
        {
            // One page without its own texture settles the result, so the scan stops; a failure
            // found on an earlier page stays recorded.
            g->loaded = g->fetched = 0;
            return;
        }
        if (!(slot->texture->flags & TEX_RESIDENT))
            g->fetched = 0;
    }
}

void Texture_UpdateGroupStatus(int page)
{
    if (const TexturePage* slot = Texture_GetSlot(page))
        TextureGroup_RefreshStatus(slot->group);
}

void TextureGroups_RemapPages(const int32_t* map, int32_t count)
{
    for (int i = 0; i < g_NumTextureGroups; ++i)
        for (int p = 0; p < g_TextureGroups[i].pageCount; ++p)
        {
            int32_t& page = g_TextureGroups[i].pages[p];
            // Indices outside the map are left as they are.
            if (page >= 0 && page < count)
                page = map[page];
        }
}

void TextureGroups_AssignPages()
{
    for (int i = 0; i < g_NumTextureGroups; ++i)
    {
        const TextureGroup& g = g_TextureGroups[i];
        const bool internal = TextureGroup_IsInternal(g);
        for (int p = 0; p < g.pageCount; ++p)
            if (g.pages[p] >= 0 && g.pages[p] < g_NumTexturePages)
            {
                g_TexturePages[g.pages[p]]->group = i;
                g_TexturePages[g.pages[p]]->internalGroup = internal ? 1 : 0;
            }
    }
}

// Frees the page lists before the table that points to them. Names and the other pointers in a
// group are not freed here.
void TextureGroup_FreeAll()
{
    for (int i = 0; i < g_NumTextureGroups; ++i)
        MemoryManager::Free(g_TextureGroups[i].pages);
    MemoryManager::Free(g_TextureGroups);
    g_TextureGroups = nullptr;
    g_NumTextureGroups = 0;
}
