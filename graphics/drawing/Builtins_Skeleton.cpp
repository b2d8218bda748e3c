/*
 * Exposes skeletal animation to scripts: tracks, skins, attachments, slots, bones, bounds and
 * drawing. Most builtins act on the calling instance, going from self through AsInstance and
 * SkeletonOf to its CSkeletonInstance, and give a fallback result when there is none. The list
 * builtins and the draw calls start from a sprite index or instance id instead, and check that the
 * sprite really is a skeleton. Results are written through Real, Bool, Text or a new array, while
 * names and slot maps are appended to a list that the script created beforehand.
 * Builtins_SkeletonTable hands out the table that ties script names to these functions.
 */
#include "graphics/drawing/Builtins_Skeleton.h"

#include "graphics/drawing/DrawingArgs.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/SkeletonSkin.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "library/builtins/Array_Build.h"
#include "base/console/Console.h"
#include "runtime/code/ArgGetters.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "base/support/MathUtil.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Args = RValue*;

// The same short readers as in the primitive builtins, called with the argument array and an
// index.
constexpr auto F = DrawArg_Real;
constexpr auto C = DrawArg_Colour;

// Self can be null or some other kind of object, so the kind is checked before the cast; without
// that check a struct would be treated as an instance.
CInstance* AsInstance(ZqObjectBase* self)
{
    return self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(self) : nullptr;
}

// Null covers three cases at once: no self, a self that is not an instance, and an instance
// without a skeleton. A non-null result therefore proves that AsInstance(self) is non-null too,
// which the animation setters rely on when they write m_imageIndex.
CSkeletonInstance* SkeletonOf(ZqObjectBase* self)
{
    CInstance* instance = AsInstance(self);
    return instance != nullptr ? instance->GetSkeletonAnimation() : nullptr;
}

// The old value is released first because r may own a string or an array, which a plain overwrite
// would leak. Bool and Text follow the same order.
void Real(RValue& r, double v)
{
    RValue_Destroy(&r);
    RValue_FromReal(&r, v);
}

void Bool(RValue& r, bool v)
{
    RValue_Destroy(&r);
    RValue_FromBool(&r, v);
}

// A copy of the text; "" stands in for no skeleton.
void Text(RValue& r, const char* text)
{
    RValue_Destroy(&r);
    RValue_InitString(&r, text != nullptr ? text : "");
}

// The temporary holds a plain number and owns nothing, so unlike in PushText there is nothing to
// destroy afterwards.
void Push(RefDynamicArrayOfRValue* array, double v)
{
    RValue value;
    RValue_FromReal(&value, v);
    array->Push(&value);
}

// The temporary string is destroyed right after the push, so this relies on Push taking its own
// hold on the text.
void PushText(RefDynamicArrayOfRValue* array, const char* text)
{
    RValue value;
    RValue_InitString(&value, text);
    array->Push(&value);
    RValue_Destroy(&value);
}

// Null, with the data structures' error, for an index that names no list.
CDS_List* ListArg(Args a, int i)
{
    return DsList_Get(Arg_GetInt32(a, i));
}

// Self and argc are named here, since these builtins work on the calling instance and some have
// optional arguments. An optional argument may be read only after argc has been tested.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* a)

// Animation and tracks.

BUILTIN(F_AnimationSet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, 0);
    // The loop flag is optional and defaults to true. Testing argc first keeps a[1] from being
    // read when the script passed only a name.
    const bool loop = argc > 1 ? Arg_GetBool(a, 1) : true;
    // When SetAnimation answers false, the image index and the frame of track 0 are both put back
    // to 0, so that the instance and its skeleton agree on the position. The builtin returns 1 in
    // either case.
    if (!s->SetAnimation(Arg_GetString(a, 0), loop, AsInstance(self)))
    {
        AsInstance(self)->m_imageIndex = 0;
        s->SetTrackFrame(0, 0);
    }
    Real(r, 1);
}

