#include "graphics/drawing/Builtins_SpriteResource.h"

#include "graphics/d3d11/Textures.h"
#include "graphics/d3d11/VertexBatch.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TexturePages.h"
#include "runner/Base/Console.h"
#include "runtime/Code/ArgGetters.h"
#include "runtime/Code/RefDynamicArrayOfRValue.h"
#include "runtime/Code/ValueConversion.h"
#include "runtime/Object/CInstance.h"
#include "world/Object/CollisionTree.h"
#include "world/Room/Room_InstanceWalk.h"

namespace
{

#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, [[maybe_unused]] int argc, RValue* a)

void Number(RValue& r, double value)
{
    RValue_Destroy(&r);
    RValue_FromReal(&r, value);
}

CSprite* SpriteArg(const RValue* a)
{
    return Sprite_Data(Arg_GetInt32(a, 0));
}

// A query of an existing sprite's field, -1 for a missing sprite.
template <typename Field>
void Query(RValue& r, const RValue* a, Field field)
{
    const CSprite* s = SpriteArg(a);
    Number(r, s != nullptr ? static_cast<double>(field(*s)) : -1.0);
}

BUILTIN(F_SpriteExists) { Number(r, Sprite_Exists(Arg_GetInt32(a, 0)) ? 1 : 0); }
BUILTIN(F_SpriteGetName)
{
    RValue_Destroy(&r);
    RValue_InitString(&r, Sprite_GetName(Arg_GetInt32(a, 0)));
}
BUILTIN(F_SpriteGetNumber) { Query(r, a, [](const CSprite& s) { return s.frameCount; }); }
BUILTIN(F_SpriteGetWidth) { Query(r, a, [](const CSprite& s) { return s.width; }); }
BUILTIN(F_SpriteGetHeight) { Query(r, a, [](const CSprite& s) { return s.height; }); }
BUILTIN(F_SpriteGetXOffset) { Query(r, a, [](const CSprite& s) { return s.originX; }); }
BUILTIN(F_SpriteGetYOffset) { Query(r, a, [](const CSprite& s) { return s.originY; }); }
BUILTIN(F_SpriteGetBBoxMode) { Query(r, a, [](const CSprite& s) { return s.bboxMode; }); }
BUILTIN(F_SpriteGetBBoxLeft) { Query(r, a, [](const CSprite& s) { return s.bboxLeft; }); }
BUILTIN(F_SpriteGetBBoxRight) { Query(r, a, [](const CSprite& s) { return s.bboxRight; }); }
BUILTIN(F_SpriteGetBBoxTop) { Query(r, a, [](const CSprite& s) { return s.bboxTop; }); }
BUILTIN(F_SpriteGetBBoxBottom) { Query(r, a, [](const CSprite& s) { return s.bboxBottom; }); }

// The playback builtins report a missing sprite on the console.
CSprite* PlaybackSprite(const RValue* a)
{
    CSprite* s = SpriteArg(a);
    if (s == nullptr)
        g_pDebugConsole->Output("Sprite id %d not found\n", Arg_GetInt32(a, 0));
    return s;
}

BUILTIN(F_SpriteGetSpeed)
{
    const CSprite* s = PlaybackSprite(a);
    Number(r, s != nullptr ? s->playbackSpeed : -1.0);
}
BUILTIN(F_SpriteGetSpeedType)
{
    const CSprite* s = PlaybackSprite(a);
    Number(r, s != nullptr ? s->playbackSpeedType : -1);
}
BUILTIN(F_SpriteSetSpeed)
{
    (void)r;
    if (CSprite* s = PlaybackSprite(a))
    {
        s->playbackSpeed = Arg_GetFloat(a, 1);
        s->playbackSpeedType = Arg_GetInt32(a, 2);
    }
}

BUILTIN(F_SpriteSetOffset)
{
    (void)r;
    CSprite* s = SpriteArg(a);
    if (s == nullptr)
        return;
    s->originX = Arg_GetInt32(a, 1);
    s->originY = Arg_GetInt32(a, 2);
    s->ComputeCullingRadius();
    Sprite_MarkInstancesDirty(s->index);
}

BUILTIN(F_SpriteDelete)
{
    const int32_t index = Arg_GetInt32(a, 0);
    if (!Sprite_Exists(index))
    {
        Number(r, -1);
        return;
    }
    Number(r, Sprite_Delete(index) ? 1 : 0);
}

// The page a bitmap frame is drawn from: its entry's page, else the frame's
// own run-time page; -1 for none.
int FramePage(const CSprite& s, int32_t frame)
{
    const SpriteFrameTexture t = s.GetFrameTexture(frame);
    return t.entry != nullptr ? t.entry->tp : t.page;
}

// Makes each frame's page resident; the group of the last page fetched, or -1.
int FetchFrames(const CSprite& s)
{
    int group = -1;
    for (int32_t f = 0; f < s.frameCount; ++f)
    {
        const TexturePage* slot = Texture_Get(FramePage(s, f), true, true, false, false);
        if (slot == nullptr || slot->borrowed || slot->texture == nullptr)
            continue;
        group = slot->group;
        Graphics::PrepareTexture(slot->texture);
    }
    return group;
}

void FlushFrames(const CSprite& s)
{
    for (int32_t f = 0; f < s.frameCount; ++f)
    {
        const TexturePage* slot = Texture_GetSlot(FramePage(s, f));
        if (slot != nullptr && !slot->borrowed && slot->texture != nullptr)
            Graphics::FlushTexture(slot->texture);
    }
}

enum class Residency
{
    Prefetch,
    Flush,
};

// One sprite of a prefetch or flush: true when the sprite's pages were
// handled (a bitmap sprite), false when it was missing or of another kind
// (reported with the builtin's prefix).
bool HandleSprite(int32_t index, Residency what, const char* prefix, bool& stop)
{
    const CSprite* s = Sprite_Data(index);
    stop = false;
    if (s == nullptr)
    {
        g_pDebugConsole->Output("%s Sprite id %d not found\n", prefix, index);
        return false;
    }
    if (s->kind == SPRITE_KIND_VECTOR)
    {
        g_pDebugConsole->Output("%s not supported for vector sprites (sprite id %d)\n", prefix, index);
        stop = true;
        return false;
    }
    if (s->kind == SPRITE_KIND_SKELETON)
    {
        // Skeleton sprites carry no skeleton data yet.
        g_pDebugConsole->Output("%s spine sprite does not have skeleton (sprite id %d)\n", prefix, index);
        stop = true;
        return false;
    }
    if (what == Residency::Prefetch)
        TextureGroup_RefreshStatus(FetchFrames(*s));
    else
        FlushFrames(*s);
    return true;
}

void Single(RValue& r, const RValue* a, Residency what, const char* prefix)
{
    Number(r, -1);
    if (what == Residency::Flush)
        Graphics::Flush();
    bool stop = false;
    const int32_t index = Arg_GetInt32(a, 0);
    if (HandleSprite(index, what, prefix, stop) || !Sprite_Exists(index))
        Number(r, 0);
}

void Multi(RValue& r, const RValue* a, Residency what, const char* prefix)
{
    Number(r, -1);
    if (RValue_GetKind(&a[0]) != VALUE_ARRAY)
    {
        g_pDebugConsole->Output("%s parameter should be array of sprite indices\n", prefix);
        return;
    }
    const RefDynamicArrayOfRValue* array = a[0].pArray;
    if (array == nullptr || (array->Length() > 0 && array->m_pElements == nullptr))
    {
        g_pDebugConsole->Output("%s array parameter invalid\n", prefix);
        return;
    }
    if (what == Residency::Flush)
        Graphics::Flush();
    for (int32_t i = 0; i < array->Length(); ++i)
    {
        bool stop = false;
        HandleSprite(RValue_ToInt32(&array->m_pElements[i]), what, prefix, stop);
        if (stop)
            return;
    }
    Number(r, 0);
}

BUILTIN(F_SpritePrefetch) { Single(r, a, Residency::Prefetch, "sprite_prefetch:"); }
BUILTIN(F_SpritePrefetchMulti) { Multi(r, a, Residency::Prefetch, "sprite_prefetch_multi:"); }
BUILTIN(F_SpriteFlush) { Single(r, a, Residency::Flush, "sprite_flush:"); }
BUILTIN(F_SpriteFlushMulti) { Multi(r, a, Residency::Flush, "sprite_flush_multi:"); }

// The run-time frame operations (adding, replacing, merging, saving, masks,
// nine-slice objects) arrive with the sprite frame module; until then these
// rows keep their indices and do nothing.
constexpr DrawingBuiltin kTable[] = {
    {"sprite_exists", F_SpriteExists, 1},
    {"sprite_get_name", F_SpriteGetName, 1},
    {"sprite_get_number", F_SpriteGetNumber, 1},
    {"sprite_get_width", F_SpriteGetWidth, 1},
    {"sprite_get_height", F_SpriteGetHeight, 1},
    {"sprite_get_xoffset", F_SpriteGetXOffset, 1},
    {"sprite_get_yoffset", F_SpriteGetYOffset, 1},
    {"sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1},
    {"sprite_get_bbox_left", F_SpriteGetBBoxLeft, 1},
    {"sprite_get_bbox_right", F_SpriteGetBBoxRight, 1},
    {"sprite_get_bbox_top", F_SpriteGetBBoxTop, 1},
    {"sprite_get_bbox_bottom", F_SpriteGetBBoxBottom, 1},
    {"sprite_collision_mask", Builtin_DoNothing, 9},
    {"sprite_set_cache_size", Builtin_DoNothing, 2},
    {"sprite_set_cache_size_ext", Builtin_DoNothing, 3},
    {"sprite_get_tpe", Builtin_DoNothing, 2},
    {"sprite_set_offset", F_SpriteSetOffset, 3},
    {"sprite_set_bbox_mode", Builtin_DoNothing, 2},
    {"sprite_set_bbox", Builtin_DoNothing, 5},
    {"sprite_set_alpha_from_sprite", Builtin_DoNothing, 2},
    {"sprite_add", Builtin_DoNothing, 6},
    {"sprite_add_ext", Builtin_DoNothing, 5},
    {"sprite_create_from_surface", Builtin_DoNothing, 9},
    {"sprite_add_from_surface", Builtin_DoNothing, 8},
    {"sprite_replace", Builtin_DoNothing, 7},
    {"sprite_save_strip", Builtin_DoNothing, 2},
    {"sprite_delete", F_SpriteDelete, 1},
    {"sprite_duplicate", Builtin_DoNothing, 1},
    {"sprite_assign", Builtin_DoNothing, 2},
    {"sprite_merge", Builtin_DoNothing, 2},
    {"sprite_save", Builtin_DoNothing, 3},
    {"sprite_prefetch", F_SpritePrefetch, 1},
    {"sprite_prefetch_multi", F_SpritePrefetchMulti, 1},
    {"sprite_flush", F_SpriteFlush, 1},
    {"sprite_flush_multi", F_SpriteFlushMulti, 1},
    {"sprite_set_speed", F_SpriteSetSpeed, 3},
    {"sprite_get_speed_type", F_SpriteGetSpeedType, 1},
    {"sprite_get_speed", F_SpriteGetSpeed, 1},
    {"sprite_get_nineslice", Builtin_DoNothing, 1},
    {"sprite_set_nineslice", Builtin_DoNothing, 2},
    {"sprite_nineslice_create", Builtin_DoNothing, 0},
};

void MarkDirty(CInstance* (*head)(), CInstance* (*next)(CInstance*), int32_t sprite)
{
    for (CInstance* i = head(); i != nullptr; i = next(i))
    {
        if (i->m_spriteIndex != sprite)
            continue;
        i->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(i);
    }
}

} // namespace

void Sprite_MarkInstancesDirty(int32_t sprite)
{
    if (!Room_HasCurrent())
        return;
    MarkDirty(Room_ActiveHead, Room_ActiveNext, sprite);
    MarkDirty(Room_InactiveHead, Room_InactiveNext, sprite);
}

std::span<const DrawingBuiltin> Builtins_SpriteResourceTable()
{
    return kTable;
}
