/*
 * Answers script queries about a sprite: the texture coordinates of a frame, a handle to its
 * texture, or a struct describing the whole sprite. The first two resolve a frame number and
 * return an array or a pointer value. sprite_get_info creates its struct in the result first, then
 * passes it to helpers that attach arrays of child structs for frames, skeleton parts and sequence
 * data. Those helpers build each array in a local RValue, store it as a member, and only then
 * destroy the local, an order that new code should keep.
 */
#include "graphics/drawing/Builtins_SpriteQuery.h"

#include "base/console/ReportError.h"
#include "base/support/HookTable.h"
#include "graphics/drawing/ValueBuilders.h"
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteSequenceReader.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TexturePages.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ZqObjectBase.h"
#include "graphics/sprites/InstanceImageIndex.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
// Every member added to a result struct carries these flags, so scripts can list, change and
// redefine them.
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
// Shared by sprite_get_uvs and sprite_get_texture, which both pass it through a "%s" format.
constexpr const char* kNoSprite = "Trying to get texture from non-existing sprite.";

// A negative subimg means self's image index, rounded down.
int32_t Subimg(const RValue* a, ZqObjectBase* self)
{
    // Reads argument 1, so it suits only builtins that take the sprite first and the subimg
    // second. Any negative number counts here, whereas the integer subimg of the drawing builtins
    // must be exactly -1.
    const int32_t subimg = Arg_GetInt32(a, 1);
    return subimg < 0 ? static_cast<int32_t>(std::floor(Instance_GetImageIndex(self))) : subimg;
}

void SetPointer(RValue& r, void* pointer)
{
    // The result may already hold a value, so that is released before its storage is overwritten.
    RValue_Destroy(&r);
    r.flags = 0;
    r.ptr = pointer;
    r.kind = VALUE_PTR;
}

