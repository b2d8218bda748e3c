/*
 * Builds sequences from their records in the game data and later turns the function names in them
 * into callable method values. Loading goes through a cursor that remembers a failure: the readers
 * take fields in record order, their loops stop once it has failed, and the result is checked at
 * the end of the record. Binding is a separate, later pass over the sequence table, because method
 * values are made from the function indices and script names that loading left behind. Freeing
 * clears the pending events and messages before the tables themselves.
 */
#include "animation/sequences/Sequence_Load.h"

#include "runtime/objects/GCObjectContainer.h"

#include "animation/AssetRecordCursor.h"
#include "animation/curves/AnimCurveManager.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceEvents.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackRecords.h"
#include "base/memory/CAllocation.h"
#include "library/builtins/Builtins_Method.h"
#include "runtime/code/MethodCall.h"
#include "runtime/registry/Code_Function.h"

#include <string>

namespace
{
// The count sits at byte 4 of the chunk and the record offsets start right after it, at byte 8.
constexpr uint32_t kSequenceCountAt = 4;
// Five 4-byte fields: frame, length, stretch, disabled and channel count.
constexpr uint32_t kKeyframeHeaderSize = 20;
// A channel number and a count, 4 bytes each.
constexpr uint32_t kEventChannelSize = 8;
constexpr uint32_t kTrackRecordSize = 32;
constexpr uint32_t kEventFunctionSize = 8;
// A key this close before the end is moved onto it.
constexpr float kEndSnap = 0.0002f;

// The two ReadChannel overloads let ReadEventKeyframes serve both key types. Here the key gets its
// own copies of the strings, and AllocateEvents has to run first because the loop is bounded by
// the key's eventCount.
void ReadChannel(AssetRecordCursor& c, CMessageEventKey* key)
{
    key->AllocateEvents(c.Count("message count", 4));
    for (int32_t i = 0; i < key->eventCount; ++i)
        key->events[i] = MemoryManager_StrDup(c.String("message"));
}

// A count of 0 or less is followed by no name, and scriptName is then left alone. BindMoments
// later uses up the copied name.
void ReadChannel(AssetRecordCursor& c, CMomentEventKey* key)
{
    if (c.S32("moment script count") > 0)
        key->scriptName = MemoryManager_StrDup(c.String("moment script name"));
}

// Message-event or moment keyframes: a keyframe's own length is not kept.
template <typename Key>
void ReadEventKeyframes(AssetRecordCursor& c, IKeyframeStore* store, float sequenceLength)
{
    const int32_t keyframes = c.Count("event keyframe count", kKeyframeHeaderSize);
    for (int32_t k = 0; k < keyframes && c.Ok(); ++k)
    {
        float frame = c.F32("event keyframe frame");
        // Read just to move the cursor on; AddKeyframe is given a length of 0.
        c.F32("event keyframe length");
        const bool stretch = c.S32("event keyframe stretch") != 0;
        const bool disabled = c.S32("event keyframe disabled") != 0;
        const int32_t channels = c.Count("event keyframe channel count", kEventChannelSize);
        // With length 10, a key at 9.9999 moves to 10, while one at 9.9 or beyond 10 stays where
        // it is.
        if (sequenceLength - kEndSnap < frame && frame < sequenceLength)
            frame = sequenceLength;
        auto* map = new ChannelMap(1);
        for (int32_t n = 0; n < channels && c.Ok(); ++n)
        {
            auto* key = new Key();
            key->CreateScriptView();
            key->channel = c.S32("event key channel");
            ReadChannel(c, key);
            map->Insert(key->channel, key);
        }
        // The map belongs to this loop until AddKeyframe accepts it. A failed read or a refused
        // keyframe leaves it here to be deleted.
        if (!c.Ok() || !store->AddKeyframe(frame, 0.0f, stretch, disabled, map))
            delete map;
    }
}

// A record that yields no track is skipped; the loop goes on unless the cursor itself has failed.
void ReadTracks(AssetRecordCursor& c, CSequence* sequence)
{
    const int32_t tracks = c.Count("track count", kTrackRecordSize);
    for (int32_t i = 0; i < tracks && c.Ok(); ++i)
        if (CSequenceBaseTrack* track = SequenceTrack_ReadRecord(c))
            sequence->AddTrack(track);
}

void ReadEventFunctions(AssetRecordCursor& c, CSequence* sequence)
{
    const int32_t entries = c.Count("event function count", kEventFunctionSize);
    sequence->eventFunctionCount = 0;
    for (int32_t i = 0; i < entries && c.Ok(); ++i)
    {
        const int32_t id = c.S32("event id");
        const char* name = c.String("event function name");
        // Id -1 is accepted: such an entry is counted below but gets no place in the map.
        if (id < -1 || id >= kSequenceEventIdCount)
        {
            c.Fail("event id %d is outside 0..%d", id, kSequenceEventIdCount - 1);
            return;
        }
        if (name == nullptr || *name == '\0')
            continue;
        // Counted before the lookup, so eventFunctionCount can be larger than the number of
        // functions in the map. Entries without a name are not counted.
        ++sequence->eventFunctionCount;
        int32_t function = -1;
        if (id != -1 && Function_Find(name, function))
            sequence->eventFunctions.Insert(id, function);
    }
}

// The method value of a function with no bound instance; false when the
// function makes none.
bool MethodOf(int32_t function, RValue* out)
{
    // Calls the script builtin directly, with undefined as the instance and the function index as
    // second argument. The output starts as undefined, so the final test does not see a leftover
    // value.
    RValue args[2] = {};
    RValue_InitUnset(&args[0]);
    args[0].kind = VALUE_UNDEFINED;
    RValue_FromInt(&args[1], function);
    RValue_InitUnset(out);
    out->kind = VALUE_UNDEFINED;
    F_Method(*out, nullptr, nullptr, 2, args);
    return JS_IsMethodValue(out);
}

// Looks at the first key of each moment keyframe. The name is freed whether or not its function
// was found, so a second call finds nothing left to bind.
void BindMoments(CSequence* sequence)
{
    const IKeyframeStore* moments = sequence->momentKeyframes;
    for (int32_t k = 0; k < moments->count; ++k)
    {
        auto* key = static_cast<CMomentEventKey*>(moments->At(k)->FirstKey());
        if (key == nullptr || key->scriptName == nullptr)
            continue;
        int32_t function = -1;
        RValue method;
        if (Function_Find(key->scriptName, function))
        {
            // The member holds -1 unless a method value then replaces it.
            key->SetMemberReal("event", -1.0, 0);
            if (MethodOf(function, &method))
                key->SetMemberObject("event", method.pObj, 0);
        }
        MemoryManager::Free(key->scriptName);
        key->scriptName = nullptr;
    }
}
} // namespace

