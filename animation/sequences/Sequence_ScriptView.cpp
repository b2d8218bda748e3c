/*
 * Gives scripts read and write access to sequences and their instances through two tables of named
 * getters and setters. A getter receives an optional array index as its first argument, a setter
 * the new value first and an index second; plain properties refuse an index, while list getters
 * can answer with one element. Setters either clamp a value, refuse it with a console line or
 * raise a script error, depending on the property. The list helpers at the end work on keyframe
 * stores and track chains passed to them, so other owners of such lists can use them too.
 */
#include "animation/sequences/Sequence_ScriptView.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceProperty.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/ValueConversion.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Room_Table.h"

#include <vector>

namespace
{
// The two numbers are the index asked for and the length of the list.
constexpr const char* kIndexRangeError = "trying to access index %d from an array with %d elements";

#define PROPERTY SEQ_PROPERTY

// An unchecked cast: it relies on the sequence property table being used with sequences alone.
// Inst makes the same demand for instances.
CSequence* Seq(ZqObjectBase* self)
{
    return static_cast<CSequence*>(self);
}
CSequenceInstance* Inst(ZqObjectBase* self)
{
    return static_cast<CSequenceInstance*>(self);
}

// A plain number property: its getter reads and its setter stores through
// the given expressions (value is the assigned RValue*).
#define NUMBER_PROPERTY(getName, setName, Owner, readExpr, ...)                                                     \
    PROPERTY(getName)                                                                                              \
    {                                                                                                              \
        if (!SeqProp_RefuseIndex(argc, args, 0))                                                                   \
            RValue_FromReal(&result, static_cast<double>(Owner(self)->readExpr));                                  \
    }                                                                                                              \
    PROPERTY(setName)                                                                                              \
    {                                                                                                              \
        (void)result;                                                                                              \
        if (SeqProp_RefuseIndex(argc, args, 1))                                                                    \
            return;                                                                                                \
        auto* owner = Owner(self);                                                                                 \
        const RValue* value = &args[0];                                                                            \
        __VA_ARGS__;                                                                                               \
    }

// Converts through double, so a large or very fine script number is rounded to float precision.
float ToFloat(const RValue* value)
{
    return static_cast<float>(RValue_ToReal(value));
}

// Fields with a fixed set of values keep their value when given one outside
// it, with a console line.
void SetBounded(int32_t* field, const RValue* value, int32_t high, const char* property)
{
    // The range is 0..high with both ends allowed: loopmode takes 0, 1 and 2, playbackSpeedType 0
    // and 1. A loopmode of 3 prints the line and leaves the field as it was.
    const int32_t v = RValue_ToInt32(value);
    if (v < 0 || v > high)
    {
        g_pMainConsole->Output("Trying to set %s property of sequence to out-of-bounds value %f\n", property,
                               RValue_ToReal(value));
        return;
    }
    *field = v;
}

PROPERTY(GetName)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutText(result, Seq(self)->name);
}

// Passes the address of the name field, so the helper can replace the string pointer itself.
PROPERTY(SetName)
{
    (void)result;
    if (!SeqProp_RefuseIndex(argc, args, 1))
        SeqProp_TakeText(&Seq(self)->name, &args[0]);
}

// The fourth argument is the field the getter reads. The last one is the setter's body, which sees
// the cast object as owner and the assigned value as value.
NUMBER_PROPERTY(GetLoopmode, SetLoopmode, Seq, loopmode, SetBounded(&owner->loopmode, value, 2, "loopmode"))
NUMBER_PROPERTY(GetPlaybackSpeed, SetPlaybackSpeed, Seq, playbackSpeed, owner->playbackSpeed = ToFloat(value))
NUMBER_PROPERTY(GetPlaybackSpeedType, SetPlaybackSpeedType, Seq, playbackSpeedType,
                SetBounded(&owner->playbackSpeedType, value, 1, "playbackSpeedType"))
// Negative lengths, and NaN, which no head could be wrapped by, store 0.
NUMBER_PROPERTY(GetLength, SetLength, Seq, length, {
    const float length = ToFloat(value);
    owner->length = length > 0.0f ? length : 0.0f;
})
NUMBER_PROPERTY(GetXorigin, SetXorigin, Seq, xorigin, owner->xorigin = ToFloat(value))
NUMBER_PROPERTY(GetYorigin, SetYorigin, Seq, yorigin, owner->yorigin = ToFloat(value))
NUMBER_PROPERTY(GetVolume, SetVolume, Seq, volume, {
    const float volume = ToFloat(value);
    owner->volume = volume > 0.0f ? volume : 0.0f;
})

