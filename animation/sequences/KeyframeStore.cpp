/*
 * Holds keyframes in a growing array sorted by frame and links three levels: a store points to
 * keyframes, and a keyframe points to keys through its channel map. Marking and change queries go
 * down these links. Keyframes and keys are left to the collector, so the destructors free only the
 * array or the map. AddKeyframe moves the caller's map into the new keyframe through TakeChannels.
 */
#include "animation/sequences/KeyframeStore.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/Keyframe_ScriptView.h"
#include "animation/sequences/Track_ScriptView.h"
#include "base/memory/MemoryManager.h"
#include "runtime/gc/GC_WriteBarrier.h"

namespace
{
ZqObjectBase* s_keyframePrototype = nullptr;
} // namespace

CTrackKeyBase* ChannelMap_FirstKey(ChannelMap* channels)
{
    if (channels == nullptr)
        return nullptr;
    // A hash of 0 marks a free slot, and slot order need not be channel order.
    for (int i = 0; i < channels->Capacity(); ++i)
        if (channels->ElementAt(i).hash != 0)
            return channels->ElementAt(i).value;
    return nullptr;
}

KeyframeBase::KeyframeBase() : CSequenceBaseClass(OBJECT_KIND_KEYFRAME), channels(new ChannelMap(1))
{
    InstallScriptView(&s_keyframePrototype, "SequenceKeyframe", "SequenceKeyframePrototype", Keyframe_Properties());
}

KeyframeBase::~KeyframeBase()
{
    delete channels;
}

bool KeyframeBase::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    channels->ForEach([this](ChannelMap::Element& e) { Sequence_Mark(this, e.value); });
    return true;
}

void KeyframeBase::RefreshChangeIndex()
{
    channels->ForEach([this](ChannelMap::Element& e) { TakeChildChange(e.value); });
}

// The map must not be null, nor the one already held, because that one is deleted first.
void KeyframeBase::TakeChannels(ChannelMap* map)
{
    delete channels;
    channels = map;
    channels->ForEach([this](ChannelMap::Element& e) { GC_WriteBarrier(this, e.value); });
}

CTrackKeyBase* KeyframeBase::Key(int32_t channel) const
{
    CTrackKeyBase** key = channels->FindValue(channel);
    return key != nullptr ? *key : nullptr;
}

template <>
void Keyframe<CRealTrackKey>::RefreshChangeIndex()
{
    channels->ForEach([this](ChannelMap::Element& e) {
        TakeChildChange(e.value);
        // The key names its curve by table number, so the key's own stamp would not show an edit
        // to the curve.
        TakeChildChange(AnimCurveManager::GetCurve(static_cast<CRealTrackKey*>(e.value)->curve));
    });
}

IKeyframeStore::IKeyframeStore() : CSequenceBaseClass(OBJECT_KIND_KEYFRAME_STORE)
{
    InstallGenericView("SequenceKeyframeStore");
    KeyframeStore_InstallKeyframesMember(this);
}

IKeyframeStore::~IKeyframeStore()
{
    MemoryManager::Free(keys);
}

bool IKeyframeStore::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    for (int32_t i = 0; i < count; ++i)
        Sequence_Mark(this, keys[i]);
    return true;
}

void IKeyframeStore::RefreshChangeIndex()
{
    for (int32_t i = 0; i < count; ++i)
        TakeChildChange(keys[i]);
}

bool IKeyframeStore::AddKeyframe(float frame, float length, bool stretch, bool /*disabled*/, ChannelMap* map)
{
    int32_t at = count;
    // Adding 15 to frames 0, 10, 20 sets at to 2, so the key at 20 moves up to index 3. Frames are
    // compared exactly: 10.01 can sit next to 10.
    for (int32_t i = 0; i < count; ++i)
    {
        if (keys[i]->frame == frame)
            return false;
        if (keys[i]->frame > frame && at == count)
            at = i;
    }
    if (count == capacity)
    {
        // Doubling gives capacities of 1, 2, 4, 8, so most insertions need no reallocation.
        capacity = capacity == 0 ? 1 : capacity * 2;
        MemoryManager::ReAllocInto(&keys, sizeof(KeyframeBase*) * static_cast<uint64_t>(capacity), __FILE__,
                                   __LINE__);
    }
    for (int32_t i = count; i > at; --i)
        keys[i] = keys[i - 1];
    ++count;
    KeyframeBase* keyframe = NewKeyframe();
    keyframe->frame = frame;
    keyframe->length = length;
    keyframe->stretch = stretch;
    keyframe->TakeChannels(map);
    keys[at] = keyframe;
    GC_WriteBarrier(this, keyframe);
    // The store is stamped as well, so it counts as changed even before a refresh walks its
    // keyframes.
    keyframe->MarkChanged();
    MarkChanged();
    return true;
}
