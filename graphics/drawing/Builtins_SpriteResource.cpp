/*
 * Implements the script functions that query, create, change, save and delete sprites and that
 * move their texture pages in or out of memory. A function reads its arguments from the value
 * array, looks the sprite up by index and writes a result, often a number with -1 for failure.
 * Edits to origin, box or frames are followed by Sprite_MarkInstancesDirty, which makes instances
 * showing the sprite work out their boxes again. Prefetch and flush share one path: Single or
 * Multi calls HandleSprite, which picks the page helpers by sprite kind. The table near the end
 * ties script names and argument counts to the functions.
 */
#include "graphics/drawing/Builtins_SpriteResource.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/drawing/SpriteReplaced.h"
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteAdd.h"
#include "graphics/sprites/SpriteAddExt.h"
#include "graphics/sprites/SpriteSequenceReader.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/CBitmap32.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "graphics/textures/TBitmap.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceWalk.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// Gives the functions the signature that kTable stores. The two object parameters stay unnamed
// because no function here uses them, and argc may go unused since few functions check it.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, [[maybe_unused]] int argc, RValue* a)

// Releases whatever the result holds before storing the number. That lets a builtin write its
// failure value first and overwrite it later, as Single and Multi do.
void Number(RValue& r, double value)
{
    RValue_Destroy(&r);
    RValue_FromReal(&r, value);
}

// Looks up the sprite named by argument 0. The result is null when there is no such sprite, so
// callers test it before use.
CSprite* SpriteArg(const RValue* a)
{
    return Sprite_Data(Arg_GetInt32(a, 0));
}

// A sprite builtin whose source is missing or unreadable says so on the main
// console; the script goes on with the builtin's failure result.
void ReportNoSource(const char* builtin, const std::string& problem)
{
    g_pMainConsole->Output("%s() - %s\n", builtin, problem.c_str());
}

std::string MissingSprite(int32_t index)
{
    return "sprite " + std::to_string(index) + " does not exist";
}

// A query of an existing sprite's field, -1 for a missing sprite.
template <typename Field>
void Query(RValue& r, const RValue* a, Field field)
{
    // The lookup happens once and the field reader runs only on a sprite that exists. An origin
    // can itself be -1, so a script cannot tell that from a missing sprite by this result alone;
    // sprite_exists settles it.
    const CSprite* s = SpriteArg(a);
    Number(r, s != nullptr ? static_cast<double>(field(*s)) : -1.0);
}

BUILTIN(F_SpriteExists) { Number(r, Sprite_Exists(Arg_GetInt32(a, 0)) ? 1 : 0); }
BUILTIN(F_SpriteGetName)
{
    // The old result has to go first, because RValue_InitString then fills the value with a new
    // string.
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
    // Only reports; the null still goes back, and the caller decides what the script gets.
    if (s == nullptr)
        g_pDebugConsole->Output("Sprite id %d not found\n", Arg_GetInt32(a, 0));
    return s;
}

// The playback speed and type the sprite plays at: its sequence's when it
// has one.
void PlaybackOf(const CSprite& s, float& speed, int32_t& type)
{
    // The sprite's own values go in first and SequencePlayback then gets both variables to
    // overwrite. Without a sequence they stand as the answer.
    speed = s.playbackSpeed;
    type = s.playbackSpeedType;
    s.SequencePlayback(speed, type);
}

BUILTIN(F_SpriteGetSpeed)
{
    // Both start at -1, so a sprite that is not found gives -1 without a branch of its own.
    float speed = -1.0f;
    int32_t type = -1;
    if (const CSprite* s = PlaybackSprite(a))
        PlaybackOf(*s, speed, type);
    Number(r, speed);
}
BUILTIN(F_SpriteGetSpeedType)
{
    float speed = -1.0f;
    int32_t type = -1;
    if (const CSprite* s = PlaybackSprite(a))
        PlaybackOf(*s, speed, type);
    Number(r, type);
}
BUILTIN(F_SpriteSetSpeed)
{
    (void)r;
    if (CSprite* s = PlaybackSprite(a))
    {
        // The sprite keeps the new values even when it has a sequence. The sequence is then given
        // the same pair, because PlaybackOf prefers the sequence's values and would otherwise go
        // on reporting the old ones.
        s->playbackSpeed = Arg_GetFloat(a, 1);
        s->playbackSpeedType = Arg_GetInt32(a, 2);
        if (s->sequence != nullptr)
            HookTable<SpriteSequenceReader>::Current().setSequenceSpeed(s->sequence, s->playbackSpeed,
                                                                        s->playbackSpeedType);
    }
}