// The order of the reads is the record's layout. The length must be known before the keyframes,
// which are snapped against it. On failure the sequence stays partly filled.
bool Sequence_ReadRecord(CSequence* sequence, AssetRecordCursor& c)
{
    sequence->name = MemoryManager_StrDup(c.String("sequence name"));
    sequence->loopmode = c.S32("loop mode");
    sequence->playbackSpeed = c.F32("playback speed");
    sequence->playbackSpeedType = c.S32("playback speed type");
    sequence->length = c.F32("length");
    sequence->xorigin = static_cast<float>(c.S32("x origin"));
    sequence->yorigin = static_cast<float>(c.S32("y origin"));
    sequence->volume = c.F32("volume");
    ReadEventKeyframes<CMessageEventKey>(c, sequence->messageEventKeyframes, sequence->length);
    ReadTracks(c, sequence);
    ReadEventFunctions(c, sequence);
    ReadEventKeyframes<CMomentEventKey>(c, sequence->momentKeyframes, sequence->length);
    return c.Ok();
}

bool Sequence_LoadChunk(const ChunkReader& chunk)
{
    const int32_t count = AssetRecord_TableCount(chunk, kSequenceCountAt, "sequence");
    if (count < 0)
        return false;
    // A bad offset or record ends the load at once; sequences created before it are not undone
    // here.
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t offset = AssetRecord_Offset(chunk, kSequenceCountAt + 4, static_cast<uint32_t>(i), "sequence");
        if (offset == 0)
            return false;
        AssetRecordCursor cursor(chunk, offset, "sequence " + std::to_string(i));
        CSequence* sequence = SequenceManager::CreateSequence();
        sequence->fromGameData = true;
        if (!Sequence_ReadRecord(sequence, cursor))
            return false;
    }
    return true;
}

CSequence* Sequence_ReadSpriteSequence(const ChunkReader& chunk, uint32_t imageOffset)
{
    AssetRecordCursor cursor(chunk, imageOffset, "sprite sequence");
    // Made without the manager, so the table walk in Sequence_BindEventFunctions does not reach
    // it.
    auto* sequence = new CSequence();
    sequence->fromGameData = true;
    // Held like the table's sequences, also when the record was damaged (the
    // loader then fails the file).
    GC_AddToRootContainer(sequence);
    Sequence_ReadRecord(sequence, cursor);
    return sequence;
}

bool Sequence_BindEventFunctions()
{
    // Runs to the capacity rather than the count, since removed sequences leave empty slots
    // between used ones.
    for (int32_t i = 0; i < SequenceManager::SequenceCapacity(); ++i)
    {
        CSequence* sequence = SequenceManager::GetSequence(i);
        if (sequence == nullptr)
            continue;
        // Each map entry pairs an event id with a function index; the id picks the name of the
        // script member that receives the method.
        sequence->eventFunctions.ForEach([sequence](CHashMap<int32_t, int32_t>::Element& e) {
            RValue method;
            if (e.key >= 0 && e.key < kSequenceEventIdCount && MethodOf(e.value, &method))
                sequence->SetMemberObject(kSequenceEventMembers[e.key], method.pObj, 0);
        });
        BindMoments(sequence);
    }
    return true;
}

void Sequence_FreeAll()
{
    Sequence_ClearPendingEvents();
    Sprite_ClearSequenceMessages();
    SequenceManager::FreeAll();
    AnimCurveManager::FreeAll();
}
