/*
 * Translates between asset names and indices over the separate asset tables. Going from index to
 * name, the kind picks the table; going from name to index, the tables are searched in a fixed
 * order and the kind is reported back. Both directions treat backgrounds and tilesets as one
 * table.
 */
#include "runtime/Registry/AssetKinds.h"

#include "animation/particles/ParticleAssets.h"
#include "animation/curves/AnimCurveManager.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/timelines/TimeLine_Table.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_VoiceControl.h"
#include "graphics/backend/Shaders.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/FontTable.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/Registry/Script_Main.h"
#include "world/Background/Background_Table.h"
#include "world/Object/ObjectTable.h"
#include "world/Path/Path_Main.h"
#include "world/Room/Room_Table.h"

namespace
{

// The name only when the asset exists; the tables answer "<undefined>" for
// missing ones.
template <typename Exists, typename Name>
const char* NameIf(int32_t index, Exists exists, Name name)
{
    return exists(index) ? name(index) : nullptr;
}

// Backgrounds of newer data files are tilesets.
int32_t BackgroundKind()
{
    // The kind follows the loaded header: major version 1 gives a background, 2 or above a
    // tileset. The header must therefore be loaded before the answer means anything.
    return g_GameHeader.majorVersion >= 2 ? ASSET_TILESET : ASSET_BACKGROUND;
}

} // namespace

const char* Asset_GetName(int32_t index, int32_t kind)
{
    switch (kind)
    {
    case ASSET_OBJECT:
        return NameIf(index, Object_Exists, Object_Name);
    case ASSET_SPRITE:
        return NameIf(index, Sprite_Exists, Sprite_GetName);
    case ASSET_SOUND:
        return NameIf(index, Audio_SoundExists, Audio_GetSoundName);
    case ASSET_ROOM:
        return NameIf(index, Room_Exists, Room_Name);
    // Either kind is accepted whatever the data file's version, since both name entries of the
    // same table.
    case ASSET_BACKGROUND:
    case ASSET_TILESET:
        return NameIf(index, Background_Exists, Background_Name);
    case ASSET_PATH:
        return NameIf(index, Path_Exists, Path_Name);
    case ASSET_SCRIPT:
        return NameIf(index, Script_Exists, Script_Name);
    case ASSET_FONT:
        return NameIf(index, Font_Exists, Font_GetName);
    case ASSET_TIMELINE:
        return NameIf(index, TimeLine_Exists, TimeLine_Name);
    case ASSET_SHADER:
        return NameIf(index, Shader_Exists, Shader_GetName);
    // Sequences and animation curves have no existence test here, so a missing index gives
    // whatever their own getters return.
    case ASSET_SEQUENCE:
        return Sequence_GetName(index);
    case ASSET_ANIMCURVE:
        return AnimCurve_GetName(index);
    default:
        return nullptr;
    }
}

int32_t Asset_FindByName(const char* name, int32_t* kind)
{
    if (name == nullptr)
        return -1;
    // The order is the priority: a name shared by a sprite and a script resolves to the sprite,
    // because the sprite table is asked first.
    const struct
    {
        int32_t (*find)(const char*);
        int32_t kind;
    } order[] = {
        {Object_FindByName, ASSET_OBJECT},  {Sprite_Find, ASSET_SPRITE},
        {Audio_FindSoundByName, ASSET_SOUND}, {Background_Find, ASSET_BACKGROUND},
        {Path_Find, ASSET_PATH},              {Font_FindByName, ASSET_FONT},
        {TimeLine_Find, ASSET_TIMELINE},      {Script_FindByName, ASSET_SCRIPT},
        {Room_Find, ASSET_ROOM},              {Shader_FindByName, ASSET_SHADER},
        {Sequence_FindIndexByName, ASSET_SEQUENCE}, {AnimCurve_FindIndexByName, ASSET_ANIMCURVE},
        {ParticleSystem_Find, ASSET_PARTICLESYSTEM},
    };
    for (const auto& step : order)
    {
        const int32_t index = step.find(name);
        // Only negative values mean not found; index 0 is a valid asset and ends the search.
        if (index < 0)
            continue;
        // The caller may pass null when it needs only the index. When no table knows the name, the
        // kind is left untouched.
        if (kind != nullptr)
            *kind = step.kind == ASSET_BACKGROUND ? BackgroundKind() : step.kind;
        return index;
    }
    return -1;
}
