/*
 * Turns script arguments into sequence and track objects and answers with plain numbers, strings,
 * arrays or map ids. Most functions put a default in the result and check the argument count,
 * resolve their first argument through Resource_FindSequenceArg or Resource_FindTrackArg, and only
 * then overwrite the result. Leaving early at one of these steps therefore hands the default,
 * usually -1, to the script. List answers share OutReals, and keyframe answers go through
 * KeyframeMap. Sequences live in SequenceManager, so nothing here keeps state between calls.
 */
#include "animation/sequences/Builtins_SequenceAssets.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceProperty.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackPath.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <vector>

namespace
{
// The result starts as -1; another argument count than expected is an error.
bool CheckCount(RValue& result, int argc, int expected, const char* error, double initial = -1.0)
{
    // The default goes in before the count is checked, so a caller that returns on false leaves it
    // as the answer. With two arguments, sequence_track_get_numkeyframes passes an initial of 0,
    // reports the error and gives 0, not -1.
    RValue_FromReal(&result, initial);
    if (argc == expected)
        return true;
    ReportError("%s", error);
    return false;
}

void OutReals(RValue& result, const std::vector<int32_t>& values)
{
    // The array becomes the result before the loop runs, so an empty list gives an array without
    // elements instead of the default.
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    for (int32_t v : values)
    {
        RValue element;
        RValue_FromInt(&element, v);
        array->Push(&element);
    }
}

void OutTrackIds(RValue& result, const CSequenceBaseTrack* first)
{
    // Follows next along one level of the list: subtracks are not entered, and a null first track
    // gives an empty array.
    std::vector<int32_t> ids;
    for (const CSequenceBaseTrack* track = first; track != nullptr; track = track->next)
        ids.push_back(track->id);
    OutReals(result, ids);
}

void OutText(RValue& result, const char* text)
{
    RValue_InitString(&result, text != nullptr ? text : "");
}

// The curve index a real key's map shows: its embedded curve's among the
// track's owned curves, else the table curve's; -1 when there is none.
double KeyCurveIndex(const CSequenceBaseTrack* track, const CRealTrackKey* key)
{
    if (key->curve == -1)
        return -1.0;
    if (key->curveEmbedded != 0)
    {
        // An embedded curve is searched for among the track's own curves, past null slots, with no
        // fallback to the table: if the track owns curves 4 and 7, a key naming 7 gives 7 and a
        // key naming 5 gives -1.
        for (int32_t i = 0; i < track->ownedCurveCount; ++i)
            if (track->ownedCurves[i] != nullptr && track->ownedCurves[i]->index == key->curve)
                return track->ownedCurves[i]->index;
        return -1.0;
    }
    const CAnimCurve* curve = AnimCurveManager::GetCurve(key->curve);
    return curve != nullptr ? curve->index : -1.0;
}

// The map of one keyframe: the common keys, then those of the track type;
// -1 for the types whose keys are not described.
int32_t KeyframeMap(const CSequenceBaseTrack* track, const KeyframeBase* frame)
{
    // One key describes the whole keyframe. A keyframe without any gives -1 and makes no map.
    const CTrackKeyBase* data = frame->FirstKey();
    if (data == nullptr)
        return -1;
    const double start = frame->frame;
    const double length = frame->length;
    const double stretch = frame->stretch ? 1.0 : 0.0;
    const double disabled = frame->disabled ? 1.0 : 0.0;
    const char* none = nullptr;
// Each pair takes three arguments: key, number, text. A number is followed by none, and a text is
// preceded by 0.0. The count covers the pairs of the track type alone and must match the triples
// that follow it; the four common pairs are added here, so the text type passes 5 and gets 9
// pairs.
#define KEYFRAME_MAP(count, ...)                                                                                   \
    DsMap_CreateWithPairs(4 + (count), "key", start, none, "length", length, none, "stretch", stretch, none,      \
                          "disabled", disabled, none, __VA_ARGS__)
    // The track's type alone decides which class data is cast to, so a track must hold keys of the
    // class that matches its type.
    switch (track->type)
    {
    case SEQUENCE_TRACK_GRAPHIC:
        return KEYFRAME_MAP(1, "sprite_index", double(static_cast<const CGraphicTrackKey*>(data)->spriteIndex), none);
    case SEQUENCE_TRACK_AUDIO: {
        const auto* key = static_cast<const CAudioTrackKey*>(data);
        return KEYFRAME_MAP(3, "sound_index", double(key->soundIndex), none, "emitter_index",
                            double(key->emitterIndex), none, "mode", double(key->playbackMode), none);
    }
    case SEQUENCE_TRACK_REAL: {
        const auto* key = static_cast<const CRealTrackKey*>(data);
        return KEYFRAME_MAP(2, "value", double(key->value), none, "curve_index", KeyCurveIndex(track, key), none);
    }
    case SEQUENCE_TRACK_COLOUR:
        return KEYFRAME_MAP(1, "value", double(static_cast<const CColorTrackKey*>(data)->colour), none);
    case SEQUENCE_TRACK_BOOL:
        return KEYFRAME_MAP(1, "value", static_cast<const CBoolTrackKey*>(data)->value ? 1.0 : 0.0, none);
    case SEQUENCE_TRACK_STRING: {
        // A null text is replaced by an empty one, because null in the text place is what the
        // numeric pairs pass.
        const char* text = static_cast<const CStringTrackKey*>(data)->value;
        return KEYFRAME_MAP(1, "value", 0.0, text != nullptr ? text : "");
    }
    case SEQUENCE_TRACK_SEQUENCE:
        return KEYFRAME_MAP(1, "sequence_index", double(static_cast<const CSequenceTrackKey*>(data)->sequence), none);
    case SEQUENCE_TRACK_INSTANCE:
        return KEYFRAME_MAP(1, "object_index", double(static_cast<const CInstanceTrackKey*>(data)->objectIndex), none);
    case SEQUENCE_TRACK_TEXT: {
        const auto* key = static_cast<const CTextTrackKey*>(data);
        // Both alignments share one integer, horizontal in the low byte and vertical in the next.
        // For 0x0102, alignmentV is (0x0102 >> 8) & 0xFF = 1 and alignmentH is 0x0102 & 0xFF = 2.
        return KEYFRAME_MAP(5, "text", 0.0, key->text != nullptr ? key->text : "", "wrap", key->wrap ? 1.0 : 0.0,
                            none, "alignmentV", double((key->alignment >> 8) & 0xFF), none, "alignmentH",
                            double(key->alignment & 0xFF), none, "font_index", double(key->fontIndex), none);
    }
    case SEQUENCE_TRACK_PARTICLE:
        return KEYFRAME_MAP(1, "particle_index",
                            double(static_cast<const CParticleTrackKey*>(data)->particleSystemIndex), none);
    default:
        return -1;
    }
#undef KEYFRAME_MAP
}
} // namespace