BUILTIN(F_AnimationSetExt)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    const int32_t track = Arg_GetInt32(a, 1);
    const bool loop = argc > 2 ? Arg_GetBool(a, 2) : true;
    // Only track 0 is tied to the instance's image index, so the reset is limited to it: a false
    // answer for track 2 leaves m_imageIndex and the frame of track 0 as they were.
    if (!s->SetAnimationOnTrack(Arg_GetString(a, 0), track, loop, AsInstance(self)) && track == 0)
    {
        AsInstance(self)->m_imageIndex = 0;
        s->SetTrackFrame(0, 0);
    }
    Real(r, 1);
}

// Serves two script names: skeleton_animation_get passes nothing and gets track 0,
// skeleton_animation_get_ext passes the track. Without a skeleton the answer is an empty string.
BUILTIN(F_AnimationGet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Text(r, s != nullptr ? s->GetAnimationName(argc == 1 ? Arg_GetInt32(a, 0) : 0) : "");
}

// Here 0 means the track was cleared and -1 that there is no skeleton, so a script must not treat
// 0 as failure.
BUILTIN(F_AnimationClear)
{
    if (CSkeletonInstance* s = SkeletonOf(self))
    {
        s->ClearTrack(Arg_GetInt32(a, 0));
        return Real(r, 0);
    }
    Real(r, -1);
}

// Takes two animation names and a mix value for the pair; the setting goes to this instance's
// skeleton object.
BUILTIN(F_AnimationMix)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    s->SetMix(Arg_GetString(a, 0), Arg_GetString(a, 1), Arg_GetFloat(a, 2));
    Real(r, 1);
}

// A missing skeleton gives -1, which a script can tell apart from frame 0. The position getter
// below does the same.
BUILTIN(F_AnimationGetFrame)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr ? s->GetTrackFrame(Arg_GetInt32(a, 0)) : -1);
}

BUILTIN(F_AnimationSetFrame)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    s->SetTrackFrame(Arg_GetInt32(a, 0), Arg_GetFloat(a, 1));
    Real(r, 0);
}

BUILTIN(F_AnimationGetPosition)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr ? s->GetTrackPosition(Arg_GetInt32(a, 0)) : -1);
}

// The position is read as a double, whereas the frame setter above reads a float.
BUILTIN(F_AnimationSetPosition)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    s->SetTrackPosition(Arg_GetInt32(a, 0), Arg_GetReal(a, 1));
    Real(r, 0);
}

// Without a skeleton the answer is false, so a script that waits for the end of an animation on
// such an instance would wait forever.
BUILTIN(F_AnimationIsFinished)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Bool(r, s != nullptr && s->IsFinished(Arg_GetInt32(a, 0)));
}

BUILTIN(F_AnimationIsLooping)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Bool(r, s != nullptr && s->IsLooping(Arg_GetInt32(a, 0)));
}

// The fallback is 0 rather than -1 here and in the frame count below, so a script should check for
// zero before dividing by either.
BUILTIN(F_AnimationGetDuration)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr ? s->GetAnimationDuration(Arg_GetString(a, 0)) : 0);
}

BUILTIN(F_AnimationGetFrames)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr ? s->GetAnimationFrameCount(Arg_GetString(a, 0)) : 0);
}

BUILTIN(F_AnimationGetEventFrames)
{
    CSkeletonInstance* s = SkeletonOf(self);
    std::vector<double> frames;
    const bool found = s != nullptr && s->GetEventFrames(Arg_GetString(a, 0), Arg_GetString(a, 1), frames);
    RefDynamicArrayOfRValue* array = Array_NewResult(r);
    // A failed lookup gives an array holding the single value -1, and assign also discards
    // anything collected before the failure. The script can thus read element 0 after a failure
    // without checking the length.
    if (!found)
        frames.assign(1, -1.0);
    for (double f : frames)
        Push(array, f);
}

// Skins.

