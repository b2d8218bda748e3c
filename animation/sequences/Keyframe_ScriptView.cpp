/*
 * Gives scripts named properties on keyframes and on the keys in their channels. A property is a
 * getter that writes into result and a setter that takes the new value from args[0]. The tables at
 * the end pair these functions with names, and Keyframe_Properties and KeyData_Properties return
 * the table for a keyframe or for one kind of key. The setters for channels and events check every
 * entry before they change the object, so a refused array leaves it as it was.
 */
#include "animation/sequences/Keyframe_ScriptView.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/KeyframeStore.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceProperty.h"
#include "base/console/ReportError.h"
#include "base/memory/VMString.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/ValueConversion.h"

#include <vector>

namespace
{
constexpr const char* kIndexRangeError = "trying to access index %d from an array with %d elements";

#define PROPERTY SEQ_PROPERTY

// A plain static_cast with no check of the real type. An accessor may therefore stand only in
// tables installed on objects of the type it casts to; GetFrame on a track key would read an
// unrelated field.
template <typename T>
T* As(ZqObjectBase* self)
{
    return static_cast<T*>(self);
}

// A field read as a number and written through the conversion named.
#define FIELD_PROPERTY(getName, setName, Owner, field, convert)                                                     \
    PROPERTY(getName)                                                                                              \
    {                                                                                                              \
        if (!SeqProp_RefuseIndex(argc, args, 0))                                                                   \
            RValue_FromReal(&result, static_cast<double>(As<Owner>(self)->field));                                 \
    }                                                                                                              \
    PROPERTY(setName)                                                                                              \
    {                                                                                                              \
        (void)result;                                                                                              \
        if (!SeqProp_RefuseIndex(argc, args, 1))                                                                   \
            As<Owner>(self)->field = convert(&args[0]);                                                            \
    }

// Script numbers are doubles but the fields are floats, so 0.1 reads back as about 0.100000001.
float ToFloat(const RValue* value)
{
    return static_cast<float>(RValue_ToReal(value));
}

// A text field read as a new string and written as a copy.
#define TEXT_PROPERTY(getName, setName, Owner, field)                                                               \
    PROPERTY(getName)                                                                                              \
    {                                                                                                              \
        if (!SeqProp_RefuseIndex(argc, args, 0))                                                                   \
            SeqProp_OutText(result, As<Owner>(self)->field);                                                       \
    }                                                                                                              \
    PROPERTY(setName)                                                                                              \
    {                                                                                                              \
        (void)result;                                                                                              \
        if (!SeqProp_RefuseIndex(argc, args, 1))                                                                   \
            SeqProp_TakeText(&As<Owner>(self)->field, &args[0]);                                                   \
    }

// Keyframes.
FIELD_PROPERTY(GetFrame, SetFrame, KeyframeBase, frame, ToFloat)
FIELD_PROPERTY(GetLength, SetLength, KeyframeBase, length, ToFloat)
FIELD_PROPERTY(GetStretch, SetStretch, KeyframeBase, stretch, RValue_ToBool)
FIELD_PROPERTY(GetDisabled, SetDisabled, KeyframeBase, disabled, RValue_ToBool)

// An indexed read takes the map's occupied slots in slot order; a whole
// read sorts them by channel (a bubble sort that keeps equal channels in
// slot order).
PROPERTY(GetChannels)
{
    // Works on a copy of the key pointers, so the sort does not disturb the map.
    std::vector<CTrackKeyBase*> keys;
    As<KeyframeBase>(self)->channels->ForEach([&keys](ChannelMap::Element& e) { keys.push_back(e.value); });
    const auto count = static_cast<int32_t>(keys.size());
    int32_t index = 0;
    if (!SeqProp_GetterIndexed(argc, args, &index))
        for (bool swapped = true; swapped;)
        {
            // Channels 2, 0, 1 become 0, 2, 1 and then 0, 1, 2 in the first pass; the second pass
            // swaps nothing and ends the loop.
            swapped = false;
            for (size_t i = 1; i < keys.size(); ++i)
                if (keys[i - 1]->channel > keys[i]->channel)
                {
                    std::swap(keys[i - 1], keys[i]);
                    swapped = true;
                }
        }
    SeqProp_OutList(result, argc, args, count, [&keys](int32_t i) { return keys[static_cast<size_t>(i)]; },
                    kIndexRangeError);
}

// Each entry goes in under its channel; a later one replaces an earlier.
PROPERTY(SetChannels)
{
    (void)result;
    int32_t index = 0;
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        ReportError("Can't currently set an individual element of the channels property");
        return;
    }
    RefDynamicArrayOfRValue* array = SeqProp_ArrayOf(&args[0]);
    if (array == nullptr)
        return;
    // This pass changes nothing, so a wrong entry at index 2 leaves the old channels in place
    // although entries 0 and 1 were fine.
    for (int32_t i = 0; i < array->Length(); ++i)
        if (!SeqProp_IsObjectOfKind(array->ElementAt(i), OBJECT_KIND_TRACK_KEY))
        {
            ReportError("Entry %d in array passed to channels property is not an keyframe channel", i);
            return;
        }
    auto* keyframe = As<KeyframeBase>(self);
    keyframe->channels->Init();
    for (int32_t i = 0; i < array->Length(); ++i)
    {
        auto* key = static_cast<CTrackKeyBase*>(array->ElementAt(i)->pObj);
        // The key is filed under the channel number it has now. Setting channel on the key later
        // changes its field, not the number it is filed under.
        keyframe->channels->Insert(key->channel, key);
        // Storing the pointer in the map does not inform the collector, so a barrier goes with
        // each insertion.
        GC_WriteBarrier(keyframe, key);
    }
}