CSequence* Resource_FindSequenceArg(const RValue* args, int i)
{
    // The kind of the value selects one lookup, and a failed lookup does not try the next: an
    // object of another kind gives null instead of being read as a number. The kind check must
    // come before the cast, since pObj may point to some other object.
    const uint32_t kind = RValue_GetKind(&args[i]);
    if (kind == VALUE_OBJECT)
        return SeqProp_IsObjectOfKind(&args[i], OBJECT_KIND_SEQUENCE) ? static_cast<CSequence*>(args[i].pObj) : nullptr;
    if (kind == VALUE_STRING)
        return SequenceManager::FindSequenceByName(Arg_GetString(args, i));
    return SequenceManager::GetSequence(Arg_GetInt32(args, i));
}

CSequenceBaseTrack* Resource_FindTrackArg(const RValue* args, int i)
{
    // Unlike sequences, tracks are not looked up by name: a string goes to the integer conversion
    // below, as a number does.
    if (RValue_GetKind(&args[i]) == VALUE_OBJECT)
        return SeqProp_IsObjectOfKind(&args[i], OBJECT_KIND_SEQUENCE_TRACK) ? static_cast<CSequenceBaseTrack*>(args[i].pObj)
                                                                    : nullptr;
    return SequenceTrack_FindById(Arg_GetInt32(args, i));
}

SEQUENCE_BUILTIN(F_SequenceCreate)
{
    RValue_FromReal(&result, -1.0);
    CSequence* sequence = SequenceManager::CreateSequence();
    if (sequence == nullptr)
    {
        ReportError("sequence_create() - could not create new sequence");
        return;
    }
    SeqProp_OutObject(result, sequence);
}