BUILTIN(F_SkinSet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    // The null test must come before the kind test, which reads through the pointer. Anything
    // other than a skin object, such as one from skeleton_skin_create, is taken as a skin name
    // below.
    if (RValue_GetKind(&a[0]) == VALUE_OBJECT && a[0].pObj != nullptr &&
        a[0].pObj->m_objectKind == OBJECT_KIND_SKELETON_SKIN)
    {
        s->SetSkin(static_cast<CSkeletonSkin*>(a[0].pObj));
        return Real(r, -1);
    }
    s->SetSkinByName(Arg_GetString(a, 0));
    Real(r, 1);
}

BUILTIN(F_SkinGet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Text(r, s != nullptr ? s->GetSkinName() : "");
}

// Builds a new skin from the skins named in an array and returns it as an object, which
// skeleton_skin_set accepts in place of a name. Without a skeleton the result is undefined rather
// than a number, so it cannot be mistaken for a skin.
BUILTIN(F_SkinCreate)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
    {
        RValue_Destroy(&r);
        r.kind = VALUE_UNDEFINED;
        return;
    }
    const char* name = Arg_GetString(a, 0);
    if (RValue_GetKind(&a[1]) != VALUE_ARRAY || a[1].pArray == nullptr)
    {
        ReportError("skeleton_skin_create argument 2 incorrect type (%s) expecting an Array", RValue_KindName(&a[1]));
        return;
    }
    RefDynamicArrayOfRValue* list = a[1].pArray;
    // The names are copied and checked in full before CreateSkin runs, so an array with one
    // element that is not a string creates nothing at all.
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->Length(); ++i)
    {
        const RValue* e = list->ElementAt(i);
        if (RValue_GetKind(e) != VALUE_STRING)
        {
            ReportError("skeleton_skin_create argument 2 [array element %d] incorrect type (%s) expecting a String", i,
                        RValue_KindName(e));
            return;
        }
        names.emplace_back(RValue_GetStringText(e));
    }
    CSkeletonSkin* skin = s->CreateSkin(name, names);
    // The object result is put together by hand: the old value is released before pObj is
    // overwritten, because the release needs the old contents to know what to free.
    RValue_Destroy(&r);
    r.flags = 0;
    r.pObj = skin;
    r.kind = VALUE_OBJECT;
}

// Attachments.

BUILTIN(F_AttachmentSet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    const char* slot = Arg_GetString(a, 0);
    // Stays null when argument 1 is neither a string nor the index of an existing sprite, and
    // SetAttachment is then called with a null name.
    const char* name = nullptr;
    if (RValue_GetKind(&a[1]) == VALUE_STRING)
        name = Arg_GetString(a, 1);
    else if (const CSprite* sprite = Sprite_Data(Arg_GetInt32(a, 1)))
    {
        // A sprite given by index is used under its own name. It is registered only if the slot
        // finds no attachment of that name, so repeated calls reuse the first one; it gets frame
        // 0, the sprite's own origin, scale 1, no rotation, and white at full alpha.
        name = sprite->name;
        if (s->FindAttachment(slot, name, false) == nullptr)
            s->AddCustomAttachmentFromSprite(name, *sprite, 0, static_cast<float>(sprite->originX),
                                             static_cast<float>(sprite->originY), 1, 1, 0, 0xFFFFFF, 1, false);
    }
    s->SetAttachment(slot, name, false);
    Real(r, 1);
}

BUILTIN(F_AttachmentGet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Text(r, s != nullptr ? s->GetAttachmentName(Arg_GetString(a, 0)) : "");
}

// The create and replace builtins: (name, sprite, frame, x origin, y
// origin, xscale, yscale, rotation[, colour, alpha]).
void CreateAttachment(RValue& r, ZqObjectBase* self, Args a, bool coloured, bool replace)
{
    // Shared body of the four create and replace builtins, which differ only in the two flags. All
    // failures give -1 and leave the skeleton unchanged.
    CSkeletonInstance* s = SkeletonOf(self);
    const CSprite* sprite = Sprite_Data(Arg_GetInt32(a, 1));
    const int32_t frame = Arg_GetInt32(a, 2);
    if (s == nullptr || sprite == nullptr || frame < 0)
        return Real(r, -1);
    // Only bitmap sprites can be turned into an attachment. The mistake is written to the console
    // instead of going through ReportError, and the script gets -1.
    if (sprite->kind != SPRITE_KIND_BITMAP)
    {
        g_pMainConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                               sprite->name);
        return Real(r, -1);
    }
    // The forms without colour are registered with eight arguments, so indexes 8 and 9 may be read
    // only when coloured is set; otherwise white and full alpha are used.
    const uint32_t colour = coloured ? C(a, 8) : 0xFFFFFF;
    const float alpha = coloured ? F(a, 9) : 1.0f;
    s->AddCustomAttachmentFromSprite(Arg_GetString(a, 0), *sprite, frame, F(a, 3), F(a, 4), F(a, 5), F(a, 6),
                                     F(a, 7), colour, alpha, replace);
    Real(r, 1);
}

