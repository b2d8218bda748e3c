/*
 * Defines the script properties of sequence tracks: a common set, plus mask and subject for
 * clip-mask tracks and interpolation for parameter tracks. Visibility and enabling are not fields
 * but the absence of a tag, which the setters add or delete. The keyframes property works on the
 * store at the end of the track's link chain, while a keyframe store gets a keyframes member of
 * its own that works on that store directly.
 */
#include "animation/sequences/Track_ScriptView.h"

#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/SequenceProperty.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/Sequence_ScriptView.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/PropertyObject.h"


namespace
{
constexpr const char* kTrackCorrupted = "Track data is corrupted";

#define PROPERTY SEQ_PROPERTY

CSequenceBaseTrack* Track(ZqObjectBase* self)
{
    return static_cast<CSequenceBaseTrack*>(self);
}

SEQ_READ_PROPERTY(GetType, Track(self)->type)
SEQ_READ_PROPERTY(GetSubType, Track(self)->builtinName)
SEQ_READ_PROPERTY(GetLinked, Track(self)->GetLinkedTrack() != nullptr ? 1 : 0)
SEQ_READ_PROPERTY(GetVisible, Track(self)->IsVisible() ? 1 : 0)
SEQ_READ_PROPERTY(GetEnabled, Track(self)->IsEnabled() ? 1 : 0)

PROPERTY(GetName)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutText(result, Track(self)->name);
}

PROPERTY(SetName)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    CSequenceBaseTrack* track = Track(self);
    SeqProp_TakeText(&track->name, &args[0]);
    // Runs after the name has been replaced, so that it works from the new name; the subType
    // property reads builtinName.
    CSequenceParameterTrack::SetBuiltinNameFromName(track);
}

PROPERTY(GetTraits)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutInt32(result, Track(self)->traits);
}

PROPERTY(SetTraits)
{
    (void)result;
    if (!SeqProp_RefuseIndex(argc, args, 1))
        Track(self)->traits = RValue_ToInt32(&args[0]);
}

PROPERTY(GetSubTracks)
{
    SequenceTrack_OutList(result, argc, args, Track(self)->subTracks);
}

// Taken from the last entry to the first, each as the new first child: the
// list then runs in array order.
PROPERTY(SetSubTracks)
{
    (void)result;
    // The list is checked before anything is cleared, so a refused value leaves the present
    // children in place.
    RefDynamicArrayOfRValue* array = SequenceTrack_CheckedList(argc, args);
    if (array == nullptr)
        return;
    CSequenceBaseTrack* track = Track(self);
    // Head and tail are reset together, since AddSubTrack links into the list they describe. An
    // empty array starts the loop at -1, so it never runs and the track ends up without children.
    track->subTracks = nullptr;
    track->lastSubTrack = nullptr;
    for (int32_t i = array->Length() - 1; i >= 0; --i)
    {
        auto* child = static_cast<CSequenceBaseTrack*>(array->ElementAt(i)->pObj);
        child->parent = track;
        track->AddSubTrack(child);
    }
}

// Tags come and go with the flag; an unchanged state changes nothing.
void SetTagged(CSequenceBaseTrack* track, int32_t kind, bool tagged)
{
    // Past this test the tag's presence is known to differ from the wish: the removal below can
    // rely on finding the tag, and the addition cannot create a second one.
    if (track->HasTag(kind) == tagged)
        return;
    if (!tagged)
    {
        // The tag is reached through its map entry, so it must be deleted before the entry is
        // removed.
        delete *track->tags->FindValue(kind);
        track->tags->Delete(kind);
        return;
    }
    // Every kind but TRACK_TAG_INVISIBLE produces a TagDisable, so callers may pass only the two
    // kinds used below. The cast gives the two branches a common pointer type.
    track->AddTag(kind == TRACK_TAG_INVISIBLE ? static_cast<TrackTag*>(new TagInvisible()) : new TagDisable());
}

PROPERTY(SetVisible)
{
    (void)result;
    if (!SeqProp_RefuseIndex(argc, args, 1))
        SetTagged(Track(self), TRACK_TAG_INVISIBLE, !RValue_ToBool(&args[0]));
}

PROPERTY(SetEnabled)
{
    (void)result;
    if (!SeqProp_RefuseIndex(argc, args, 1))
        SetTagged(Track(self), TRACK_TAG_DISABLE, !RValue_ToBool(&args[0]));
}

PROPERTY(GetLinkedTrack)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutObject(result, Track(self)->GetLinkedTrack());
}

// The store in use: that at the end of the link chain, else the track's own.
PROPERTY(GetKeyframes)
{
    KeyframeStore_OutKeyframes(result, argc, args, Track(self)->GetLinkedKeyframeStore());
}