SEQUENCE_BUILTIN(F_SequenceDestroy)
{
    if (!CheckCount(result, argc, 1, "sequence_destroy() - requires a sequence ID or object"))
        return;
    // The result is not written again after this point, so it stays -1 even when the sequence is
    // destroyed.
    CSequence* sequence = Resource_FindSequenceArg(args, 0);
    if (sequence == nullptr)
    {
        ReportError("sequence_destroy() - specified sequence not valid");
        return;
    }
    if (sequence->fromGameData)
    {
        ReportError("sequence_destroy() - can't delete a sequence created in the IDE");
        return;
    }
    SequenceManager::DestroySequence(sequence);
}

// Names are not looked up: only objects and table slots count.
SEQUENCE_BUILTIN(F_SequenceExists)
{
    if (!CheckCount(result, argc, 1, "sequence_exists() - requires a sequence ID or struct"))
        return;
    bool exists;
    // For an object the right kind is not enough: the manager must also hold it, so a reference to
    // a sequence outside the manager gives 0. The kind test comes first and short-circuits, which
    // keeps the cast away from other objects.
    if (RValue_GetKind(&args[0]) == VALUE_OBJECT)
        exists = SeqProp_IsObjectOfKind(&args[0], OBJECT_KIND_SEQUENCE) &&
                 SequenceManager::ContainsSequence(static_cast<CSequence*>(args[0].pObj));
    else
        exists = SequenceManager::GetSequence(Arg_GetInt32(args, 0)) != nullptr;
    RValue_FromReal(&result, exists ? 1.0 : 0.0);
}

SEQUENCE_BUILTIN(F_SequenceGet)
{
    if (!CheckCount(result, argc, 1, "sequence_get() - requires a sequence ID"))
        return;
    CSequence* sequence = Resource_FindSequenceArg(args, 0);
    if (sequence == nullptr)
    {
        ReportError("sequence_get() - specified sequence not valid");
        return;
    }
    SeqProp_OutObject(result, sequence);
}

// A getter of one sequence field: the result stays -1 when nothing resolves.
#define SEQUENCE_GETTER(function, builtin, ...)                                                                    \
    SEQUENCE_BUILTIN(function)                                                                                     \
    {                                                                                                              \
        if (!CheckCount(result, argc, 1, builtin "() - wrong number of arguments"))                                \
            return;                                                                                                \
        if (CSequence* sequence = Resource_FindSequenceArg(args, 0))                                               \
            __VA_ARGS__;                                                                                           \
    }

// In these getters an unresolved sequence is silent, unlike in sequence_get; a wrong argument
// count is still reported. The ids from sequence_get_tracks are accepted by the track getters, so
// a script can walk down the tree with sequence_track_get_tracks.
SEQUENCE_GETTER(F_SequenceGetName, "sequence_get_name", OutText(result, sequence->name))
SEQUENCE_GETTER(F_SequenceGetLength, "sequence_get_length", RValue_FromReal(&result, sequence->length))
SEQUENCE_GETTER(F_SequenceGetFps, "sequence_get_fps", RValue_FromReal(&result, sequence->playbackSpeed))
SEQUENCE_GETTER(F_SequenceGetLoopmode, "sequence_get_loopmode", RValue_FromInt(&result, sequence->loopmode))
SEQUENCE_GETTER(F_SequenceGetTracks, "sequence_get_tracks", OutTrackIds(result, sequence->tracks))

SEQUENCE_BUILTIN(F_SequenceGetObjects)
{
    if (!CheckCount(result, argc, 1, "sequence_get_objects() - wrong number of arguments"))
        return;
    if (CSequence* sequence = Resource_FindSequenceArg(args, 0))
    {
        std::vector<int32_t> objects;
        // When nothing is collected the script gets an empty array, which it can tell from the -1
        // of an unresolved sequence.
        SequenceManager::CollectInstanceObjects(sequence->tracks, objects);
        OutReals(result, objects);
    }
}

// A setter of one sequence field from the second argument; result -1.
#define SEQUENCE_SETTER(function, builtin, ...)                                                                    \
    SEQUENCE_BUILTIN(function)                                                                                     \
    {                                                                                                              \
        if (!CheckCount(result, argc, 2, builtin "() - wrong number of arguments"))                                \
            return;                                                                                                \
        if (CSequence* sequence = Resource_FindSequenceArg(args, 0))                                               \
            __VA_ARGS__;                                                                                           \
    }

