// Which key a position lies in, and which keys a moving head passed.
#include "animation/sequences/KeyframeStore.h"

#include <algorithm>
#include <cfloat>

namespace
{
enum LoopMode : int32_t
{
    LOOP_ONCE = 0,
    LOOP_REPEAT = 1,
    LOOP_PING_PONG = 2,
};

// The share of a whole step below which a ping-pong move counts as a bounce.
constexpr float kFullStepShare = 0.99f;

void FindInto(const IKeyframeStore& store, int slot, KeyframeRange& range, float a, float b, float direction,
              bool inclusive, float length)
{
    store.FindKeysInRange(a, b, &range.first[slot], &range.last[slot], direction, inclusive, length);
}
} // namespace

// Covers treats this end as exclusive, so a stretch key hands over exactly at the next key's
// frame.
float IKeyframeStore::KeyEnd(int32_t index) const
{
    const KeyframeBase* key = keys[index];
    if (!key->stretch)
        return key->frame + key->length;
    return index + 1 < count ? keys[index + 1]->frame : FLT_MAX;
}

bool IKeyframeStore::Covers(int32_t index, float position) const
{
    return position >= keys[index]->frame && position < KeyEnd(index);
}

// Binary search on the sorted frames until low and mid meet. A gap gives -1: with keys of length 5
// at 0, 10 and 20, position 12 hits the key at 10 at once, while 17 closes in on that key and
// fails the final test.
int32_t IKeyframeStore::FindKeyAt(float position, float sequenceLength) const
{
    if (count == 0)
        return -1;
    int32_t low = 0;
    int32_t high = count;
    int32_t mid = count / 2;
    while (low != mid)
    {
        if (Covers(mid, position))
            return mid;
        if (position < keys[mid]->frame)
            high = mid;
        else
            low = mid;
        mid = (low + high) / 2;
    }
    if (Covers(mid, position))
        return mid;
    // The end of the sequence still belongs to a last key that ends there.
    const KeyframeBase* key = keys[mid];
    // Covers leaves out position 60 for a key at 50 of length 10, but in a sequence of length 60
    // that key is still returned.
    const float span = key->stretch ? FLT_MAX : key->length;
    if (mid == count - 1 && position == sequenceLength && key->frame + span == sequenceLength)
        return mid;
    return -1;
}

float IKeyframeStore::GetKeySpan(int32_t index, float sequenceLength) const
{
    if (index < 0 || index >= count)
        return 0.0f;
    const KeyframeBase* key = keys[index];
    if (!key->stretch)
        return key->length;
    const float next = index + 1 < count ? keys[index + 1]->frame : sequenceLength;
    // A stretch key at 10 followed by a key at 25 gives 14.
    return next - key->frame - 1.0f;
}

// Finds the first key past the position and steps back one. For position 10 in frames 0, 10, 20
// that is index 1 when inclusive, else 0. A position before the first key also gives 0, not -1.
int32_t IKeyframeStore::LastKeyAtOrBefore(float position, bool inclusive) const
{
    int32_t low = 0;
    int32_t high = count;
    while (low < high)
    {
        const int32_t mid = (low + high) / 2;
        const bool before = inclusive ? keys[mid]->frame <= position : keys[mid]->frame < position;
        if (before)
            low = mid + 1;
        else
            high = mid;
    }
    return std::max(low - 1, 0);
}

bool IKeyframeStore::FindKeysInRange(float a, float b, int32_t* first, int32_t* last, float direction,
                                     bool endInclusive, float sequenceLength) const
{
    if (count == 0)
        return false;
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    // Forwards the range is [low, high), backwards (low, high]; the end of
    // the sequence in the direction of travel is included when asked.
    const bool lowInclusive = direction > 0.0f || (endInclusive && low == 0.0f);
    const bool highInclusive = direction <= 0.0f || (endInclusive && high == sequenceLength);
    const float firstTime = keys[0]->frame;
    if (firstTime > high || (firstTime == high && !highInclusive))
        return false;
    // Inside the sequence, a key of length 0 at 10 is met once by a head going 8, 10, 12: the
    // first step leaves 10 out, the second takes it in. A stretch key has no end to test.
    auto endsBeforeLow = [&](int32_t index) {
        const KeyframeBase* key = keys[index];
        const float end = key->frame + key->length;
        return !key->stretch && (end < low || (end == low && !lowInclusive));
    };
    // This also keeps ++from below inside the array, since the last key is then known not to end
    // before the range.
    if (endsBeforeLow(count - 1))
        return false;
    int32_t from = LastKeyAtOrBefore(low, true);
    if (endsBeforeLow(from))
        ++from;
    const int32_t to = LastKeyAtOrBefore(high, highInclusive);
    // The range can fall into a gap: keys at 0 (length 5) and 20 with a head going from 8 to 12
    // give from 1 and to 0.
    if (to < from)
        return false;
    *first = a > b ? to : from;
    *last = a > b ? from : to;
    return true;
}

bool IKeyframeStore::FindKeyframeRange(int32_t loopMode, float inverseSpeed, float sequenceLength,
                                       float previousHead, float head, float direction, KeyframeRange& range,
                                       bool endInclusive, bool wrapped) const
{
    // The results of FindInto are dropped, so this reset to -1 is what marks a slot without keys
    // for the final test and for ForEach.
    range = KeyframeRange{};
    const float p = previousHead;
    const float h = head;
    const float d = direction;
    const float length = sequenceLength;
    switch (loopMode)
    {
    case LOOP_ONCE:
        FindInto(*this, 0, range, p, h, d, endInclusive, length);
        break;
    case LOOP_REPEAT:
        if (d > 0.0f ? (!wrapped && p <= h) : (!wrapped && h <= p))
        {
            FindInto(*this, 0, range, p, h, d, endInclusive, length);
            break;
        }
        // Wrapped at the end the head was moving to: up to it, then on from
        // the other end.
        if (!(endInclusive && p == (d > 0.0f ? length : 0.0f)))
            FindInto(*this, 0, range, p, d > 0.0f ? length : 0.0f, d, endInclusive, length);
        // With length 60, a head going forwards from 55 to 5 searches 55 to 60 in slot 0 and 0 to
        // 5 here.
        FindInto(*this, 1, range, d > 0.0f ? 0.0f : length, h, d, endInclusive, length);
        break;
    case LOOP_PING_PONG:
    {
        // The travel of one full step. With step 1 and length 60, a backwards move from 59.8 to
        // 59.2 is only 0.6, below 0.99, so it counts as a bounce: slot 0 takes 59.8 to 60, slot 1
        // takes 60 to 59.2.
        const float step = inverseSpeed > 0.0f ? 1.0f / inverseSpeed : 0.0f;
        const bool straight = d > 0.0f ? (!wrapped && p <= h && h - p >= kFullStepShare * step)
                                       : (!wrapped && h <= p && p - h >= kFullStepShare * step);
        if (straight)
        {
            FindInto(*this, 0, range, p, h, d, false, -1.0f);
            break;
        }
        // Bounced at the end behind the new direction: out to it against
        // the new direction, then back.
        const float end = d > 0.0f ? 0.0f : length;
        // A head already at the end has no way out to search, yet a move of no length could still
        // match a key lying across that end.
        if (!(endInclusive && (d > 0.0f ? p <= 0.0f : p >= length)))
            FindInto(*this, 0, range, p, end, -d, false, -1.0f);
        FindInto(*this, 1, range, end, h, d, endInclusive, length);
        break;
    }
    default:
        return false;
    }
    return range.first[0] >= 0 || range.first[1] >= 0;
}
