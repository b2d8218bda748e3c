// Texture groups: sets of pages that load and unload together, with the
// status scripts see (0 unloaded, 1 loading, 2 loaded, 3 fetched).
#pragma once

#include <cstdint>

struct TextureGroup
{
    const char* name;
    const char* directory; // folder of external page files; null or empty for none
    const char* extension;
    int32_t loadType;      // 0 inside the game data, 1 whole group at once, else page by page
    uint8_t loaded;
    uint8_t fetched;
    uint8_t failed;
    int32_t pageCount, spriteCount, fontCount, tilesetCount;
    int32_t* pages; // owned; page-table indices once the pages are read
    const uint8_t* sprites;
    const uint8_t* fonts;
    const uint8_t* tilesets;
};

enum TextureGroupStatus : int
{
    TEXTUREGROUP_UNLOADED = 0,
    TEXTUREGROUP_LOADING = 1,
    TEXTUREGROUP_LOADED = 2,
    TEXTUREGROUP_FETCHED = 3,
};

extern TextureGroup* g_TextureGroups;
extern int32_t g_NumTextureGroups;

// Group names beginning with this belong to the runner itself.
constexpr const char kInternalGroupPrefix[] = "__Zq__";

TextureGroup* TextureGroup_Get(int group);
bool TextureGroup_IsInternal(const TextureGroup& group);
TextureGroup* TextureGroup_FindByName(const char* name, int* index);
TextureGroup* TextureGroup_FindByPage(int page);
int TextureGroup_GetStatus(int group);
void TextureGroup_RefreshStatus(int group);
void Texture_UpdateGroupStatus(int page);
// TXTR indices in the page lists become page indices; then every listed
// page learns its group.
void TextureGroups_RemapPages(const int32_t* map, int32_t count);
void TextureGroups_AssignPages();
void TextureGroup_FreeAll();
