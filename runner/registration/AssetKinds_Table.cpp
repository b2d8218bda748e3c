#include "runner/registration/AssetKinds_Table.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/particles/ParticleAssets.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/timelines/TimeLine_Table.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_VoiceControl.h"
#include "graphics/backend/Shaders.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/FontTable.h"
#include "runtime/registry/Script_Main.h"
#include "world/backgrounds/Background_Table.h"
#include "world/objects/ObjectTable.h"
#include "world/paths/Path_Main.h"
#include "world/rooms/Room_Table.h"

namespace
{

// Objects first: a name that several kinds share is found as the first kind
// here. Sequences and curves answer null for missing ones themselves;
// particle systems are found but give no names.
constexpr AssetKindTable kKinds[] = {
    {ASSET_OBJECT, Object_FindByName, Object_Exists, Object_Name},
    {ASSET_SPRITE, Sprite_Find, Sprite_Exists, Sprite_GetName},
    {ASSET_SOUND, Audio_FindSoundByName, Audio_SoundExists, Audio_GetSoundName},
    {ASSET_BACKGROUND, Background_Find, Background_Exists, Background_Name},
    {ASSET_PATH, Path_Find, Path_Exists, Path_Name},
    {ASSET_FONT, Font_FindByName, Font_Exists, Font_GetName},
    {ASSET_TIMELINE, TimeLine_Find, TimeLine_Exists, TimeLine_Name},
    {ASSET_SCRIPT, Script_FindByName, Script_Exists, Script_Name},
    {ASSET_ROOM, Room_Find, Room_Exists, Room_Name},
    {ASSET_SHADER, Shader_FindByName, Shader_Exists, Shader_GetName},
    {ASSET_SEQUENCE, Sequence_FindIndexByName, nullptr, Sequence_GetName},
    {ASSET_ANIMCURVE, AnimCurve_FindIndexByName, nullptr, AnimCurve_GetName},
    {ASSET_PARTICLESYSTEM, ParticleSystem_Find, nullptr, nullptr},
};

} // namespace

std::span<const AssetKindTable> AssetKinds_Table()
{
    return kKinds;
}
