// Asset kinds: the numbering scripts use for asset types, an asset's name
// by kind and index, and an asset's kind and index by name.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>
#include <span>

enum AssetKind : int32_t
{
    ASSET_NONE = -1,
    ASSET_OBJECT = 0,
    ASSET_SPRITE = 1,
    ASSET_SOUND = 2,
    ASSET_ROOM = 3,
    ASSET_BACKGROUND = 4, // data files of major version 1 or less
    ASSET_PATH = 5,
    ASSET_SCRIPT = 6,
    ASSET_FONT = 7,
    ASSET_TIMELINE = 8,
    ASSET_TILESET = 9, // backgrounds of data files of major version 2 or more
    ASSET_SHADER = 10,
    ASSET_SEQUENCE = 11,
    ASSET_ANIMCURVE = 12,
    ASSET_PARTICLESYSTEM = 13,
};

// The name of the asset of that kind at index; null when none exists there
// and for kinds outside 0 .. 12.
const char* Asset_GetName(int32_t index, int32_t kind);
// The index of the first asset with this name, trying the kinds in a fixed
// order (objects first); its kind goes to *kind. -1, with *kind untouched,
// when nothing has the name.
int32_t Asset_FindByName(const char* name, int32_t* kind);

// What the lookups ask of one kind's table.
struct AssetKindTable
{
    AssetKind kind; // backgrounds are found as tilesets in newer data files
    int32_t (*find)(const char* name);
    bool (*exists)(int32_t index);       // null: name answers null for a missing asset
    const char* (*name)(int32_t index); // null: the kind gives no names
};

// Until the kinds are installed only scripts are known.
extern const AssetKindTable kAssetKindsScriptsOnly[1];

// The kinds, in the order a find by name tries them. The tables live in the
// layers above.
// Installed by LayerHooks_Registries() (runner/layerhooks/LayerHooks_Registries.cpp).
struct AssetKindList
{
    std::span<const AssetKindTable> kinds = kAssetKindsScriptsOnly;
};
