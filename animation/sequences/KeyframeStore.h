// Keyframe stores: the keyframes of a track (or of a sequence's message and
// moment events), kept sorted by frame with no two at the same frame. Each
// keyframe maps channel numbers to keys.
#pragma once

#include "animation/sequences/SequenceKeys.h"
#include "base/containers/HashMap.h"

using ChannelMap = CHashMap<int32_t, CTrackKeyBase*>;

// The key in the first occupied slot of the map (a keyframe's data); null
// for an empty map.
CTrackKeyBase* ChannelMap_FirstKey(ChannelMap* channels);

class KeyframeBase : public CSequenceBaseClass
{
public:
    KeyframeBase();
    ~KeyframeBase() override;

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    void RefreshChangeIndex() override;

    // Frees the keyframe's own map and takes this one over, with the write
    // barriers to its keys.
    void TakeChannels(ChannelMap* map);
    // The key of a channel, or null.
    CTrackKeyBase* Key(int32_t channel) const;
    CTrackKeyBase* FirstKey() const { return ChannelMap_FirstKey(channels); }

    float frame = 0.0f;
    float length = 0.0f;
    bool stretch = false;
    bool disabled = false;
    ChannelMap* channels;
};

template <typename T>
class Keyframe : public KeyframeBase
{
public:
    void RefreshChangeIndex() override { KeyframeBase::RefreshChangeIndex(); }

    T* KeyAt(int32_t channel) const { return static_cast<T*>(Key(channel)); }
    T* First() const { return static_cast<T*>(FirstKey()); }
};

// Real keys may take their values from curves of the curve table: a change
// of such a curve is a change of the keyframe.
template <>
void Keyframe<CRealTrackKey>::RefreshChangeIndex();

// Position ranges found in a store, as pairs of key indices; -1 for none.
struct KeyframeRange
{
    int32_t first[2] = {-1, -1};
    int32_t last[2] = {-1, -1};

    // Visits the key indices of both sub-ranges in the order the head met them.
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (int slot = first[0] < 0 ? 1 : 0; slot <= (first[1] < 0 ? 0 : 1); ++slot)
        {
            const int32_t step = last[slot] >= first[slot] ? 1 : -1;
            for (int32_t i = first[slot];; i += step)
            {
                visit(i);
                if (i == last[slot])
                    break;
            }
        }
    }
};

class IKeyframeStore : public CSequenceBaseClass
{
public:
    IKeyframeStore();
    ~IKeyframeStore() override;

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    void RefreshChangeIndex() override;

    virtual int32_t GetKeyframeCount() const { return count; }
    // Inserts a keyframe in frame order and takes the channel map over;
    // false (nothing changed, the map not taken) when a keyframe already
    // has exactly this frame. The keyframe starts enabled: disabled is
    // taken from the records but not applied.
    bool AddKeyframe(float frame, float length, bool stretch, bool disabled, ChannelMap* map);
    KeyframeBase* At(int32_t index) const { return keys[index]; }

    // The key whose extent holds the position, or -1.
    int32_t FindKeyAt(float position, float sequenceLength) const;
    // The key's length; for a stretch key the distance to the next key (the
    // sequence length for the last) less 1; 0 for an index out of range.
    float GetKeySpan(int32_t index, float sequenceLength) const;
    // The keys that a head moving from a to b passes, from the first it
    // meets to the last; false when none.
    bool FindKeysInRange(float a, float b, int32_t* first, int32_t* last, float direction, bool endInclusive,
                         float sequenceLength) const;
    // The keys passed in one step under the loop mode (0 once, 1 loop, 2
    // ping-pong): up to two sub-ranges when the head wrapped or bounced.
    virtual bool FindKeyframeRange(int32_t loopMode, float inverseSpeed, float sequenceLength, float previousHead,
                                   float head, float direction, KeyframeRange& range, bool endInclusive,
                                   bool wrapped) const;

    KeyframeBase** keys = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

protected:
    virtual KeyframeBase* NewKeyframe() const = 0;

private:
    bool Covers(int32_t index, float position) const;
    float KeyEnd(int32_t index) const;
    int32_t LastKeyAtOrBefore(float position, bool inclusive) const;
};

template <typename T>
class CKeyFrameStore : public IKeyframeStore
{
public:
    Keyframe<T>* Frame(int32_t index) const { return static_cast<Keyframe<T>*>(keys[index]); }

protected:
    KeyframeBase* NewKeyframe() const override { return new Keyframe<T>(); }
};