// The first flag tells whether colour and alpha arguments follow, the second whether an existing
// attachment of that name is to be replaced.
BUILTIN(F_AttachmentCreate)
{
    CreateAttachment(r, self, a, false, false);
}

BUILTIN(F_AttachmentCreateColour)
{
    CreateAttachment(r, self, a, true, false);
}

BUILTIN(F_AttachmentReplace)
{
    CreateAttachment(r, self, a, false, true);
}

BUILTIN(F_AttachmentReplaceColour)
{
    CreateAttachment(r, self, a, true, true);
}

BUILTIN(F_AttachmentDestroy)
{
    // The result is set to undefined before anything else, so it is the same whether the
    // attachment was removed, was not found, or there is no skeleton. Only an unknown name on an
    // existing skeleton is logged.
    RValue_Destroy(&r);
    r.kind = VALUE_UNDEFINED;
    CSkeletonInstance* s = SkeletonOf(self);
    const char* name = Arg_GetString(a, 0);
    if (s != nullptr && !s->RemoveCustomAttachment(name))
        g_pMainConsole->Output("skeleton_attachment_destroy: Attempted to destroy non-existant attachment '%s'\n",
                               name);
}

// Has three outcomes: undefined without a skeleton, otherwise true or false. The search passes no
// slot, so the script needs to know only the attachment's name.
BUILTIN(F_AttachmentExists)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
    {
        RValue_Destroy(&r);
        r.kind = VALUE_UNDEFINED;
        return;
    }
    Bool(r, s->FindAttachment(nullptr, Arg_GetString(a, 0), true) != nullptr);
}

// Slots.

BUILTIN(F_SlotColourSet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    const char* slot = Arg_GetString(a, 0);
    // Colour and alpha are stored by separate calls and have separate getters, so colour bits
    // alone do not set the slot's transparency.
    s->SetSlotColour(slot, C(a, 1));
    s->SetSlotAlpha(slot, F(a, 2));
    Real(r, 1);
}

BUILTIN(F_SlotColourGet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr ? s->GetSlotColour(Arg_GetString(a, 0)) : -1);
}

BUILTIN(F_SlotAlphaGet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr ? s->GetSlotAlpha(Arg_GetString(a, 0)) : -1);
}

// A new map {"name", "bone", "attachment"} per slot, its index appended.
void AppendSlotMaps(CDS_List& list, const SkelData& data, const SkelSkeleton* posed)
{
    // Works in two modes: with a posed skeleton it reports what each slot shows now, with null it
    // reports the attachment named in the skeleton's data. The same index i is used for both slot
    // arrays, so they must be in the same order and of the same length.
    for (size_t i = 0; i < data.slots.size(); ++i)
    {
        const SkelSlotData& slot = data.slots[i];
        // A posed slot can be empty, so its pointer is tested before the name is read. Both modes
        // then yield "" for no attachment, which the map stores as "(none)".
        const char* attachment = posed != nullptr
                                     ? (posed->slots[i].attachment ? posed->slots[i].attachment->name.c_str() : "")
                                     : slot.attachment.c_str();
        const int32_t map = DsMap_CreateWithPairs(3, "name", 0.0, slot.name.c_str(), "bone", 0.0,
                                                  data.bones[static_cast<size_t>(slot.bone)].name.c_str(),
                                                  "attachment", 0.0, *attachment ? attachment : "(none)");
        // The list receives just the map's index as a number, so nothing in the element marks it
        // as a map. With 20 slots, a call creates 20 maps, and the script has to destroy them when
        // it is done.
        RValue index;
        RValue_FromReal(&index, map);
        list.Add(&index);
    }
}