// Keyframe data.
FIELD_PROPERTY(GetChannel, SetChannel, CTrackKeyBase, channel, RValue_ToInt32)
FIELD_PROPERTY(GetSpriteIndex, SetSpriteIndex, CGraphicTrackKey, spriteIndex, RValue_ToInt32)
FIELD_PROPERTY(GetObjectIndex, SetObjectIndex, CInstanceTrackKey, objectIndex, RValue_ToInt32)
FIELD_PROPERTY(GetParticleSystemIndex, SetParticleSystemIndex, CParticleTrackKey, particleSystemIndex, RValue_ToInt32)
FIELD_PROPERTY(GetImageIndex, SetImageIndex, CSpriteFramesTrackKey, imageIndex, RValue_ToInt32)
FIELD_PROPERTY(GetSoundIndex, SetSoundIndex, CAudioTrackKey, soundIndex, RValue_ToInt32)
FIELD_PROPERTY(GetEmitterIndex, SetEmitterIndex, CAudioTrackKey, emitterIndex, RValue_ToInt32)
FIELD_PROPERTY(GetPlaybackMode, SetPlaybackMode, CAudioTrackKey, playbackMode, RValue_ToInt32)
FIELD_PROPERTY(GetBoolValue, SetBoolValue, CBoolTrackKey, value, RValue_ToBool)
TEXT_PROPERTY(GetStringValue, SetStringValue, CStringTrackKey, value)
TEXT_PROPERTY(GetText, SetText, CTextTrackKey, text)
FIELD_PROPERTY(GetWrap, SetWrap, CTextTrackKey, wrap, RValue_ToBool)
FIELD_PROPERTY(GetFontIndex, SetFontIndex, CTextTrackKey, fontIndex, RValue_ToInt32)

PROPERTY(GetSequence)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutObject(result, SequenceManager::GetSequence(As<CSequenceTrackKey>(self)->sequence));
}

PROPERTY(SetSequence)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    const RValue* value = &args[0];
    // Takes a sequence struct, or a value converted to a number and looked up in the sequence
    // table. Both ways end in a pointer, so the null test below also catches unknown numbers.
    const CSequence* sequence = SeqProp_IsObjectOfKind(value, OBJECT_KIND_SEQUENCE)
                                    ? static_cast<const CSequence*>(value->pObj)
                                    : SequenceManager::GetSequence(RValue_ToInt32(value));
    if (sequence == nullptr)
    {
        ReportError("Invalid sequence passed to sequence property of keyframe channel");
        return;
    }
    // Only the index is stored, so no write barrier is needed here, unlike in SetCurve.
    As<CSequenceTrackKey>(self)->sequence = sequence->index;
}

