/*
 * Builds a tree of track objects from serialized records, reading strictly in stored order: type
 * name, header fields, three counts, tags, resources, child tracks by recursion, and keyframes
 * last. The cursor is the shared state. It holds the position, the failure flag that loops test,
 * and the record name used in messages. Once it has failed, each level returns null, so the caller
 * receives either a complete tree or nothing.
 */
#include "animation/sequences/TrackRecords.h"

#include "animation/AssetRecordCursor.h"
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/AnimCurve_Load.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/ParameterTrack.h"
#include "base/memory/CAllocation.h"
#include "runtime/gc/GC_WriteBarrier.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace
{
// Eight four-byte fields: type name, name, subtype, traits, creation flag and three counts, 8 * 4
// = 32. It must follow the reads in ReadTrack.
constexpr uint32_t kTrackRecordSize = 32; // before its lists
// Frame, length, stretch, disabled and channel count, 5 * 4 = 20.
constexpr uint32_t kKeyframeHeaderSize = 20;
// The tag kind alone; a link tag carries a further track id, so this is the smallest size of an
// entry.
constexpr uint32_t kTagRecordSize = 4;
constexpr uint32_t kResourceRecordSize = 4;
constexpr uint32_t kTypeNamePrefix = 2;
// Deeper nesting is refused rather than read by deeper recursion.
constexpr int kMaxTrackDepth = 64;

// Keys of each track type: the channel record after its channel number.
void ReadKey(AssetRecordCursor& c, CGraphicTrackKey* key) { key->spriteIndex = c.S32("sprite index"); }
void ReadKey(AssetRecordCursor& c, CInstanceTrackKey* key) { key->objectIndex = c.S32("object index"); }
void ReadKey(AssetRecordCursor& c, CParticleTrackKey* key) { key->particleSystemIndex = c.S32("particle system"); }
void ReadKey(AssetRecordCursor& c, CSequenceTrackKey* key) { key->sequence = c.S32("sequence index"); }
void ReadKey(AssetRecordCursor& c, CSpriteFramesTrackKey* key) { key->imageIndex = c.S32("image index"); }
// Only the low byte decides: 0x01 is true, while 0x100 is false.
void ReadKey(AssetRecordCursor& c, CBoolTrackKey* key) { key->value = (c.U32("bool value") & 0xFFu) != 0; }
// The key gets its own copy of the text and does not point into the record.
void ReadKey(AssetRecordCursor& c, CStringTrackKey* key) { key->value = MemoryManager_StrDup(c.String("string value")); }

void ReadKey(AssetRecordCursor& c, CAudioTrackKey* key)
{
    key->soundIndex = c.S32("sound index");
    key->emitterIndex = c.S32("emitter index");
    key->playbackMode = c.S32("playback mode");
}

void ReadKey(AssetRecordCursor& c, CTextTrackKey* key)
{
    key->text = MemoryManager_StrDup(c.String("text"));
    // Wrapping is on only for exactly 1; other non-zero values leave it off.
    key->wrap = c.S32("text wrap") == 1;
    key->alignment = c.S32("text alignment");
    key->fontIndex = c.S32("font index");
}

// The curve fields of real and colour keys, and the embedded curve record
// that follows them when there is one.
void ReadCurveFields(AssetRecordCursor& c, CCurveKey* key)
{
    // Both fields are present whether or not a curve is embedded, so both are read before the flag
    // is tested. Leaving early without reading the index would shift everything after it.
    key->curveEmbedded = c.S32("embedded curve flag");
    key->curve = c.S32("curve index");
    if (key->curveEmbedded == 0 || !c.Ok())
        return;
    if (CAnimCurve* curve = AnimCurve_ReadRecord(c, false))
        key->SetEmbeddedCurve(curve);
}

void ReadKey(AssetRecordCursor& c, CRealTrackKey* key)
{
    key->value = c.F32("real value");
    ReadCurveFields(c, key);
}

void ReadKey(AssetRecordCursor& c, CColorTrackKey* key)
{
    key->colour = c.U32("colour");
    ReadCurveFields(c, key);
}

// Record size of one channel, including its number: 4 + 4 = 8 for a key with a single value. The
// specialisations follow their ReadKey: audio has three values, 4 + 12 = 16, text has four, 4 + 16
// = 20, and real and colour add the curve flag and index to the value, 16. An embedded curve comes
// on top. Change a size together with its reader.
template <typename Key>
constexpr uint32_t kChannelRecordSize = 8;
template <>
constexpr uint32_t kChannelRecordSize<CAudioTrackKey> = 16;
template <>
constexpr uint32_t kChannelRecordSize<CTextTrackKey> = 20;
template <>
constexpr uint32_t kChannelRecordSize<CRealTrackKey> = 16;
template <>
constexpr uint32_t kChannelRecordSize<CColorTrackKey> = 16;

// Real keys that name curves of the curve table keep them reachable from
// the store.
void BarrierToTableCurves(IKeyframeStore* store, ChannelMap* map)
{
    // The cast to CRealTrackKey holds because ReadKeyframes calls this only when its key type is
    // exactly that.
    map->ForEach([store](ChannelMap::Element& e) {
        GC_WriteBarrier(store, AnimCurveManager::GetCurve(static_cast<CRealTrackKey*>(e.value)->curve));
    });
}

template <typename Key>
bool ReadKeyframes(AssetRecordCursor& c, IKeyframeStore* store)
{
    c.AlignTo4();
    const int32_t keyframes = c.Count("keyframe count", kKeyframeHeaderSize);
    // Testing the cursor on each pass stops at the first damage instead of running through the
    // rest of the stated count.
    for (int32_t k = 0; k < keyframes && c.Ok(); ++k)
    {
        const float frame = c.F32("keyframe frame");
        const float length = c.F32("keyframe length");
        const bool stretch = c.S32("keyframe stretch") != 0;
        const bool disabled = c.S32("keyframe disabled") != 0;
        const int32_t channels = c.Count("keyframe channel count", kChannelRecordSize<Key>);
        auto* map = new ChannelMap(1);
        for (int32_t n = 0; n < channels && c.Ok(); ++n)
        {
            auto* key = new Key();
            key->CreateScriptView();
            key->channel = c.S32("key channel");
            ReadKey(c, key);
            map->Insert(key->channel, key);
        }
        // Two failures meet here. After cursor damage, continue ends the loop through its
        // condition. When the store refuses the keyframe, the cursor is still good and the next
        // keyframe is read. A map the store accepted belongs to it and must not be deleted here.
        if (!c.Ok() || !store->AddKeyframe(frame, length, stretch, disabled, map))
        {
            delete map;
            continue;
        }
        if constexpr (std::is_same_v<Key, CRealTrackKey>)
            BarrierToTableCurves(store, map);
    }
    return c.Ok();
}

bool ReadParameterKeyframes(AssetRecordCursor& c, CSequenceParameterTrack* track)
{
    c.AlignTo4();
    // The interpolation word stands before the keyframe count, and only in real and colour tracks.
    track->interpolation = c.S32("interpolation");
    if (track->type == SEQUENCE_TRACK_REAL)
        return ReadKeyframes<CRealTrackKey>(c, track->keyframes);
    return ReadKeyframes<CColorTrackKey>(c, track->keyframes);
}

bool ReadKeyframeBlock(AssetRecordCursor& c, CSequenceBaseTrack* track)
{
    IKeyframeStore* store = track->GetKeyframeStore();
    switch (track->type)
    {
    case SEQUENCE_TRACK_GRAPHIC: return ReadKeyframes<CGraphicTrackKey>(c, store);
    case SEQUENCE_TRACK_AUDIO: return ReadKeyframes<CAudioTrackKey>(c, store);
    case SEQUENCE_TRACK_REAL:
    case SEQUENCE_TRACK_COLOUR: return ReadParameterKeyframes(c, static_cast<CSequenceParameterTrack*>(track));
    case SEQUENCE_TRACK_BOOL: return ReadKeyframes<CBoolTrackKey>(c, store);
    case SEQUENCE_TRACK_STRING: return ReadKeyframes<CStringTrackKey>(c, store);
    case SEQUENCE_TRACK_SEQUENCE: return ReadKeyframes<CSequenceTrackKey>(c, store);
    case SEQUENCE_TRACK_SPRITE_FRAMES: return ReadKeyframes<CSpriteFramesTrackKey>(c, store);
    case SEQUENCE_TRACK_INSTANCE: return ReadKeyframes<CInstanceTrackKey>(c, store);
    case SEQUENCE_TRACK_TEXT: return ReadKeyframes<CTextTrackKey>(c, store);
    case SEQUENCE_TRACK_PARTICLE: return ReadKeyframes<CParticleTrackKey>(c, store);
    default: return true; // clip-mask and group tracks have no keys
    }
}

void ReadTags(AssetRecordCursor& c, CSequenceBaseTrack* track, int32_t count)
{
    for (int32_t i = 0; i < count && c.Ok(); ++i)
    {
        // The link tag reads a second word, its track id, straight after the kind; the other two
        // are the kind alone. An unknown kind adds no tag.
        switch (c.S32("tag kind"))
        {
        case TRACK_TAG_LINK: track->AddTag(new TagLink(c.S32("linked track id"))); break;
        case TRACK_TAG_INVISIBLE: track->AddTag(new TagInvisible()); break;
        case TRACK_TAG_DISABLE: track->AddTag(new TagDisable()); break;
        default: break;
        }
    }
}

bool ReadResources(AssetRecordCursor& c, CSequenceBaseTrack* track, int32_t count)
{
    for (int32_t i = 0; i < count && c.Ok(); ++i)
    {
        const char* kind = c.String("resource type name");
        if (kind == nullptr || std::strcmp(kind, "VrAnimCurve") != 0)
            continue;
        if (CAnimCurve* curve = AnimCurve_ReadRecord(c, true))
            track->AddOwnedCurve(curve);
    }
    return c.Ok();
}

// The class the type name selects; damage for a name that selects none.
int32_t ReadTrackType(AssetRecordCursor& c)
{
    const char* typeName = c.String("track type name");
    // Tested before the null check, so that a failed read is not reported a second time as a zero
    // offset.
    if (!c.Ok())
        return -1;
    if (typeName == nullptr)
    {
        c.Fail("track type name offset is 0");
        return -1;
    }
    // The first two characters are skipped before the lookup. The length test keeps the pointer
    // inside the string: a name of one character gives -1, and one of two characters looks up the
    // empty string.
    const int32_t type = std::strlen(typeName) >= kTypeNamePrefix
                             ? SequenceTrack_TypeFromRecordName(typeName + kTypeNamePrefix)
                             : -1;
    if (type < 0)
        c.Fail("track type name \"%s\" names no track class", typeName);
    return type;
}

// record names the sequence in messages.
CSequenceBaseTrack* ReadTrack(AssetRecordCursor& c, const std::string& record, int depth)
{
    // The root has depth 0, so depth 64 is still read and 65 is refused.
    if (depth > kMaxTrackDepth)
    {
        c.Fail("tracks nested deeper than %d levels", kMaxTrackDepth);
        return nullptr;
    }
    const int32_t type = ReadTrackType(c);
    if (type < 0)
        return nullptr;
    CSequenceBaseTrack* track = SequenceTrack_Create(type);
    track->name = MemoryManager_StrDup(c.String("track name"));
    track->builtinName = c.S32("track subtype");
    track->traits = c.S32("track traits");
    track->isCreationTrack = c.S32("creation track flag") != 0;
    // The three counts stand together ahead of the lists they describe, so all must be read before
    // the first list.
    const int32_t tags = c.Count("track tag count", kTagRecordSize);
    const int32_t resources = c.Count("track resource count", kResourceRecordSize);
    const int32_t children = c.Count("child track count", kTrackRecordSize);
    // Children receive the plain record name, not this extended one, so a message names the
    // sequence and one track rather than the whole chain of parents.
    c.SetRecord(record + " track " + (track->name != nullptr ? std::string("\"") + track->name + "\"" : "(unnamed)"));
    ReadTags(c, track, tags);
    // ReadTags returns nothing; damage it met is caught here, because ReadResources ends with the
    // cursor's state even for a count of 0.
    if (!ReadResources(c, track, resources))
        return nullptr;
    // No cursor test is needed: ReadTrack returns null on a failed cursor, which ends the loop.
    for (int32_t i = 0; i < children; ++i)
    {
        CSequenceBaseTrack* child = ReadTrack(c, record, depth + 1);
        if (child == nullptr)
            return nullptr;
        child->parent = track;
        // Tells the collector that the child now refers to its parent.
        GC_WriteBarrier(child, track);
        track->AddSubTrack(child);
    }
    if (!ReadKeyframeBlock(c, track))
        return nullptr;
    c.SetRecord(record);
    return track;
}
} // namespace

CSequenceBaseTrack* SequenceTrack_ReadRecord(AssetRecordCursor& cursor)
{
    // A copy, because ReadTrack changes the cursor's record name while it runs.
    const std::string record = cursor.Record();
    return ReadTrack(cursor, record, 0);
}