BUILTIN(F_SpriteSetOffset)
{
    (void)r;
    CSprite* s = SpriteArg(a);
    if (s == nullptr)
        return;
    // Both origin parts are stored before the culling radius is computed from the sprite. The
    // instances come last, so that boxes worked out again see the finished sprite.
    s->originX = Arg_GetInt32(a, 1);
    s->originY = Arg_GetInt32(a, 2);
    s->ComputeCullingRadius();
    Sprite_MarkInstancesDirty(s->index);
}

// Three results: -1 when the sprite does not exist, 1 when it was deleted and 0 when Sprite_Delete
// refused.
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
    // The entry wins when a frame has one. A frame with an entry on page 7 gives 7 whatever its
    // own page field says; without an entry the page field is returned as it is.
    const SpriteFrameTexture t = s.GetFrameTexture(frame);
    return t.entry != nullptr ? t.entry->tp : t.page;
}

// Makes a page resident at once; its slot, or null when the page is only
// borrowing the fallback texture.
const TexturePage* FetchPage(int page)
{
    const TexturePage* slot = Texture_Get(page, true, true, false, false);
    // A borrowed slot has a texture, but it is the shared fallback and not the page asked for, so
    // it counts as not fetched.
    if (slot == nullptr || slot->borrowed || slot->texture == nullptr)
        return nullptr;
    Graphics::PrepareTexture(slot->texture);
    return slot;
}

// Frees a page's GPU data; the slot stays and loads again on next use.
void FlushPage(int page)
{
    const TexturePage* slot = Texture_GetSlot(page);
    // A borrowed slot is skipped because its texture is the fallback, which other pages may be
    // drawing with too.
    if (slot != nullptr && !slot->borrowed && slot->texture != nullptr)
        Graphics::FlushTexture(slot->texture);
}

// Makes each frame's page resident; the group of the last page fetched, or -1.
int FetchFrames(const CSprite& s)
{
    int group = -1;
    for (int32_t f = 0; f < s.frameCount; ++f)
    {
        // A page that cannot be fetched leaves the earlier group in place. With frames on groups
        // 2, 5 and then a failed page, the result is 5.
        if (const TexturePage* slot = FetchPage(FramePage(s, f)))
            group = slot->group;
    }
    return group;
}

void FlushFrames(const CSprite& s)
{
    for (int32_t f = 0; f < s.frameCount; ++f)
        FlushPage(FramePage(s, f));
}

// Tells the shared sprite walk which way to go, so that kind checks and messages are written once
// for both directions.
enum class Residency
{
    Prefetch,
    Flush,
};

// The atlas pages of a skeleton sprite, each fetched (refreshing its group)
// or flushed; pages without a texture are reported.
void SkeletonPages(const CSprite& s, Residency what, const char* prefix)
{
    // The sprite can be of the skeleton kind and still have no skeleton data, so this is tested
    // before the pages are counted.
    if (s.skeleton == nullptr) {
        g_pDebugConsole->Output("%s spine sprite does not have skeleton (sprite id %d)\n", prefix, s.index);
        return;
    }
    for (int32_t i = 0; i < s.skeleton->GetPageCount(); ++i) {
        const int32_t page = s.skeleton->GetPageTexture(i);
        // A page without a texture is reported and the loop goes on with the next one.
        if (page == -1)
            g_pDebugConsole->Output("%s spine sprite atlas texture not valid (sprite id %d)\n", prefix, s.index);
        else if (what == Residency::Prefetch) {
            const TexturePage* slot = FetchPage(page);
            // The group is refreshed after each page, since the pages of one atlas need not share
            // a group. A failed fetch passes -1.
            TextureGroup_RefreshStatus(slot != nullptr ? slot->group : -1);
        } else
            FlushPage(page);
    }
}