PROPERTY(SetKeyframes)
{
    (void)result;
    // Writing through a linked track therefore changes the store of the track it links to, and
    // with it the keyframes of other tracks linked there.
    KeyframeStore_SetKeyframes(argc, args, Track(self)->GetLinkedKeyframeStore(), kTrackCorrupted);
}

// A part of a clip-mask track: only a track of the part's type is taken.
void SetClipPart(const RValue* value, CSequenceClipMaskTrack* owner, CSequenceBaseTrack** field, int32_t type,
                 const char* error)
{
    // The kind is tested first because the type can be read only once the value is known to be a
    // track. On failure the field keeps its former track.
    if (!SeqProp_IsObjectOfKind(value, OBJECT_KIND_SEQUENCE_TRACK) ||
        static_cast<CSequenceBaseTrack*>(value->pObj)->type != type)
    {
        ReportError("%s", error);
        return;
    }
    *field = static_cast<CSequenceBaseTrack*>(value->pObj);
    // The owner now refers to the track, and the collector has to be told after the store.
    GC_WriteBarrier(owner, *field);
}

PROPERTY(GetMask)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutObject(result, static_cast<CSequenceClipMaskTrack*>(self)->mask);
}

PROPERTY(SetMask)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    // The cast holds because mask and subject are listed only in the clip-mask table; adding them
    // to the common set would break it.
    auto* clip = static_cast<CSequenceClipMaskTrack*>(self);
    SetClipPart(&args[0], clip, &clip->mask, SEQUENCE_TRACK_CLIPMASK_MASK,
                "Attempting to set mask track to an invalid value");
}

PROPERTY(GetSubject)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutObject(result, static_cast<CSequenceClipMaskTrack*>(self)->subject);
}

PROPERTY(SetSubject)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    auto* clip = static_cast<CSequenceClipMaskTrack*>(self);
    SetClipPart(&args[0], clip, &clip->subject, SEQUENCE_TRACK_CLIPMASK_SUBJECT,
                "Attempting to set subject track to an invalid value");
}

SEQ_READ_PROPERTY(GetInterpolation, static_cast<CSequenceParameterTrack*>(self)->interpolation)

PROPERTY(SetInterpolation)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    // Only 0 and 1 are accepted. The test uses the converted integer, while the message prints the
    // number as the script gave it.
    const int32_t value = RValue_ToInt32(&args[0]);
    if (value < 0 || value > 1)
    {
        g_pMainConsole->Output("Trying to set interpolation property of track to out-of-bounds value %f\n",
                               RValue_ToReal(&args[0]));
        return;
    }
    static_cast<CSequenceParameterTrack*>(self)->interpolation = value;
}

PROPERTY(GetStoreKeyframes)
{
    // Here self is the store itself, not a track, so no link chain is followed.
    KeyframeStore_OutKeyframes(result, argc, args, static_cast<IKeyframeStore*>(self));
}

PROPERTY(SetStoreKeyframes)
{
    (void)result;
    KeyframeStore_SetKeyframes(argc, args, static_cast<IKeyframeStore*>(self), kTrackCorrupted);
}

// A macro lets three arrays begin with the same entries. It ends without a comma, so a table that
// adds entries supplies its own.
#define TRACK_PROPERTIES                                                                                           \
    {"type", GetType, nullptr}, {"name", GetName, SetName}, {"subType", GetSubType, nullptr},                      \
        {"traits", GetTraits, SetTraits}, {"tracks", GetSubTracks, SetSubTracks},                                  \
        {"visible", GetVisible, SetVisible}, {"enabled", GetEnabled, SetEnabled}, {"linked", GetLinked, nullptr},  \
        {"linkedTrack", GetLinkedTrack, nullptr}, {"keyframes", GetKeyframes, SetKeyframes}

const BuiltinStructAccessor kTrackProperties[] = {TRACK_PROPERTIES};
const BuiltinStructAccessor kClipMaskProperties[] = {TRACK_PROPERTIES, {"mask", GetMask, SetMask},
                                                     {"subject", GetSubject, SetSubject}};
const BuiltinStructAccessor kParameterProperties[] = {TRACK_PROPERTIES,
                                                      {"interpolation", GetInterpolation, SetInterpolation}};
} // namespace

std::span<const BuiltinStructAccessor> SequenceTrack_Properties()
{
    return kTrackProperties;
}

std::span<const BuiltinStructAccessor> SequenceClipMaskTrack_Properties()
{
    return kClipMaskProperties;
}

std::span<const BuiltinStructAccessor> SequenceParameterTrack_Properties()
{
    return kParameterProperties;
}

void KeyframeStore_InstallKeyframesMember(IKeyframeStore* store)
{
    // The member is a property object bound to the store, so reading or assigning keyframes on it
    // runs the two store accessors.
    store->SetMemberObject("keyframes", Property_Create(store, GetStoreKeyframes, SetStoreKeyframes), 0);
}