// Reports the current pose of the calling instance. If either the skeleton or the list is missing,
// the result is -1 and no maps are created.
BUILTIN(F_SlotDataInstance)
{
    CSkeletonInstance* s = SkeletonOf(self);
    CDS_List* list = ListArg(a, 0);
    if (s == nullptr || list == nullptr)
        return Real(r, -1);
    AppendSlotMaps(*list, s->data, &s->skeleton);
    Real(r, 1);
}

// The matching slots go into the script's list (argument 2), while the returned array stays empty.
// The arguments are read before Array_NewResult replaces the result.
BUILTIN(F_FindSlot)
{
    CInstance* instance = AsInstance(self);
    CSkeletonInstance* s = SkeletonOf(self);
    const float px = Arg_GetFloat(a, 0), py = Arg_GetFloat(a, 1);
    CDS_List* list = ListArg(a, 2);
    Array_NewResult(r);
    const CSprite* sprite = instance != nullptr ? Sprite_Data(instance->m_spriteIndex) : nullptr;
    if (s == nullptr || list == nullptr || sprite == nullptr)
        return;
    const float frames = s->GetAnimationFrames(sprite, 0);
    // The image index can run past the end of the animation, so it is wrapped into the length of
    // track 0: with 10 frames, 12.5 becomes 2.5. A length of zero skips the wrap, which would have
    // no range to work with.
    const float frame = frames > 0 ? Math_WrapF(instance->m_imageIndex, frames) : instance->m_imageIndex;
    sprite->skeleton->FindSlotsAt(*s, nullptr, nullptr, frame, instance->m_x, instance->m_y, instance->m_imageXScale,
                                  instance->m_imageYScale, instance->m_imageAngle, px, py, *list, instance);
}

// Bones.

template <auto Op>
void BoneMap(RValue& r, ZqObjectBase* self, Args a)
{
    // The member function is a template argument, so the four bone builtins share this null check
    // and argument reading. The script gets 1 if the call succeeded, and 0 if it failed or there
    // is no skeleton.
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr && (s->*Op)(Arg_GetString(a, 0), Arg_GetInt32(a, 1)) ? 1 : 0);
}

// Argument 0 names the bone and argument 1 is the index of a map that carries the values; the set
// forms take the same two arguments. The data and state pairs differ only in the member function
// they pass.
BUILTIN(F_BoneDataGet)
{
    BoneMap<&CSkeletonInstance::GetBoneData>(r, self, a);
}

BUILTIN(F_BoneDataSet)
{
    BoneMap<&CSkeletonInstance::SetBoneData>(r, self, a);
}

BUILTIN(F_BoneStateGet)
{
    BoneMap<&CSkeletonInstance::GetBoneState>(r, self, a);
}

BUILTIN(F_BoneStateSet)
{
    BoneMap<&CSkeletonInstance::SetBoneState>(r, self, a);
}

// Bounds.

BUILTIN(F_GetMinMax)
{
    CSkeletonInstance* s = SkeletonOf(self);
    float box[4] = {0, 0, 0, 0};
    // The box is cleared again on failure because the call may have written part of it. The script
    // thus gets four numbers in any case, all zero when there are no bounds.
    if (s == nullptr || !s->GetBoundsBox(box))
        box[0] = box[1] = box[2] = box[3] = 0;
    RefDynamicArrayOfRValue* array = Array_NewResult(r);
    for (float v : box)
        Push(array, v);
}

BUILTIN(F_GetNumBounds)
{
    CSkeletonInstance* s = SkeletonOf(self);
    Real(r, s != nullptr ? s->GetBoundsCount() : 0);
}