// One sprite of a prefetch or flush: true when the sprite's pages were
// handled (a bitmap sprite), false when it was missing or of another kind
// (reported with the builtin's prefix).
bool HandleSprite(int32_t index, Residency what, const char* prefix, bool& stop)
{
    // The stop flag matters only to Multi. A missing sprite leaves it false, so the rest of the
    // list still runs. A vector or skeleton sprite sets it, which ends the list, even though a
    // skeleton's pages have been dealt with by then.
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
        SkeletonPages(*s, what, prefix);
        stop = true;
        return false;
    }
    // A bitmap sprite refreshes its group once, after the last frame, where SkeletonPages does so
    // page by page.
    if (what == Residency::Prefetch)
        TextureGroup_RefreshStatus(FetchFrames(*s));
    else
        FlushFrames(*s);
    return true;
}

// Gives 0 for a bitmap sprite that was handled and also for a sprite that does not exist. The -1
// set at the start stays for vector and skeleton sprites.
void Single(RValue& r, const RValue* a, Residency what, const char* prefix)
{
    Number(r, -1);
    // Batched drawing is flushed before the textures are, so that it does not reach the GPU after
    // the pages it needs have gone.
    if (what == Residency::Flush)
        Graphics::Flush();
    bool stop = false;
    const int32_t index = Arg_GetInt32(a, 0);
    if (HandleSprite(index, what, prefix, stop) || !Sprite_Exists(index))
        Number(r, 0);
}