constexpr const char* kSequenceCorrupted = "Sequence data is corrupted";

// Reads go to the shared store helper, which also answers when the sequence has no store.
PROPERTY(GetMessageKeyframes)
{
    KeyframeStore_OutKeyframes(result, argc, args, Seq(self)->messageEventKeyframes);
}

PROPERTY(SetMessageKeyframes)
{
    (void)result;
    // The last argument is the error raised when the sequence has no store to assign to.
    KeyframeStore_SetKeyframes(argc, args, Seq(self)->messageEventKeyframes, kSequenceCorrupted);
}

PROPERTY(GetMomentKeyframes)
{
    KeyframeStore_OutKeyframes(result, argc, args, Seq(self)->momentKeyframes);
}

PROPERTY(SetMomentKeyframes)
{
    (void)result;
    KeyframeStore_SetKeyframes(argc, args, Seq(self)->momentKeyframes, kSequenceCorrupted);
}

PROPERTY(GetTracks)
{
    SequenceTrack_OutList(result, argc, args, Seq(self)->tracks);
}

// Each track becomes the new first one, so the list ends in reverse order.
PROPERTY(SetTracks)
{
    (void)result;
    // The whole array is checked before the sequence is touched, so a refused assignment keeps the
    // old tracks. It also makes the cast in the loop below valid.
    RefDynamicArrayOfRValue* array = SequenceTrack_CheckedList(argc, args);
    if (array == nullptr)
        return;
    CSequence* sequence = Seq(self);
    // Both ends of the chain are reset before the tracks are added one by one. Assigning A, B, C
    // reads back as C, B, A, and an empty array leaves the sequence without tracks.
    sequence->tracks = nullptr;
    sequence->lastTrack = nullptr;
    for (int32_t i = 0; i < array->Length(); ++i)
        sequence->AddTrack(static_cast<CSequenceBaseTrack*>(array->ElementAt(i)->pObj));
}

PROPERTY(GetInstanceSequence)
{
    if (SeqProp_RefuseIndex(argc, args, 0))
        return;
    // The instance stores a slot number, not a pointer. If that slot no longer resolves to a
    // sequence, the script gets the bare number instead of an object.
    if (CSequence* sequence = Inst(self)->Sequence())
        SeqProp_OutObject(result, sequence);
    else
        RValue_FromInt(&result, Inst(self)->sequence);
}

// Refusals are console lines, not script errors.
PROPERTY(SetInstanceSequence)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    const RValue* value = &args[0];
    // Accepts a sequence object or a slot number; both end up as a slot. Each refusal returns
    // before the instance is changed.
    int32_t slot;
    if (RValue_GetKind(value) == VALUE_OBJECT)
    {
        // The null test comes first because the kind test reads through the pointer.
        if (value->pObj == nullptr)
        {
            g_pMainConsole->Output("sequence property - invalid sequence specified\n");
            return;
        }
        if (value->pObj->m_objectKind != OBJECT_KIND_SEQUENCE)
        {
            g_pMainConsole->Output("sequence property - specified object is not a sequence\n");
            return;
        }
        slot = static_cast<CSequence*>(value->pObj)->index;
    }
    else
    {
        slot = RValue_ToInt32(value);
        // A number has to name an occupied slot, while an object supplies its own index.
        if (SequenceManager::GetSequence(slot) == nullptr)
        {
            g_pMainConsole->Output("sequence property - specified sequence does not exist\n");
            return;
        }
    }
    CSequenceInstance* instance = Inst(self);
    instance->sequence = slot;
    // The slot must be stored first, since Sequence() resolves it. The barrier tells the collector
    // that the instance now refers to that sequence, which a plain integer field would not show.
    GC_WriteBarrier(instance, instance->Sequence());
    g_pMainConsole->Output("setting sequence ID %d!!!\n", RValue_ToInt32(value));
}

// Below 0 (and non-numbers) give 0; past the sequence's end its length.
NUMBER_PROPERTY(GetHeadPosition, SetHeadPosition, Inst, headPosition, {
    const double v = RValue_ToReal(value);
    float head = v > 0.0 ? static_cast<float>(v) : 0.0f;
    if (const CSequence* sequence = owner->Sequence(); sequence != nullptr && head > sequence->length)
        head = sequence->length;
    owner->headPosition = head;
    owner->lastHeadPosition = head;
})
NUMBER_PROPERTY(GetHeadDirection, SetHeadDirection, Inst, headDirection, {
    const double v = RValue_ToReal(value);
    if (v > 0.0)
        owner->headDirection = 1.0f;
    else if (v < 0.0)
        owner->headDirection = -1.0f;
})
NUMBER_PROPERTY(GetSpeedScale, SetSpeedScale, Inst, speedScale, owner->speedScale = ToFloat(value))
NUMBER_PROPERTY(GetInstanceVolume, SetInstanceVolume, Inst, volume, {
    const float volume = ToFloat(value);
    owner->volume = volume > 0.0f ? volume : 0.0f;
})

