// Asset tags: short case-sensitive names on assets (sprites, sounds, rooms,
// objects...). The store is a set of tag names, each held once at its
// canonical pointer, and a map from asset key to that asset's tag list; tags
// are compared by canonical pointer. The game data's "TAGS" chunk makes the
// store; the asset-tag builtins change and query it through the operations
// here, which take their names as an array of texts and overwrite it in
// place with the canonical pointers.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>
#include <vector>

// An asset's tags in insertion order (a removal moves the last one into the
// gap).
struct TagList
{
    int32_t count = 0;
    int32_t capacity = 0;
    const char** items = nullptr;
};

// The asset key: kind in the top 8 bits, index in the low 24.
constexpr uint32_t TagManager_AssetKey(int32_t index, int32_t kind)
{
    return static_cast<uint32_t>(kind) << 24 | (static_cast<uint32_t>(index) & 0xFFFFFFu);
}

// Makes a new empty store and fills it from the chunk; false (an empty
// store, a console line) for a version other than 1.
bool TagManager_LoadChunk(const ChunkReader& chunk);
// Drops the store (the game is unloaded).
void TagManager_Free();

// Replaces each name the set holds by its canonical pointer, compacting the
// array; with add, a new non-empty name is copied into the set. Returns the
// number of names kept.
int32_t TagManager_ResolveNames(const char** names, int32_t n, bool add);
bool TagManager_AddTags(int32_t index, int32_t kind, const char** names, int32_t n);
bool TagManager_RemoveTags(int32_t index, int32_t kind, const char** names, int32_t n);
bool TagManager_ClearTags(int32_t index, int32_t kind);
// all: every name must be on the asset; else any one of them.
bool TagManager_HasTags(int32_t index, int32_t kind, const char** names, int32_t n, bool all);
// The asset's list, or null.
const TagList* TagManager_GetTags(int32_t index, int32_t kind);
// The names of the assets that carry any of the names, in the asset map's
// slot order.
std::vector<const char*> TagManager_GetAssets(const char** names, int32_t n);
// The indexes of such assets of one kind (-1: every kind).
std::vector<int32_t> TagManager_GetAssetIds(const char** names, int32_t kindFilter, int32_t n);