// Gives 0 when the whole list was walked and -1 when the argument is no usable array or a sprite
// stopped the walk. For a list of bitmap, missing, vector, bitmap, the first is handled, the
// second reported, the third stops the loop, the fourth is never reached and the result is -1.
void Multi(RValue& r, const RValue* a, Residency what, const char* prefix)
{
    Number(r, -1);
    if (RValue_GetKind(&a[0]) != VALUE_ARRAY)
    {
        g_pDebugConsole->Output("%s parameter should be array of sprite indices\n", prefix);
        return;
    }
    const RefDynamicArrayOfRValue* array = a[0].pArray;
    // An empty array may have no element storage and is still valid: the loop does not run and the
    // result is 0. Missing storage is an error only when the length is above 0.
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
        // The return value is ignored on purpose: a missing sprite has been reported already and
        // does not change the result.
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


// Reads a script flag as set only when its integer value is above zero, so both 0 and -1 mean off.
bool Positive(const RValue* a, int i)
{
    return Arg_GetInt32(a, i) > 0;
}

BUILTIN(F_SpriteAdd)
{
    const char* name = Arg_GetString(a, 0);
    const int32_t index =
        Sprite_Add(name, Arg_GetInt32(a, 1), false, Positive(a, 2), Positive(a, 3), Arg_GetInt32(a, 4), Arg_GetInt32(a, 5));
    // The failed index still goes back to the script after the report. The null test on the name
    // is needed because a std::string cannot be joined with a null pointer.
    if (index < 0)
        ReportNoSource("sprite_add", std::string("cannot load a sprite from \"") + (name != nullptr ? name : "") + "\"");
    Number(r, index);
}

// Adds no report of its own; whatever Sprite_AddExt returns goes straight to the script.
BUILTIN(F_SpriteAddExt)
{
    Number(r, Sprite_AddExt(Arg_GetString(a, 0), Arg_GetInt32(a, 1), Arg_GetInt32(a, 2), Arg_GetInt32(a, 3),
                            Arg_GetBool(a, 4)));
}

// A missing sprite gives -1, while an existing one gives 1 or 0 depending on whether the new
// source could be used.
BUILTIN(F_SpriteReplace)
{
    const int32_t index = Arg_GetInt32(a, 0);
    if (!Sprite_Exists(index))
    {
        Number(r, -1);
        return;
    }
    Number(r, Sprite_Replace(index, Arg_GetString(a, 1), Arg_GetInt32(a, 2), true, Positive(a, 3), Positive(a, 4),
                             Arg_GetInt32(a, 5), Arg_GetInt32(a, 6))
                  ? 1
                  : 0);
}

// The rectangle of a surface as a bitmap, or null (reported) when the surface
// does not exist or the rectangle cannot be read.
std::unique_ptr<TBitmap> SurfaceRect(const RValue* a, int first, const char* builtin)
{
    // The surface id sits at position first, followed by x, y, width and height.
    // sprite_create_from_surface starts at 0, while sprite_add_from_surface starts at 1 because
    // its argument 0 is the sprite.
    const int32_t surface = Arg_GetInt32(a, first);
    const int32_t x = Arg_GetInt32(a, first + 1), y = Arg_GetInt32(a, first + 2);
    const int32_t width = Arg_GetInt32(a, first + 3), height = Arg_GetInt32(a, first + 4);
    if (!GR_Surface_Exists(surface)) {
        ReportNoSource(builtin, "surface " + std::to_string(surface) + " does not exist");
        return nullptr;
    }
    // The bitmap returned belongs to the caller from here on, and the unique_ptr frees it on each
    // way out.
    std::unique_ptr<TBitmap> bitmap(GR_Surface_Screenshot_Part(surface, x, y, width, height));
    if (bitmap == nullptr)
        ReportNoSource(builtin, "cannot read " + std::to_string(width) + " x " + std::to_string(height) + " at (" +
                                    std::to_string(x) + ", " + std::to_string(y) + ") of surface " +
                                    std::to_string(surface));
    return bitmap;
}

// -1 when the surface gives no picture: no empty sprite is left behind.
BUILTIN(F_SpriteCreateFromSurface)
{
    Number(r, -1);
    const std::unique_ptr<TBitmap> bitmap = SurfaceRect(a, 0, "sprite_create_from_surface");
    if (bitmap == nullptr)
        return;
    // The empty sprite is added only once the picture is in hand, since an earlier return would
    // leave it in the sprite table.
    const int32_t index = Sprite_AddEmpty();
    // Arguments 0 to 4 were used up by the surface rectangle, so the options begin at 5. The last
    // parameter of CreateFromBitmap is the exact opposite of removeBackground.
    const bool removeBackground = Positive(a, 5);
    Sprite_Data(index)->CreateFromBitmap(bitmap.get(), true, removeBackground, Positive(a, 6), false,
                                         Arg_GetInt32(a, 7), Arg_GetInt32(a, 8), !removeBackground);
    Number(r, index);
}

BUILTIN(F_SpriteAddFromSurface)
{
    (void)r;
    CSprite* s = SpriteArg(a);
    if (s == nullptr)
        return;
    // Kind 0 is the only one that passes, so a frame is never added to a sprite of another kind.
    if (s->kind != 0)
    {
        ReportError("sprite_add_from_surface: not supported with vector sprites");
        return;
    }
    // The new frame joins bitmaps the sprite holds itself. A sprite without them is turned away
    // before the surface is read, which saves a read-back that could not be used.
    if (s->bitmaps.empty())
    {
        ReportError("sprite_add_from_surface() requires the destination sprite to have been duplicated");
        return;
    }
    const std::unique_ptr<TBitmap> bitmap = SurfaceRect(a, 1, "sprite_add_from_surface");
    if (bitmap == nullptr)
        return;
    // The sprite and the rectangle take arguments 0 to 5, which puts the two flags at 6 and 7.
    const bool removeBackground = Positive(a, 6);
    s->AddFrameFromBitmap(bitmap.get(), removeBackground, Positive(a, 7), !removeBackground);
    Sprite_MarkInstancesDirty(s->index);
}

BUILTIN(F_SpriteDuplicate)
{
    const CSprite* s = SpriteArg(a);
    if (s == nullptr)
    {
        ReportNoSource("sprite_duplicate", MissingSprite(Arg_GetInt32(a, 0)));
        Number(r, -1);
        return;
    }
    if (s->kind == SPRITE_KIND_VECTOR)
        ReportError("sprite_duplicate: not supported for vector sprites");
    else if (s->kind == SPRITE_KIND_SKELETON)
        ReportError("sprite_duplicate: not supported for skeleton based sprites");
    else
        Number(r, Sprite_Duplicate(s->index));
}

// The kind checks shared by sprite_assign and sprite_merge, in their order;
// false after reporting the first that fails.
bool BothBitmapSprites(const char* builtin, const char* missing, const CSprite* destination, const CSprite* source)
{
    // Has to come before the table, because the loop below reads the kind through both pointers.
    if (destination == nullptr || source == nullptr)
    {
        ReportError("%s", missing);
        return false;
    }
    const struct
    {
        const CSprite* sprite;
        int32_t kind;
        const char* text;
    } checks[] = {
        {destination, SPRITE_KIND_VECTOR, "not supported for vector sprites - destination sprite is a vector sprite"},
        {source, SPRITE_KIND_VECTOR, "not supported for vector sprites - source sprite is a vector sprite"},
        {destination, SPRITE_KIND_SKELETON,
         "not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {source, SPRITE_KIND_SKELETON, "not supported for skeleton based sprites - source sprite is a skeleton sprite"},
    };
    // The first matching row decides the message, and the vector rows come first. A skeleton
    // destination with a vector source is therefore reported for its source.
    for (const auto& check : checks)
        if (check.sprite->kind == check.kind)
        {
            ReportError("%s: %s", builtin, check.text);
            return false;
        }
    return true;
}

BUILTIN(F_SpriteAssign)
{
    (void)r;
    const int32_t destination = Arg_GetInt32(a, 0);
    const int32_t source = Arg_GetInt32(a, 1);
    if (!BothBitmapSprites("sprite_assign", "Cannot assign to or from non-existing sprite", Sprite_Data(destination),
                           Sprite_Data(source)))
        return;
    if (!Sprite_Assign(destination, source))
        ReportError("Error assigning a sprite.");
    // Runs after a failed assign as well; the error is reported but does not end the function.
    Sprite_MarkInstancesDirty(destination);
}

BUILTIN(F_SpriteMerge)
{
    (void)r;
    CSprite* destination = SpriteArg(a);
    const CSprite* source = Sprite_Data(Arg_GetInt32(a, 1));
    if (!BothBitmapSprites("sprite_merge", "Cannot merge to or from non-existing sprite", destination, source))
        return;
    // The source is only read; the destination is the sprite that changes, so its instances alone
    // are marked.
    destination->Merge(*source);
    Sprite_MarkInstancesDirty(destination->index);
}

BUILTIN(F_SpriteSetAlphaFromSprite)
{
    (void)r;
    CSprite* target = SpriteArg(a);
    const CSprite* source = Sprite_Data(Arg_GetInt32(a, 1));
    if (target == nullptr || source == nullptr)
    {
        // Names one sprite only. When both are missing it is the target, argument 0.
        ReportNoSource("sprite_set_alpha_from_sprite", MissingSprite(Arg_GetInt32(a, target == nullptr ? 0 : 1)));
        return;
    }
    if (target->kind != 0)
        ReportError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
                    "sprite");
    else if (source->kind != 0)
        ReportError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency "
                    "from is a vector sprite");
    else
        target->SetAlphaFromSprite(*source);
}