SEQ_READ_PROPERTY(GetPaused, Inst(self)->paused ? 1 : 0)
SEQ_READ_PROPERTY(GetFinished, Inst(self)->finished ? 1 : 0)
SEQ_READ_PROPERTY(GetAsyncLoad, g_AsyncMapId)
SEQ_READ_PROPERTY(GetEventData, g_EventDataMapId)

PROPERTY(GetActiveTracks)
{
    // The active nodes form a linked list, but the output helper asks for elements by number, so
    // the pointers are gathered first. The lambda borrows this local vector and must not outlive
    // the call.
    std::vector<TrackEvalNode*> nodes;
    for (TrackEvalNode* node = Inst(self)->activeTracks; node != nullptr; node = node->next)
        nodes.push_back(node);
    SeqProp_OutList(result, argc, args, static_cast<int32_t>(nodes.size()), [&nodes](int32_t i) { return nodes[i]; },
                    kIndexRangeError);
}

// Takes null, so a failed lookup can be passed straight in. The element type is tested before the
// cast, because instanceId belongs to sequence elements.
bool ShowsInstance(const CLayerElement* element, const CSequenceInstance* instance)
{
    return element != nullptr && element->type == LAYER_ELEMENT_SEQUENCE &&
           static_cast<const CLayerSequenceElement*>(element)->instanceId == instance->id;
}

// The cached element id while it still names an element that shows the
// instance; else the first such element of the room's layers, cached.
int32_t ElementIdOf(CSequenceInstance* instance)
{
    // Without a current room there is nothing to search, and the cached id is dropped as well.
    CRoom* room = Run_CurrentRoom;
    if (room == nullptr)
        return instance->elementID = -1;
    // The cached id is checked again on each read, as the element may be gone or may show another
    // instance by now.
    if (instance->elementID != -1 && ShowsInstance(Layer_FindElement(room, instance->elementID, nullptr), instance))
        return instance->elementID;
    // Goes through the layers from the head and through each layer's elements in list order; the
    // first match wins if several elements show the same instance.
    for (const CLayer* layer = room->m_layers.head; layer != nullptr; layer = layer->next)
        for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next)
            if (ShowsInstance(e, instance))
                return instance->elementID = e->id;
    // A cached -1 skips the check above, so the next read searches the room again and can find an
    // element added since.
    return instance->elementID = -1;
}

// Scripts can't set this property, but reading it may update the id cached in the instance.
SEQ_READ_PROPERTY(GetElementId, ElementIdOf(Inst(self)))

const BuiltinStructAccessor kSequenceProperties[] = {
    {"name", GetName, SetName},
    {"loopmode", GetLoopmode, SetLoopmode},
    {"playbackSpeed", GetPlaybackSpeed, SetPlaybackSpeed},
    {"playbackSpeedType", GetPlaybackSpeedType, SetPlaybackSpeedType},
    {"length", GetLength, SetLength},
    {"xorigin", GetXorigin, SetXorigin},
    {"yorigin", GetYorigin, SetYorigin},
    {"volume", GetVolume, SetVolume},
    {"messageEventKeyframes", GetMessageKeyframes, SetMessageKeyframes},
    {"momentKeyframes", GetMomentKeyframes, SetMomentKeyframes},
    {"tracks", GetTracks, SetTracks},
};

// A null setter marks a property that scripts can read but not assign. The values of async_load
// and event_data come from globals, so they are the same for all instances at a given moment.
const BuiltinStructAccessor kInstanceProperties[] = {
    {"sequence", GetInstanceSequence, SetInstanceSequence},
    {"headPosition", GetHeadPosition, SetHeadPosition},
    {"headDirection", GetHeadDirection, SetHeadDirection},
    {"speedScale", GetSpeedScale, SetSpeedScale},
    {"volume", GetInstanceVolume, SetInstanceVolume},
    {"paused", GetPaused, nullptr},
    {"finished", GetFinished, nullptr},
    {"activeTracks", GetActiveTracks, nullptr},
    {"elementID", GetElementId, nullptr},
    {"async_load", GetAsyncLoad, nullptr},
    {"event_data", GetEventData, nullptr},
};
} // namespace