// Vertical alignment is bits 8..15; a write clears the bits above them.
PROPERTY(GetAlignmentV)
{
    // An alignment of 513 (0x0201) gives 2 here and 1 from GetAlignmentH.
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutInt32(result, As<CTextTrackKey>(self)->alignment >> 8);
}

PROPERTY(SetAlignmentV)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    int32_t& alignment = As<CTextTrackKey>(self)->alignment;
    // Writing 1 over 513 keeps the low byte and gives 257 (0x0101). The new value is cut to one
    // byte, so 258 would be stored as 2.
    alignment = (alignment & 0xFF) | ((RValue_ToInt32(&args[0]) & 0xFF) << 8);
}

PROPERTY(GetAlignmentH)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutInt32(result, As<CTextTrackKey>(self)->alignment & 0xFF);
}

PROPERTY(SetAlignmentH)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    int32_t& alignment = As<CTextTrackKey>(self)->alignment;
    // Clears the low byte alone, so the vertical part survives: writing 2 over 513 gives 514
    // (0x0202).
    alignment = (alignment & ~0xFF) | (RValue_ToInt32(&args[0]) & 0xFF);
}

// A value written by a script replaces any curve the key had.
void DropCurve(CCurveKey* key)
{
    // The three fields must go together: GetCurve looks at the embedded pair first and then at the
    // table number, so a leftover could bring the curve back.
    key->curveEmbedded = 0;
    key->embeddedCurve = nullptr;
    key->curve = -1;
}

PROPERTY(GetRealValue)
{
    // Gives the stored number even when the key has a curve; the curve is not evaluated.
    if (!SeqProp_RefuseIndex(argc, args, 0))
        RValue_FromReal(&result, As<CRealTrackKey>(self)->value);
}

PROPERTY(SetRealValue)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    auto* key = As<CRealTrackKey>(self);
    key->value = ToFloat(&args[0]);
    // The order of script writes matters: value then curve keeps both, curve then value loses the
    // curve.
    DropCurve(key);
}

// [alpha, red, green, blue] in 0..1 from the bytes of the packed colour
// (red lowest, alpha highest).
PROPERTY(GetColour)
{
    // Unlike the other single-value getters, this one refuses no index itself but passes argc and
    // args on with the four floats. Packed 0xFF0000FF gives [1, 1, 0, 0]: full alpha and full red.
    const uint32_t colour = As<CColorTrackKey>(self)->colour;
    const float channels[4] = {static_cast<float>((colour >> 24) & 0xFFu) / 255.0f,
                               static_cast<float>(colour & 0xFFu) / 255.0f,
                               static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
                               static_cast<float>((colour >> 16) & 0xFFu) / 255.0f};
    SeqProp_OutFloats(result, argc, args, channels, 4);
}

// Any number, NaN or far out of range included, passes the int32
// conversion before its low byte is taken.
uint32_t ChannelByte(const RValue* element)
{
    // 1.0 gives 255; 0.5 gives 127.5, cut to 127, which reads back as about 0.498. Values outside
    // 0..1 wrap and are not clamped: 2.0 gives 510, whose low byte is 254.
    return static_cast<uint32_t>(Real_TruncToInt32(RValue_ToReal(element) * 255.0)) & 0xFFu;
}