BUILTIN(F_SpriteSetBBoxMode)
{
    (void)r;
    if (CSprite* s = SpriteArg(a))
    {
        // The mode is handed on unchecked; any limits on its values are up to SetBoundingBoxMode.
        s->SetBoundingBoxMode(Arg_GetUInt32(a, 1));
        Sprite_MarkInstancesDirty(s->index);
    }
}

BUILTIN(F_SpriteSetBBox)
{
    (void)r;
    if (CSprite* s = SpriteArg(a))
    {
        // The four numbers keep the order in which the script gave them, and F_SpriteCollisionMask
        // builds its box in the same way from arguments 3 to 6.
        const float box[4] = {Arg_GetFloat(a, 1), Arg_GetFloat(a, 2), Arg_GetFloat(a, 3), Arg_GetFloat(a, 4)};
        s->SetManualBoundingBox(box);
        Sprite_MarkInstancesDirty(s->index);
    }
}

BUILTIN(F_SpriteCollisionMask)
{
    (void)r;
    CSprite* s = SpriteArg(a);
    // A sprite without frames has nothing to build a mask from, so it is left alone without a
    // message.
    if (s == nullptr || s->frameCount <= 0)
        return;
    if (s->kind == SPRITE_KIND_VECTOR)
    {
        ReportError("sprite_collision_mask: not supported for vector sprites");
        return;
    }
    const int32_t shape = Arg_GetInt32(a, 7);
    const float box[4] = {Arg_GetFloat(a, 3), Arg_GetFloat(a, 4), Arg_GetFloat(a, 5), Arg_GetFloat(a, 6)};
    // Any shape except the plain rectangle makes the sprite precise. This is set before the mask
    // is built and the instances are marked.
    s->precise = shape != SPRITE_MASK_RECTANGLE;
    // Argument 8 is moved into the top byte, so 128 becomes 0x80000000. The shift is unsigned,
    // which keeps values from 128 up well defined; 256 would lose its only bit and become 0.
    s->SetCollisionMask(Positive(a, 1), Arg_GetInt32(a, 2), box, shape, Arg_GetUInt32(a, 8) << 24);
    Sprite_MarkInstancesDirty(s->index);
}