// The span points at an array with static storage, so it stays valid for as long as the program
// runs.
std::span<const BuiltinStructAccessor> Sequence_Properties()
{
    return kSequenceProperties;
}

std::span<const BuiltinStructAccessor> SequenceInstance_Properties()
{
    return kInstanceProperties;
}

// Works in two passes, checking first and storing second, so a bad entry leaves the store's old
// list whole. The store takes the keyframe pointers themselves, not copies, and keyframes that
// drop out of the list are not deleted here.
bool KeyframeStore_AssignKeyframes(IKeyframeStore* store, const RValue* value)
{
    RefDynamicArrayOfRValue* array = SeqProp_ArrayOf(value);
    if (array == nullptr)
        return false;
    const int32_t count = array->Length();
    // Each entry has to be a keyframe object, which is what the cast in the storing loop depends
    // on.
    for (int32_t i = 0; i < count; ++i)
        if (!SeqProp_IsObjectOfKind(array->ElementAt(i), OBJECT_KIND_KEYFRAME))
        {
            ReportError("Invalid value found in keyframe array passed to keyframes property");
            return false;
        }
    // The capacity becomes the smallest power of two that holds the list: 5 keyframes give 1, 2,
    // 4, 8. A shorter list keeps the array it has, and an empty one needs no memory.
    if (store->capacity < count)
    {
        int32_t capacity = 1;
        while (capacity < count)
            capacity *= 2;
        MemoryManager::ReAllocInto(&store->keys, sizeof(KeyframeBase*) * static_cast<uint64_t>(capacity), __FILE__,
                                   __LINE__);
        store->capacity = capacity;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        store->keys[i] = static_cast<KeyframeBase*>(array->ElementAt(i)->pObj);
        // Each stored pointer is reported to the collector, as the store is a collected object
        // that now refers to the keyframe.
        GC_WriteBarrier(store, store->keys[i]);
    }
    // Set after the slots are filled. With an empty array this alone clears the list.
    store->count = count;
    return true;
}

void KeyframeStore_OutKeyframes(RValue& result, int argc, const RValue* args, IKeyframeStore* store)
{
    // An index is refused even when there is no store, so the -1 answers just a read of the whole
    // list.
    if (store == nullptr)
    {
        if (!SeqProp_RefuseIndex(argc, args, 0))
            RValue_FromReal(&result, -1.0);
        return;
    }
    SeqProp_OutList(result, argc, args, store->count, [store](int32_t i) { return store->At(i); }, kIndexRangeError);
}

void KeyframeStore_SetKeyframes(int argc, const RValue* args, IKeyframeStore* store, const char* missingError)
{
    // Checked before the store, so an indexed assignment gives the index error even when the store
    // is missing as well.
    int32_t index = 0;
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        ReportError("Can't currently set an individual element of the keyframes property");
        return;
    }
    if (store == nullptr)
    {
        ReportError("%s", missingError);
        return;
    }
    // The result can be dropped: a bad entry has raised its own error, and a value that is no
    // array changes nothing.
    KeyframeStore_AssignKeyframes(store, &args[0]);
}

void SequenceTrack_OutList(RValue& result, int argc, const RValue* args, CSequenceBaseTrack* first)
{
    // The chain is copied into a vector so that a track can be fetched by number; an empty chain
    // gives an empty list.
    std::vector<CSequenceBaseTrack*> tracks;
    for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next)
        tracks.push_back(t);
    SeqProp_OutList(result, argc, args, static_cast<int32_t>(tracks.size()), [&tracks](int32_t i) { return tracks[i]; },
                    kIndexRangeError);
}

// Changes nothing itself, so a caller can drop its old tracks once this has returned an array. The
// result is the script's own array, not a copy.
RefDynamicArrayOfRValue* SequenceTrack_CheckedList(int argc, const RValue* args)
{
    int32_t index = 0;
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        ReportError("Can't currently set an individual element of the tracks property");
        return nullptr;
    }
    RefDynamicArrayOfRValue* array = SeqProp_ArrayOf(&args[0]);
    if (array == nullptr)
        return nullptr;
    // One wrong entry refuses the whole list, and the error names its position counted from 0. An
    // empty array passes and is returned.
    for (int32_t i = 0; i < array->Length(); ++i)
        if (!SeqProp_IsObjectOfKind(array->ElementAt(i), OBJECT_KIND_SEQUENCE_TRACK))
        {
            ReportError("Entry %d in array passed to tracks property is not a track", i);
            return nullptr;
        }
    return array;
}