// The array holds the point count, the name, then two numbers per point: a triangle gives 3, its
// name and 6 coordinates, 8 elements in all. An index without a polygon gives just 0 and an empty
// name.
BUILTIN(F_GetBounds)
{
    CSkeletonInstance* s = SkeletonOf(self);
    const char* name = nullptr;
    int32_t count = 0;
    const float* points = nullptr;
    const bool found = s != nullptr && s->GetBoundsPolygon(Arg_GetInt32(a, 0), name, count, points);
    RefDynamicArrayOfRValue* array = Array_NewResult(r);
    Push(array, found ? count : 0);
    PushText(array, found ? name : "");
    // The loop tests found as well, since points and count mean nothing after a failed lookup.
    for (int32_t i = 0; found && i < 2 * count; ++i)
        Push(array, points[i]);
}

// Stores a flag on the instance's skeleton object and draws nothing itself.
BUILTIN(F_CollisionDrawSet)
{
    CSkeletonInstance* s = SkeletonOf(self);
    if (s == nullptr)
        return Real(r, -1);
    s->drawCollision = Arg_GetBool(a, 0) ? 1 : 0;
    Real(r, 1);
}

// Lists of a skeleton sprite's names.

const SkelData* SkeletonSpriteArg(Args a, const char* error)
{
    // Turns argument 0 into skeleton data, or reports the caller's message and gives null. The
    // pointer still belongs to the sprite, so it should be used at once and not stored.
    const CSprite* sprite = Sprite_Data(Arg_GetInt32(a, 0));
    if (sprite == nullptr || sprite->kind != SPRITE_KIND_SKELETON || sprite->skeleton == nullptr)
    {
        ReportError("%s", error);
        return nullptr;
    }
    return sprite->skeleton->data.get();
}

// Names is a callable that picks which names to collect from the data, so one body serves
// animations, skins, bones and slots. They are appended after whatever the list already holds, and
// the result is -1 whether or not any were added.
template <typename Names>
void NameList(RValue& r, Args a, const char* error, Names names)
{
    const SkelData* data = SkeletonSpriteArg(a, error);
    // The list is looked up only once the sprite has passed, so a wrong sprite does not raise a
    // second error about the list.
    CDS_List* list = data != nullptr ? ListArg(a, 1) : nullptr;
    if (list != nullptr)
        for (const std::string* name : names(*data))
        {
            RValue value;
            RValue_InitString(&value, name->c_str());
            list->Add(&value);
            RValue_Destroy(&value);
        }
    Real(r, -1);
}

// Works for any element type with a std::string called name. The loop must bind by reference: the
// pointers have to refer to the vector's own elements, because the address of a loop copy would
// dangle.
template <typename T>
std::vector<const std::string*> NamesOf(const std::vector<T>& items)
{
    std::vector<const std::string*> names;
    for (const T& item : items)
        names.push_back(&item.name);
    return names;
}

// The lambda selects the vector to list; the three builtins after it differ only in that choice
// and in the error text.
BUILTIN(F_AnimationList)
{
    NameList(r, a, "skeleton_animation_list: Sprite is not a Skeleton",
             [](const SkelData& d) { return NamesOf(d.animations); });
}

BUILTIN(F_SkinList)
{
    NameList(r, a, "skeleton_skin_list: Sprite is not a Skeleton", [](const SkelData& d) { return NamesOf(d.skins); });
}

BUILTIN(F_BoneList)
{
    NameList(r, a, "skeleton_skin_list: Sprite is not a Skeleton", [](const SkelData& d) { return NamesOf(d.bones); });
}

BUILTIN(F_SlotList)
{
    NameList(r, a, "skeleton_skin_list: Sprite is not a Skeleton", [](const SkelData& d) { return NamesOf(d.slots); });
}

BUILTIN(F_SlotData)
{
    const SkelData* data = SkeletonSpriteArg(a, "skeleton_slot_map: Sprite is not a Skeleton");
    CDS_List* list = data != nullptr ? ListArg(a, 1) : nullptr;
    if (list == nullptr)
        return Real(r, -1);
    // Null for the posed skeleton selects the attachments named in the sprite's data, as no
    // instance is involved. Unlike the name lists above, success gives 1 here.
    AppendSlotMaps(*list, *data, nullptr);
    Real(r, 1);
}