// Length is read as an integer and negatives become 0: -5 stores 0, 120 stores 120.0. The speed is
// kept only if it is above 0, so a NaN also stores 0. The new name is duplicated before the old
// one is freed, in case the argument points at the old text; the sequence owns the copy and frees
// it in its destructor.
SEQUENCE_SETTER(F_SequenceLength, "sequence_length", {
    const int32_t length = Arg_GetInt32(args, 1);
    sequence->length = static_cast<float>(length > 0 ? length : 0);
})
SEQUENCE_SETTER(F_SequenceFps, "sequence_fps", {
    const float speed = Arg_GetFloat(args, 1);
    sequence->playbackSpeed = speed > 0.0f ? speed : 0.0f;
})
SEQUENCE_SETTER(F_SequenceLoopmode, "sequence_loopmode", sequence->loopmode = Arg_GetInt32(args, 1))
SEQUENCE_SETTER(F_SequenceName, "sequence_name", {
    char* name = VM_StrDup(Arg_GetString(args, 1));
    MemoryManager::Free(sequence->name);
    sequence->name = name;
})

// A getter of one track field.
#define TRACK_GETTER(function, builtin, initial, ...)                                                              \
    SEQUENCE_BUILTIN(function)                                                                                     \
    {                                                                                                              \
        if (!CheckCount(result, argc, 1, builtin "() - wrong number of arguments", initial))                       \
            return;                                                                                                \
        if (CSequenceBaseTrack* track = Resource_FindTrackArg(args, 0))                                            \
            __VA_ARGS__;                                                                                           \
    }

TRACK_GETTER(F_SequenceTrackGetName, "sequence_track_get_name", -1.0, OutText(result, track->name))
TRACK_GETTER(F_SequenceTrackGetType, "sequence_track_get_type", -1.0, RValue_FromInt(&result, track->type))
TRACK_GETTER(F_SequenceTrackGetNumkeyframes, "sequence_track_get_numkeyframes", 0.0,
             RValue_FromInt(&result, track->GetLinkedKeyframeCount()))
TRACK_GETTER(F_SequenceTrackGetTracks, "sequence_track_get_tracks", 0.0, OutTrackIds(result, track->subTracks))
TRACK_GETTER(F_SequenceTrackGetAnimcurves, "sequence_track_get_animcurves", -1.0, {
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < track->ownedCurveCount; ++i)
        indices.push_back(track->ownedCurves[i] != nullptr ? track->ownedCurves[i]->index : -1);
    OutReals(result, indices);
})

SEQUENCE_BUILTIN(F_SequenceTrackGetKeyframe)
{
    if (!CheckCount(result, argc, 2, "sequence_track_get_keyframe() - wrong number of arguments"))
        return;
    const int32_t index = Arg_GetInt32(args, 1);
    if (index < 0)
        return;
    CSequenceBaseTrack* track = Resource_FindTrackArg(args, 0);
    // The bound comes from the same linked keyframes that At reads below: with 3 of them, indices
    // 0 to 2 pass. The null test must come first, as the count is asked of the track.
    if (track == nullptr || index >= track->GetLinkedKeyframeCount())
        return;
    const KeyframeBase* frame = track->GetLinkedKeyframeStore()->At(index);
    // A described keyframe gets a new map on each call. Its id passes to the script, and nothing
    // here keeps or frees it.
    RValue_FromInt(&result, KeyframeMap(track, frame));
}

SEQUENCE_BUILTIN(F_SequenceInstanceOverrideObject)
{
    if (!CheckCount(result, argc, 3, "sequence_instance_override_object() - wrong number of arguments"))
        return;
    if (!SeqProp_IsObjectOfKind(&args[0], OBJECT_KIND_SEQUENCE_INSTANCE))
    {
        ReportError("sequence_instance_override_object() - specified sequence instance is not valid");
        return;
    }
    auto* instance = static_cast<CSequenceInstance*>(args[0].pObj);
    // The instance holds its sequence as a table index, not a pointer, so it is looked up now; if
    // the slot is empty the call ends silently with -1.
    CSequence* sequence = SequenceManager::GetSequence(instance->sequence);
    if (sequence == nullptr)
        return;
    const int32_t object = Arg_GetInt32(args, 1);
    const int32_t replacement = Arg_GetInt32(args, 2);
    // The sequence is on the track path just while its tracks are bound. The early returns all
    // come before the push; a return added between push and pop would leave a stale entry on the
    // path.
    SequenceTrackPath_Push(sequence);
    instance->BindInstances(sequence->tracks, object, replacement, -1);
    SequenceTrackPath_Pop();
}