void F_SpriteGetUVs(RValue& r, ZqObjectBase* self, ZqObjectBase*, int, RValue* a)
{
    const int32_t frame = Subimg(a, self);
    const CSprite* sprite = Sprite_Data(Arg_GetInt32(a, 0));
    if (sprite == nullptr)
    {
        ReportError("%s", kNoSprite);
        return;
    }
    if (sprite->kind == SPRITE_KIND_VECTOR || sprite->kind == SPRITE_KIND_SKELETON)
    {
        ReportError("sprite_get_uvs: not supported for vector sprites");
        return;
    }
    // These defaults describe an untrimmed image filling its page: corners 0,0 and 1,1, no offset,
    // full size ratios. They are returned unchanged when the sprite has no page entries, the frame
    // has no entry, or the entry's page is not loaded in a slot.
    double uvs[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    const TexturePageEntry* e = sprite->pageEntries != nullptr ? sprite->GetFrameTexture(frame).entry : nullptr;
    const TexturePage* page = e != nullptr ? Texture_GetSlot(e->tp) : nullptr;
    if (page != nullptr)
    {
        // Corners are scaled from page pixels to the 0 to 1 range. On a page 1024 wide, an entry
        // at x 256 with cropWidth 128 gives a left edge of 0.25 and a right edge of 384 / 1024 =
        // 0.375.
        const float rw = 1.0f / float(page->width), rh = 1.0f / float(page->height);
        uvs[0] = float(e->x) * rw;
        uvs[1] = float(e->y) * rh;
        uvs[2] = float(e->x + e->cropWidth) * rw;
        uvs[3] = float(e->y + e->cropHeight) * rh;
        // The offsets stay in the entry's own units and are not divided by the page size.
        uvs[4] = e->xOffset;
        uvs[5] = e->yOffset;
        // Both sides are converted to double because integer division would drop the fraction: a w
        // of 48 against an ow of 64 gives 0.75, not 0.
        uvs[6] = double(e->w) / double(e->ow);
        uvs[7] = double(e->h) / double(e->oh);
    }
    RValue_CreateRealArray(&r, uvs);
}

void F_SpriteGetTexture(RValue& r, ZqObjectBase* self, ZqObjectBase*, int, RValue* a)
{
    const int32_t frame = Subimg(a, self);
    const CSprite* sprite = Sprite_Data(Arg_GetInt32(a, 0));
    // The null test must stay first, as the later ones read sprite->kind. A null refusal means
    // that the sprite can be used.
    const char* refusal = sprite == nullptr                        ? kNoSprite
                          : sprite->kind == SPRITE_KIND_VECTOR    ? "sprite_get_texture: not supported for vector sprites"
                          : sprite->kind == SPRITE_KIND_SKELETON ? "sprite_get_texture: not supported for skeleton based sprites"
                                                                  : nullptr;
    if (refusal != nullptr)
    {
        // The result is set to -1 before the error is reported, so r already holds a defined value
        // at that point.
        RValue_Destroy(&r);
        RValue_FromReal(&r, -1.0);
        ReportError("%s", refusal);
        return;
    }
    // The returned pointer has two forms. A frame with a page entry yields the entry's address,
    // while a whole-page frame yields its page number stored in the pointer itself, so page 3
    // becomes the pointer value 3 and must not be dereferenced.
    const SpriteFrameTexture image = sprite->GetFrameTexture(frame);
    if (image.entry != nullptr)
        SetPointer(r, const_cast<TexturePageEntry*>(image.entry));
    else
        SetPointer(r, reinterpret_cast<void*>(static_cast<intptr_t>(image.page)));
}

// One struct per frame: its page entry's fields in record order, or for a
// whole-page frame the page seen as an entry covering it.
void AddFrames(ZqObjectBase* info, const CSprite& sprite)
{
    RValue frames;
    frames.kind = VALUE_UNDEFINED;
    RefDynamicArrayOfRValue* array = Array_NewResult(frames);
    // Sprites without page entries keep one texture per frame, so the length of that list is the
    // frame count.
    const int32_t count = sprite.pageEntries != nullptr ? sprite.frameCount : static_cast<int32_t>(sprite.textures.size());
    for (int32_t i = 0; i < count; ++i)
    {
        const SpriteFrameTexture image = sprite.GetFrameTexture(i);
        // The entry is a local copy, so the whole-page case can be written in the same form. A 512
        // by 256 page gives position 0,0, no offsets, and 512 by 256 for the size, crop and
        // original size. If neither an entry nor a page is found, all fields stay 0 except
        // texture, which is -1.
        TexturePageEntry e{};
        if (image.entry != nullptr)
            e = *image.entry;
        else if (const TexturePage* page = Texture_GetSlot(image.page))
            e = {0, 0, page->width, page->height, 0, 0, page->width, page->height, page->width, page->height,
                 static_cast<int16_t>(image.page)};
        else
            e.tp = -1;
        RValue item;
        item.kind = VALUE_UNDEFINED;
        ZqObjectBase* frame = RValue_NewStruct(&item);
        // The names and values arrays run in parallel, and the loop below counts to 11. A new
        // field has to be added to both at the same position and the count raised.
        const char* const names[] = {"x", "y", "w", "h", "x_offset", "y_offset", "crop_width", "crop_height",
                                     "original_width", "original_height", "texture"};
        const int16_t values[] = {e.x, e.y, e.w, e.h, e.xOffset, e.yOffset, e.cropWidth, e.cropHeight, e.ow, e.oh, e.tp};
        for (int f = 0; f < 11; ++f)
            frame->SetMemberReal(names[f], values[f], kMemberAttributes);
        array->Push(&item);
        RValue_Destroy(&item);
    }
    info->SetMemberValue("frames", &frames, kMemberAttributes);
    RValue_Destroy(&frames);
}

// Fills a fresh array member with count structs made by fill.
template <typename Fill>
void SetStructArray(ZqObjectBase* info, const char* name, size_t count, Fill fill)
{
    // The member is created even when count is 0, so scripts then find an empty array. The kind is
    // set first so that Array_NewResult is not handed a value of unknown kind.
    RValue value;
    value.kind = VALUE_UNDEFINED;
    RefDynamicArrayOfRValue* array = Array_NewResult(value);
    for (size_t i = 0; i < count; ++i) {
        RValue item;
        item.kind = VALUE_UNDEFINED;
        // The struct is filled before it is pushed. The fill callback gets the struct and its
        // position, and leaves creating and destroying it to this loop.
        fill(RValue_NewStruct(&item), i);
        array->Push(&item);
        RValue_Destroy(&item);
    }
    info->SetMemberValue(name, &value, kMemberAttributes);
    RValue_Destroy(&value);
}

// Numbers become reals and every other element type must offer c_str(). The choice is made at
// compile time, because the c_str() branch would not compile for a number.
template <typename Element>
void SetArray(ZqObjectBase* info, const char* name, const std::vector<Element>& elements)
{
    RValue value;
    value.kind = VALUE_UNDEFINED;
    RefDynamicArrayOfRValue* array = Array_NewResult(value);
    for (const Element& e : elements) {
        RValue item{};
        if constexpr (std::is_arithmetic_v<Element>)
            RValue_FromReal(&item, double(e));
        else
            RValue_InitString(&item, e.c_str());
        array->Push(&item);
        RValue_Destroy(&item);
    }
    info->SetMemberValue(name, &value, kMemberAttributes);
    RValue_Destroy(&value);
}

// Creates the member with an undefined value instead of leaving it out, so a script can read the
// name whether or not the sprite has such data.
void SetUndefined(ZqObjectBase* info, const char* name)
{
    RValue value;
    value.v64 = 0;
    value.flags = 0;
    value.kind = VALUE_UNDEFINED;
    info->SetMemberValue(name, &value, kMemberAttributes);
}

// The atlas, names, bones and slots of a skeleton sprite; the kit reads no
// shears, transform modes or dark colours, so bones carry the neutral ones.
void AddSkeleton(ZqObjectBase* info, const CSprite& sprite)
{
    const CSkeletonSprite* skeleton = sprite.skeleton.get();
    // Both the skeleton and its data can be null. The atlas members are then left out, while the
    // name lists, bones and slots are still added as empty arrays.
    const SkelData* data = skeleton != nullptr ? skeleton->data.get() : nullptr;
    if (data != nullptr) {
        std::vector<double> textures;
        for (int32_t p = 0; p < skeleton->GetPageCount(); ++p)
            textures.push_back(skeleton->GetPageTexture(p));
        info->SetMemberReal("num_atlas", double(textures.size()), kMemberAttributes);
        SetArray(info, "atlas_textures", textures);
        info->SetMemberBool("premultiplied", skeleton->IsPremultiplied(), kMemberAttributes);
    }
    // The names are gathered into plain vectors first, so SetArray runs the same way with or
    // without data.
    std::vector<std::string> animations, skins;
    if (data != nullptr) {
        for (const SkelAnimation& a : data->animations)
            animations.push_back(a.name);
        for (const SkelSkin& k : data->skins)
            skins.push_back(k.name);
    }
    SetArray(info, "animation_names", animations);
    SetArray(info, "skin_names", skins);
    // A count of 0 also protects the callback: it dereferences data, and never runs when data is
    // null.
    const size_t bones = data != nullptr ? data->bones.size() : 0;
    SetStructArray(info, "bones", bones, [&](ZqObjectBase* bone, size_t i) {
        const SkelBoneData& b = data->bones[i];
        // The parent index is checked at both ends before use. A bone with parent -1, or with an
        // index past the list, gets an undefined parent; otherwise the parent is given by name,
        // not by number.
        if (b.parent >= 0 && static_cast<size_t>(b.parent) < data->bones.size())
            bone->SetMemberString("parent", data->bones[b.parent].name.c_str(), kMemberAttributes);
        else
            SetUndefined(bone, "parent");
        bone->SetMemberString("name", b.name.c_str(), kMemberAttributes);
        bone->SetMemberReal("index", double(i), kMemberAttributes);
        const std::pair<const char*, float> values[] = {{"length", b.length},
                                                        {"x", b.x},
                                                        {"y", b.y},
                                                        {"rotation", b.rotation},
                                                        {"scale_x", b.scaleX},
                                                        {"scale_y", b.scaleY},
                                                        {"shear_x", 0.0f},
                                                        {"shear_y", 0.0f},
                                                        {"transform_mode", 0.0f}};
        for (const auto& [name, value] : values)
            bone->SetMemberReal(name, value, kMemberAttributes);
    });
    const size_t slots = data != nullptr ? data->slots.size() : 0;
    SetStructArray(info, "slots", slots, [&](ZqObjectBase* slot, size_t i) {
        const SkelSlotData& d = data->slots[i];
        slot->SetMemberString("name", d.name.c_str(), kMemberAttributes);
        // A slot reports the index stored in its data, while a bone reports its position in the
        // list.
        slot->SetMemberReal("index", d.index, kMemberAttributes);
        // A slot whose bone index is out of range shows "(none)", as does one with an empty
        // attachment name, so both members are always strings.
        const bool hasBone = d.bone >= 0 && static_cast<size_t>(d.bone) < data->bones.size();
        slot->SetMemberString("bone", hasBone ? data->bones[d.bone].name.c_str() : "(none)", kMemberAttributes);
        slot->SetMemberString("attachment", d.attachment.empty() ? "(none)" : d.attachment.c_str(), kMemberAttributes);
        // The channel names follow the order of d.color, with element 0 as red and element 3 as
        // alpha.
        const char* const channels[] = {"red", "green", "blue", "alpha"};
        for (int c = 0; c < 4; ++c)
            slot->SetMemberReal(channels[c], d.color[c], kMemberAttributes);
        slot->SetMemberReal("blend_mode", d.blend, kMemberAttributes);
    });
}

// The messages and frame keys of the sequence that plays the frames.
void AddSequence(ZqObjectBase* info, const CSprite& sprite)
{
    const SpriteSequenceReader& reader = HookTable<SpriteSequenceReader>::Current();
    std::vector<SpriteSequenceMessage> messages;
    // Undefined means that there is no sequence or the reader returned false. A successful read
    // that finds no messages gives an empty array instead, so scripts can tell the two apart.
    if (sprite.sequence != nullptr && reader.messages(sprite.sequence, messages))
        SetStructArray(info, "messages", messages.size(), [&](ZqObjectBase* m, size_t i) {
            m->SetMemberReal("frame", messages[i].frame, kMemberAttributes);
            // A message with null text is stored as an empty string.
            m->SetMemberString("message", messages[i].message != nullptr ? messages[i].message : "", kMemberAttributes);
        });
    else
        SetUndefined(info, "messages");
    std::vector<SpriteSequenceFrame> frames;
    // Frame keys are read separately from messages, so one of the two members can be undefined
    // while the other is an array.
    if (sprite.sequence != nullptr && reader.frames(sprite.sequence, frames))
        SetStructArray(info, "frame_info", frames.size(), [&](ZqObjectBase* f, size_t i) {
            f->SetMemberReal("frame", frames[i].frame, kMemberAttributes);
            f->SetMemberReal("duration", frames[i].duration, kMemberAttributes);
            f->SetMemberReal("image_index", frames[i].imageIndex, kMemberAttributes);
        });
    else
        SetUndefined(info, "frame_info");
}

void F_SpriteGetInfo(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const CSprite* sprite = Sprite_Data(Arg_GetInt32(a, 0));
    // A missing sprite ends the call with no error and with r untouched, unlike the other two
    // queries, which report one.
    if (sprite == nullptr)
        return;
    RValue_Destroy(&r);
    // The struct belongs to r from the start, so the helpers only add members to it and never
    // release it.
    ZqObjectBase* info = RValue_NewStruct(&r);
    const CSprite& s = *sprite;
    info->SetMemberReal("width", s.width, kMemberAttributes);
    info->SetMemberReal("height", s.height, kMemberAttributes);
    info->SetMemberReal("xoffset", s.originX, kMemberAttributes);
    info->SetMemberReal("yoffset", s.originY, kMemberAttributes);
    info->SetMemberBool("transparent", s.transparent, kMemberAttributes);
    info->SetMemberBool("smooth", s.smooth, kMemberAttributes);
    info->SetMemberBool("preload", s.preload, kMemberAttributes);
    info->SetMemberReal("type", s.kind, kMemberAttributes);
    info->SetMemberReal("bbox_left", s.bboxLeft, kMemberAttributes);
    info->SetMemberReal("bbox_top", s.bboxTop, kMemberAttributes);
    info->SetMemberReal("bbox_right", s.bboxRight, kMemberAttributes);
    info->SetMemberReal("bbox_bottom", s.bboxBottom, kMemberAttributes);
    info->SetMemberString("name", Sprite_GetName(s.index), kMemberAttributes);
    info->SetMemberReal("num_subimages", s.frameCount, kMemberAttributes);
    // Starting values for the two results of SequencePlayback, reported as they are if it does not
    // change them.
    float frameSpeed = 1.0f;
    int32_t frameType = -1;
    s.SequencePlayback(frameSpeed, frameType);
    info->SetMemberReal("frame_speed", frameSpeed, kMemberAttributes);
    info->SetMemberReal("frame_type", frameType, kMemberAttributes);
    info->SetMemberBool("use_mask", s.precise, kMemberAttributes);
    info->SetMemberBool("rotated_bounds", s.rotatedRect, kMemberAttributes);
    // Generated masks take precedence over the stored count: with three generated masks and a
    // maskCount of 1, num_masks is 3.
    const double masks = s.generatedMasks.empty() ? s.maskCount : static_cast<double>(s.generatedMasks.size());
    info->SetMemberReal("num_masks", masks, kMemberAttributes);
    // Bitmap sprites get the frames member and skeleton sprites the atlas, bone and slot members.
    // Any other kind gets neither group, so scripts should check type before reading them.
    if (s.kind == SPRITE_KIND_BITMAP)
        AddFrames(info, s);
    else if (s.kind == SPRITE_KIND_SKELETON)
        AddSkeleton(info, s);
    if (s.nineSlice != nullptr)
    {
        // This value refers to the object the sprite already holds, not to one made here, which is
        // why the local is not destroyed like those in the helpers.
        RValue slice{};
        slice.pObj = s.nineSlice;
        slice.kind = VALUE_OBJECT;
        info->SetMemberValue("nineslice", &slice, kMemberAttributes);
    }
    else
        SetUndefined(info, "nineslice");
    AddSequence(info, s);
}

// As each row's number shows, the handlers read arguments 0 and 1, or only 0 for sprite_get_info,
// without checking the count passed to them.
constexpr DrawingBuiltin kSpriteQueryBuiltins[] = {
    {"sprite_get_uvs", F_SpriteGetUVs, 2},
    {"sprite_get_texture", F_SpriteGetTexture, 2},
    {"sprite_get_info", F_SpriteGetInfo, 1},
};
} // namespace

// The span refers to a constant table with static lifetime, so callers may keep it.
std::span<const DrawingBuiltin> Builtins_SpriteQueryTable()
{
    return kSpriteQueryBuiltins;
}
