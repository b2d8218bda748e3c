#include "world/backgrounds/Builtins_Tileset.h"

#include "graphics/textures/Builtins_Textures.h"
#include "graphics/textures/TexturePages.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "base/console/ReportError.h"
#include "runtime/code/ZqObjectBase.h"
#include "base/gamedata/GameData_Reader.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/Layer_BuiltinArgs.h"

#include <string>

namespace
{
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// The tileset of argument 0; null after "Trying to get texture from
// non-existing background." when there is none.
const CBackground* TextureTileset(RValue& result, const RValue* args)
{
    RValue_FromReal(&result, -1.0);
    const CBackground* tileset = Background_Data(Arg_GetInt32(args, 0));
    if (tileset == nullptr)
        ReportError("Trying to get texture from non-existing background.");
    return tileset;
}

// Frame i of a tile: the tile number shown at that step of its animation.
uint32_t Frame(const CBackground& t, int32_t tile, int32_t i)
{
    return GameData_ReadU32(t.m_pFrames + 4 * (size_t(tile) * size_t(t.frame_count) + size_t(i)));
}

// How many frames of the tile come before its first 0.
int32_t FrameLength(const CBackground& t, int32_t tile)
{
    int32_t n = 0;
    while (n < t.frame_count && Frame(t, tile, n) != 0)
        ++n;
    return n;
}

// Animated: some frame before the first 0 shows another tile than the tile
// itself.
bool IsAnimated(const CBackground& t, int32_t tile, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        if (Frame(t, tile, i) != static_cast<uint32_t>(tile))
            return true;
    return false;
}

// A struct with a member per animated tile, named by the tile number, whose
// value is the array of its frames.
void AddFrames(ZqObjectBase* info, const CBackground& t)
{
    RValue frames;
    frames.kind = VALUE_UNDEFINED;
    ZqObjectBase* byTile = RValue_NewStruct(&frames);
    for (int32_t tile = 0; t.m_pFrames != nullptr && tile < t.tile_count; ++tile)
    {
        const int32_t length = FrameLength(t, tile);
        if (length == 0 || !IsAnimated(t, tile, length))
            continue;
        RValue list;
        list.kind = VALUE_UNDEFINED;
        RefDynamicArrayOfRValue* array = Array_NewResult(list);
        for (int32_t i = 0; i < length; ++i)
        {
            RValue n;
            RValue_FromReal(&n, Frame(t, tile, i));
            array->Push(&n);
        }
        byTile->SetMemberValue(std::to_string(tile).c_str(), &list, kMemberAttributes);
        RValue_Destroy(&list);
    }
    info->SetMemberValue("frames", &frames, kMemberAttributes);
    RValue_Destroy(&frames);
}
} // namespace

void F_TilesetGetTexture(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const CBackground* tileset = TextureTileset(result, args);
    if (tileset == nullptr)
        return;
    RValue_Destroy(&result);
    result.flags = 0;
    result.v64 = tileset->GetTexture();
    result.kind = VALUE_PTR;
}

void F_TilesetGetUVs(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (const CBackground* tileset = TextureTileset(result, args))
        Texture_EntryUVsResult(result, static_cast<const TexturePageEntry*>(tileset->GetTexturePageEntry()));
}

void F_TilesetGetName(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Layer_CheckCount(result, argc, 1, "tileset_get_name"))
        RValue_SetString(&result, Background_Name(Arg_GetInt32(args, 0)));
}

// A tileset that does not exist leaves the result as the call set it up.
void F_TilesetGetInfo(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const CBackground* tileset = Background_Data(Arg_GetInt32(args, 0));
    if (tileset == nullptr)
        return;
    const CBackground& t = *tileset;
    const auto* entry = static_cast<const TexturePageEntry*>(t.GetTexturePageEntry());
    RValue_Destroy(&result);
    ZqObjectBase* info = RValue_NewStruct(&result);
    info->SetMemberReal("width", t.GetWidth(), kMemberAttributes);
    info->SetMemberReal("height", t.GetHeight(), kMemberAttributes);
    info->SetMemberReal("texture", entry != nullptr ? entry->tp : t.GetTextureId(), kMemberAttributes);
    info->SetMemberReal("tile_width", t.tile_width, kMemberAttributes);
    info->SetMemberReal("tile_height", t.tile_height, kMemberAttributes);
    info->SetMemberReal("tile_horizontal_separator", t.tile_horizontal_separator, kMemberAttributes);
    info->SetMemberReal("tile_vertical_separator", t.tile_vertical_separator, kMemberAttributes);
    info->SetMemberReal("tile_columns", t.tile_columns, kMemberAttributes);
    info->SetMemberReal("tile_count", t.tile_count, kMemberAttributes);
    info->SetMemberReal("frame_count", t.frame_count, kMemberAttributes);
    info->SetMemberReal("frame_length_ms", static_cast<double>(t.m_frameLength) / 1000.0, kMemberAttributes);
    AddFrames(info, t);
}