PROPERTY(SetColour)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    const RValue* value = &args[0];
    auto* key = As<CColorTrackKey>(self);
    // An array holds channels in 0..1; any other value is converted to an integer and taken as the
    // packed colour.
    if (RValue_GetKind(value) == VALUE_ARRAY)
    {
        RefDynamicArrayOfRValue* array = value->pArray;
        // A value of array kind may still carry a null pointer, so that is tested before the
        // length. Returning here leaves both colour and curve alone.
        if (array == nullptr || array->Length() != 4)
        {
            ReportError("Invalid array passed to color property");
            return;
        }
        // Element 0 is alpha and goes to the top byte, matching GetColour: [1, 1, 0, 0] gives
        // 0xFF0000FF. The bytes are unsigned, so the shift by 24 cannot run into a sign bit.
        key->colour = ChannelByte(array->ElementAt(1)) | ChannelByte(array->ElementAt(2)) << 8 |
                      ChannelByte(array->ElementAt(3)) << 16 | ChannelByte(array->ElementAt(0)) << 24;
    }
    else
        key->colour = static_cast<uint32_t>(RValue_ToInt32(value));
    DropCurve(key);
}

PROPERTY(GetCurve)
{
    if (SeqProp_RefuseIndex(argc, args, 0))
        return;
    const auto* key = As<CCurveKey>(self);
    // Flag and pointer must both be set; otherwise the table number decides.
    if (key->curveEmbedded != 0 && key->embeddedCurve != nullptr)
        SeqProp_OutObject(result, key->embeddedCurve);
    else
        SeqProp_OutObject(result, AnimCurveManager::GetCurve(key->curve));
}

// A curve outside the curve table is held as the key's embedded curve.
PROPERTY(SetCurve)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    const RValue* value = &args[0];
    // A struct is taken as it is, while a number has to name a curve of the table. A curve outside
    // the table can therefore be assigned only as a struct.
    CAnimCurve* curve = SeqProp_IsObjectOfKind(value, OBJECT_KIND_ANIMCURVE)
                            ? static_cast<CAnimCurve*>(value->pObj)
                            : AnimCurveManager::GetCurve(RValue_ToInt32(value));
    if (curve == nullptr)
    {
        ReportError("Invalid curve passed to curve property of keyframe channel");
        return;
    }
    auto* key = As<CCurveKey>(self);
    // A table curve with index 7 stores 7, flag 0 and a null pointer; a curve with index -1 stores
    // -1, flag 1 and its pointer. The key thus refers to its curve in one way at a time. Its value
    // or colour stays unchanged.
    key->curve = curve->index;
    key->curveEmbedded = curve->index == -1 ? 1 : 0;
    key->embeddedCurve = curve->index == -1 ? curve : nullptr;
    // Matters for the embedded case, where the key itself now points to a collected object.
    GC_WriteBarrier(key, curve);
}

PROPERTY(GetEvents)
{
    const auto* key = As<CMessageEventKey>(self);
    int32_t index = 0;
    if (SeqProp_GetterIndexed(argc, args, &index))
    {
        // With 3 events, indexes 0 to 2 are read; -1 and 3 are reported and result is not written
        // here.
        if (index < 0 || index >= key->eventCount)
            SeqProp_ReportRange("Trying to access entry %d in an array with %d elements", index, key->eventCount);
        else
            SeqProp_OutText(result, key->events[index]);
        return;
    }
    SeqProp_NewArrayResult(result);
    for (int32_t i = 0; i < key->eventCount; ++i)
    {
        // One temporary per event, destroyed only after the push. A null event becomes an empty
        // string, so positions in the array still match event indexes.
        RValue element = {};
        RValue_InitString(&element, key->events[i] != nullptr ? key->events[i] : "");
        result.pArray->Push(&element);
        RValue_Destroy(&element);
    }
}

PROPERTY(SetEvents)
{
    (void)result;
    int32_t index = 0;
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        ReportError("Can't currently set an individual element of the events property");
        return;
    }
    RefDynamicArrayOfRValue* array = SeqProp_ArrayOf(&args[0]);
    if (array == nullptr)
        return;
    // Every entry is checked before AllocateEvents is called, so a bad one leaves the events
    // unchanged. A string value without text is refused too, as there would be nothing to
    // duplicate below.
    for (int32_t i = 0; i < array->Length(); ++i)
    {
        const RValue* entry = array->ElementAt(i);
        if (RValue_GetKind(entry) != VALUE_STRING || RValue_GetStringText(entry) == nullptr)
        {
            ReportError("Entry %d in array passed to events property is not a string", i);
            return;
        }
    }
    auto* key = As<CMessageEventKey>(self);
    key->AllocateEvents(array->Length());
    // Runs to the count now held by the key and gives it copies of its own, so the key does not
    // depend on the strings in the script's array.
    for (int32_t i = 0; i < key->eventCount; ++i)
        key->events[i] = VM_StrDup(RValue_GetStringText(array->ElementAt(i)));
}

