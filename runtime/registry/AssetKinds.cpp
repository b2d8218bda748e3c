/*
 * Translates between asset names and kind-index pairs by walking the installed kind tables. Their
 * order matters: a name used by two kinds resolves to the earlier table.
 */
#include "runtime/registry/AssetKinds.h"

#include "base/gamedata/GameData_Header.h"
#include "runtime/registry/Script_Main.h"

constexpr AssetKindTable kAssetKindsScriptsOnly[1] = {
    {ASSET_SCRIPT, Script_FindByName, Script_Exists, Script_Name},
};

namespace
{

// Backgrounds of newer data files are tilesets.
int32_t BackgroundKind()
{
    // With major version 2 a background is reported as 9, which Asset_GetName turns back into 4.
    return g_GameHeader.majorVersion >= 2 ? ASSET_TILESET : ASSET_BACKGROUND;
}

} // namespace

const char* Asset_GetName(int32_t index, int32_t kind)
{
    // Tilesets are the background table.
    if (kind == ASSET_TILESET)
        kind = ASSET_BACKGROUND;
    for (const AssetKindTable& table : HookTable<AssetKindList>::Current().kinds)
    {
        if (table.kind != kind)
            continue;
        // A missing existence check is allowed; the name function then has to answer for absent
        // assets itself.
        if (table.name == nullptr || (table.exists != nullptr && !table.exists(index)))
            return nullptr;
        // The tables answer "<undefined>" for missing assets: only existing
        // ones get here.
        return table.name(index);
    }
    return nullptr;
}

int32_t Asset_FindByName(const char* name, int32_t* kind)
{
    if (name == nullptr)
        return -1;
    for (const AssetKindTable& table : HookTable<AssetKindList>::Current().kinds)
    {
        const int32_t index = table.find(name);
        // A negative index means this kind lacks the name, so the next table is tried.
        if (index < 0)
            continue;
        if (kind != nullptr)
            *kind = table.kind == ASSET_BACKGROUND ? BackgroundKind() : table.kind;
        return index;
    }
    return -1;
}