// Drawing.

CSkeletonSprite* DrawableSkeleton(int32_t index)
{
    // Lets through only an existing sprite of skeleton kind whose skeleton is present and valid.
    // The tests depend on their order, as each one reads through what the one before it checked;
    // the draw builtins simply draw nothing on null.
    CSprite* sprite = Sprite_Data(index);
    return sprite != nullptr && sprite->kind == SPRITE_KIND_SKELETON && sprite->skeleton != nullptr &&
                   sprite->skeleton->IsValid()
               ? sprite->skeleton.get()
               : nullptr;
}

// An empty name means none (the first animation, the default skin).
const char* Name(Args a, int i)
{
    const char* name = Arg_GetString(a, i);
    return name != nullptr && *name != '\0' ? name : nullptr;
}

BUILTIN(F_DrawSkeleton)
{
    // Set first so that the early return and the normal end both give -1; drawing has no other
    // result.
    Real(r, -1);
    const int32_t index = Arg_GetInt32(a, 0);
    CSkeletonSprite* s = DrawableSkeleton(index);
    if (s == nullptr)
        return;
    CInstance* instance = AsInstance(self);
    // The calling instance counts as owner only if it draws its own sprite. An instance with
    // sprite 5 that draws skeleton sprite 7 passes null, so its own state is not tied to a foreign
    // skeleton.
    CInstance* owner = instance != nullptr && instance->m_spriteIndex == index ? instance : nullptr;
    // The global is saved and put back around the draw, so an enclosing draw still finds its own
    // instance there afterwards. Any early return added between the two assignments must restore
    // it as well.
    CInstance* const previous = g_pCurrentDrawingInstance;
    g_pCurrentDrawingInstance = owner;
    s->DrawWithAnimation(Name(a, 1), Name(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), C(a, 9),
                         F(a, 10), owner);
    g_pCurrentDrawingInstance = previous;
}

// Takes a time where draw_skeleton takes a frame, and passes no owner, so the current drawing
// instance is left alone.
BUILTIN(F_DrawSkeletonTime)
{
    Real(r, -1);
    if (CSkeletonSprite* s = DrawableSkeleton(Arg_GetInt32(a, 0)))
        s->DrawAtTime(Name(a, 1), Name(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), C(a, 9), F(a, 10));
}

BUILTIN(F_DrawSkeletonCollision)
{
    Real(r, -1);
    const int32_t index = Arg_GetInt32(a, 0);
    (void)C(a, 8); // read, but outlines take the draw colour
    // The index is kept in a local because the sprite itself is passed along with its skeleton.
    if (CSkeletonSprite* s = DrawableSkeleton(index))
        s->DrawCollision(Name(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), Sprite_Data(index));
}