const BuiltinStructAccessor kKeyframeProperties[] = {
    {"frame", GetFrame, SetFrame},         {"length", GetLength, SetLength},
    {"stretch", GetStretch, SetStretch},   {"disabled", GetDisabled, SetDisabled},
    {"channels", GetChannels, SetChannels},
};

// Begins every key table below, so channel can be reached whatever the kind of key.
#define CHANNEL {"channel", GetChannel, SetChannel}

const BuiltinStructAccessor kBaseKey[] = {CHANNEL};
const BuiltinStructAccessor kGraphicKey[] = {CHANNEL, {"spriteIndex", GetSpriteIndex, SetSpriteIndex}};
const BuiltinStructAccessor kInstanceKey[] = {CHANNEL, {"objectIndex", GetObjectIndex, SetObjectIndex}};
const BuiltinStructAccessor kParticleKey[] = {
    CHANNEL, {"particleSystemIndex", GetParticleSystemIndex, SetParticleSystemIndex}};
const BuiltinStructAccessor kSequenceKey[] = {CHANNEL, {"sequence", GetSequence, SetSequence}};
const BuiltinStructAccessor kSpriteFramesKey[] = {CHANNEL, {"imageIndex", GetImageIndex, SetImageIndex}};
const BuiltinStructAccessor kAudioKey[] = {CHANNEL,
                                           {"soundIndex", GetSoundIndex, SetSoundIndex},
                                           {"emitterIndex", GetEmitterIndex, SetEmitterIndex},
                                           {"playbackMode", GetPlaybackMode, SetPlaybackMode}};
// Three tables use the name value: this one, the string one and the real one. Each binds it to
// different accessors that cast to their own key type, so the rows cannot be swapped.
const BuiltinStructAccessor kBoolKey[] = {CHANNEL, {"value", GetBoolValue, SetBoolValue}};
const BuiltinStructAccessor kStringKey[] = {CHANNEL, {"value", GetStringValue, SetStringValue}};
const BuiltinStructAccessor kTextKey[] = {CHANNEL,
                                          {"text", GetText, SetText},
                                          {"wrap", GetWrap, SetWrap},
                                          {"alignmentV", GetAlignmentV, SetAlignmentV},
                                          {"alignmentH", GetAlignmentH, SetAlignmentH},
                                          {"fontIndex", GetFontIndex, SetFontIndex}};
const BuiltinStructAccessor kRealKey[] = {
    CHANNEL, {"value", GetRealValue, SetRealValue}, {"curve", GetCurve, SetCurve}};
// Both spellings lead to the same accessors and so to the same field.
const BuiltinStructAccessor kColourKey[] = {
    CHANNEL, {"color", GetColour, SetColour}, {"colour", GetColour, SetColour}, {"curve", GetCurve, SetCurve}};
const BuiltinStructAccessor kMessageKey[] = {CHANNEL, {"events", GetEvents, SetEvents}};

// KeyData_Properties uses its KeyDataView as an index into this table without a range check, so
// the rows must stay in the order of that enum and a new view needs its row at the matching place.
const std::span<const BuiltinStructAccessor> kKeyViews[] = {
    kBaseKey, kGraphicKey, kInstanceKey, kParticleKey, kSequenceKey, kSpriteFramesKey, kAudioKey,
    kBoolKey, kStringKey,  kTextKey,     kRealKey,     kColourKey,   kMessageKey,
};
} // namespace

std::span<const BuiltinStructAccessor> Keyframe_Properties()
{
    return kKeyframeProperties;
}

std::span<const BuiltinStructAccessor> KeyData_Properties(KeyDataView view)
{
    return kKeyViews[view];
}