// Frame bitmaps hold their pixels as red, green, blue, alpha bytes, as the
// file is written.
void WritePng(const char* file, const CBitmap32& bitmap)
{
    write_png_file(file, reinterpret_cast<const uint8_t*>(bitmap.GetData()), bitmap.GetWidth(), bitmap.GetHeight());
}

BUILTIN(F_SpriteSave)
{
    (void)r;
    const CSprite* s = SpriteArg(a);
    if (s == nullptr)
        return;
    if (s->kind != 0)
    {
        ReportError("sprite_save: not supported for vector sprites");
        return;
    }
    // GetFrameBitmap hands over a bitmap that must be freed here. It is null when the frame has no
    // pixel data to give.
    const std::unique_ptr<CBitmap32> frame(s->GetFrameBitmap(Arg_GetInt32(a, 1)));
    if (frame == nullptr)
    {
        g_pDebugConsole->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    WritePng(Arg_GetString(a, 2), *frame);
}

BUILTIN(F_SpriteSaveStrip)
{
    (void)r;
    const CSprite* s = SpriteArg(a);
    const char* file = Arg_GetString(a, 1);
    // Without a sprite, a file name or a frame there is nothing to write, and the call ends
    // without a message.
    if (s == nullptr || file == nullptr || file[0] == '\0' || s->frameCount <= 0)
        return;
    if (s->kind != 0)
    {
        ReportError("sprite_save_strip: not supported for vector sprites");
        return;
    }
    // Opaque black behind frames smaller than the sprite.
    CBitmap32 strip(s->width * s->frameCount, s->height, 0);
    for (int32_t f = 0; f < s->frameCount; ++f)
    {
        const std::unique_ptr<CBitmap32> frame(s->GetFrameBitmap(f));
        // Returning here comes before the file is written, so a strip with a missing frame leaves
        // no partial picture.
        if (frame == nullptr)
        {
            g_pDebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        // Frames are cut to the sprite's size, as a wider one would run into its neighbour's cell
        // and a taller one past the end of the strip.
        const int32_t w = std::min(frame->GetWidth(), s->width);
        const int32_t h = std::min(frame->GetHeight(), s->height);
        // Copies row by row because strip and frame have different row lengths. With a 32 pixel
        // wide sprite of 4 frames the strip is 128 wide, and row 1 of frame 2 starts at pixel 1 *
        // 128 + 2 * 32 = 192.
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(strip.GetData() + static_cast<size_t>(y) * strip.GetWidth() + f * s->width,
                        frame->GetData() + static_cast<size_t>(y) * frame->GetWidth(), sizeof(uint32_t) * w);
    }
    WritePng(file, strip);
}

// Fills the value's fields by hand, after releasing the old content, so the script receives this
// very object and not a copy.
void SetObject(RValue& r, ZqObjectBase* object)
{
    RValue_Destroy(&r);
    r.flags = 0;
    r.pObj = object;
    r.kind = VALUE_OBJECT;
}

BUILTIN(F_SpriteGetNineSlice)
{
    if (argc != 1)
    {
        Number(r, -1);
        ReportError("Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
        return;
    }
    CSprite* s = PlaybackSprite(a);
    if (s == nullptr)
    {
        Number(r, -1);
        return;
    }
    // The data is created on first request and attached to the sprite. The script gets the object
    // the sprite itself holds, so changes made through it reach the sprite.
    if (s->nineSlice == nullptr)
        s->SetNineSlice(new CNineSliceData());
    SetObject(r, s->nineSlice);
}

// The result is -1 in every case, success included, so only the console messages tell a script's
// author what went wrong.
BUILTIN(F_SpriteSetNineSlice)
{
    Number(r, -1);
    if (argc != 2)
    {
        ReportError("Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
        return;
    }
    CSprite* s = PlaybackSprite(a);
    if (s == nullptr)
        return;
    const RValue& value = a[1];
    // The object kind is checked before the cast, since other script objects arrive as
    // VALUE_OBJECT too. The second branch rules objects out before converting to a number, and
    // there -1 removes the sprite's nine-slice data.
    if (RValue_GetKind(&value) == VALUE_OBJECT && value.pObj != nullptr &&
        value.pObj->m_objectKind == OBJECT_KIND_NINESLICE)
        s->SetNineSlice(static_cast<CNineSliceData*>(value.pObj));
    else if (RValue_GetKind(&value) != VALUE_OBJECT && RValue_ToInt32(&value) == -1)
        s->SetNineSlice(nullptr);
    else
        g_pDebugConsole->Output(
            "Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n");
}

// The new object belongs to no sprite until it is passed to sprite_set_nineslice.
BUILTIN(F_SpriteNineSliceCreate)
{
    (void)a;
    SetObject(r, new CNineSliceData());
}

// Each row holds the script name, the function and its argument count. Most functions index the
// arguments without looking at argc, so a count must cover the highest index read:
// sprite_collision_mask reads up to index 8 and is listed with 9. Names tied to Builtin_DoNothing
// can still be called.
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
    {"sprite_collision_mask", F_SpriteCollisionMask, 9},
    {"sprite_set_cache_size", Builtin_DoNothing, 2},
    {"sprite_set_cache_size_ext", Builtin_DoNothing, 3},
    {"sprite_get_tpe", Builtin_DoNothing, 2},
    {"sprite_set_offset", F_SpriteSetOffset, 3},
    {"sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2},
    {"sprite_set_bbox", F_SpriteSetBBox, 5},
    {"sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2},
    {"sprite_add", F_SpriteAdd, 6},
    {"sprite_add_ext", F_SpriteAddExt, 5},
    {"sprite_create_from_surface", F_SpriteCreateFromSurface, 9},
    {"sprite_add_from_surface", F_SpriteAddFromSurface, 8},
    {"sprite_replace", F_SpriteReplace, 7},
    {"sprite_save_strip", F_SpriteSaveStrip, 2},
    {"sprite_delete", F_SpriteDelete, 1},
    {"sprite_duplicate", F_SpriteDuplicate, 1},
    {"sprite_assign", F_SpriteAssign, 2},
    {"sprite_merge", F_SpriteMerge, 2},
    {"sprite_save", F_SpriteSave, 3},
    {"sprite_prefetch", F_SpritePrefetch, 1},
    {"sprite_prefetch_multi", F_SpritePrefetchMulti, 1},
    {"sprite_flush", F_SpriteFlush, 1},
    {"sprite_flush_multi", F_SpriteFlushMulti, 1},
    {"sprite_set_speed", F_SpriteSetSpeed, 3},
    {"sprite_get_speed_type", F_SpriteGetSpeedType, 1},
    {"sprite_get_speed", F_SpriteGetSpeed, 1},
    {"sprite_get_nineslice", F_SpriteGetNineSlice, 1},
    {"sprite_set_nineslice", F_SpriteSetNineSlice, 2},
    {"sprite_nineslice_create", F_SpriteNineSliceCreate, 0},
};

// Takes the list as a pair of head and next functions, so one loop serves both active and inactive
// instances.
void MarkDirty(CInstance* (*head)(), CInstance* (*next)(CInstance*), int32_t sprite)
{
    // The next instance is asked for after instanceChanged has run, so that hook must leave the
    // instance's place in the walked list intact.
    for (CInstance* i = head(); i != nullptr; i = next(i))
    {
        if (i->m_spriteIndex != sprite)
            continue;
        i->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        HookTable<SpriteReplaced>::Current().instanceChanged(i);
    }
}

} // namespace

void Sprite_MarkInstancesDirty(int32_t sprite)
{
    // Without a current room there are no instance lists to walk, so this makes the call harmless
    // at such times.
    if (!HookTable<InstanceWalk>::Current().hasCurrentRoom())
        return;
    MarkDirty(HookTable<InstanceWalk>::Current().activeHead, HookTable<InstanceWalk>::Current().activeNext, sprite);
    // Inactive instances are marked as well; otherwise they would come back later with a box from
    // the old sprite.
    MarkDirty(HookTable<InstanceWalk>::Current().inactiveHead, HookTable<InstanceWalk>::Current().inactiveNext, sprite);
}

std::span<const DrawingBuiltin> Builtins_SpriteResourceTable()
{
    // The span points at a constant table with static lifetime, so it stays valid after the
    // return.
    return kTable;
}