BUILTIN(F_DrawSkeletonInstance)
{
    Real(r, -1);
    const int32_t id = Arg_GetInt32(a, 0);
    // A negative id skips the lookup and ends in the same message as an id that is not found.
    CInstance* instance = id >= 0 ? Instance_FindById(id) : nullptr;
    if (instance == nullptr)
    {
        g_pMainConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* source = instance->GetSkeletonAnimation();
    if (source == nullptr)
    {
        g_pMainConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // The sprite comes from the instance found by id and not from the caller, so the skeleton
    // drawn matches the source whose state is copied. If that sprite is not a drawable skeleton,
    // nothing is drawn and nothing is logged.
    if (CSkeletonSprite* s = DrawableSkeleton(instance->m_spriteIndex))
        s->DrawInstanceCopy(*source, Name(a, 1), Name(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8),
                            C(a, 9), F(a, 10));
}

// One function may stand under several names: both colour spellings share theirs, and
// F_AnimationGet is listed with 0 and with 1 arguments and tells the two apart by argc. The loop
// flags of the two animation setters are not included in their counts, because they are optional.
constexpr DrawingBuiltin kTable[] = {
    {"skeleton_animation_set", F_AnimationSet, 1},
    {"skeleton_animation_get", F_AnimationGet, 0},
    {"skeleton_animation_mix", F_AnimationMix, 3},
    {"skeleton_animation_set_ext", F_AnimationSetExt, 2},
    {"skeleton_animation_get_ext", F_AnimationGet, 1},
    {"skeleton_animation_get_duration", F_AnimationGetDuration, 1},
    {"skeleton_animation_get_frames", F_AnimationGetFrames, 1},
    {"skeleton_animation_clear", F_AnimationClear, 1},
    {"skeleton_skin_set", F_SkinSet, 2},
    {"skeleton_skin_get", F_SkinGet, 2},
    {"skeleton_skin_create", F_SkinCreate, 2},
    {"skeleton_attachment_set", F_AttachmentSet, 2},
    {"skeleton_attachment_get", F_AttachmentGet, 2},
    {"skeleton_attachment_create", F_AttachmentCreate, 8},
    {"skeleton_attachment_create_colour", F_AttachmentCreateColour, 10},
    {"skeleton_attachment_create_color", F_AttachmentCreateColour, 10},
    {"skeleton_attachment_replace", F_AttachmentReplace, 8},
    {"skeleton_attachment_replace_colour", F_AttachmentReplaceColour, 10},
    {"skeleton_attachment_replace_color", F_AttachmentReplaceColour, 10},
    {"skeleton_attachment_destroy", F_AttachmentDestroy, 1},
    {"skeleton_attachment_exists", F_AttachmentExists, 1},
    {"skeleton_collision_draw_set", F_CollisionDrawSet, 1},
    {"skeleton_bone_data_get", F_BoneDataGet, 2},
    {"skeleton_bone_data_set", F_BoneDataSet, 2},
    {"skeleton_bone_state_get", F_BoneStateGet, 2},
    {"skeleton_bone_state_set", F_BoneStateSet, 2},
    {"draw_skeleton", F_DrawSkeleton, 11},
    {"draw_skeleton_time", F_DrawSkeletonTime, 11},
    {"draw_skeleton_instance", F_DrawSkeletonInstance, 4},
    {"draw_skeleton_collision", F_DrawSkeletonCollision, 9},
    {"skeleton_animation_list", F_AnimationList, 2},
    {"skeleton_skin_list", F_SkinList, 2},
    {"skeleton_bone_list", F_BoneList, 2},
    {"skeleton_slot_list", F_SlotList, 2},
    {"skeleton_slot_data", F_SlotData, 2},
    {"skeleton_slot_data_instance", F_SlotDataInstance, 1},
    {"skeleton_slot_colour_set", F_SlotColourSet, 3},
    {"skeleton_slot_color_set", F_SlotColourSet, 3},
    {"skeleton_slot_colour_get", F_SlotColourGet, 1},
    {"skeleton_slot_color_get", F_SlotColourGet, 1},
    {"skeleton_slot_alpha_get", F_SlotAlphaGet, 1},
    {"skeleton_animation_get_frame", F_AnimationGetFrame, 1},
    {"skeleton_animation_set_frame", F_AnimationSetFrame, 2},
    {"skeleton_animation_is_looping", F_AnimationIsLooping, 1},
    {"skeleton_animation_is_finished", F_AnimationIsFinished, 1},
    {"skeleton_animation_get_position", F_AnimationGetPosition, 1},
    {"skeleton_animation_set_position", F_AnimationSetPosition, 2},
    {"skeleton_animation_get_event_frames", F_AnimationGetEventFrames, 2},
    {"skeleton_get_minmax", F_GetMinMax, 0},
    {"skeleton_get_num_bounds", F_GetNumBounds, 0},
    {"skeleton_get_bounds", F_GetBounds, 1},
    {"skeleton_find_slot", F_FindSlot, 3},
};
} // namespace

// Gives a view of the static table above, valid for the whole run, so the caller can keep it
// without copying.
std::span<const DrawingBuiltin> Builtins_SkeletonTable()
{
    return kTable;
}
