// The frames of a sprite that a sequence of its own plays.
#include "animation/sequences/SequenceTracks.h"

#include <cmath>

float CSequenceSpriteFramesTrack::GetImageIndex(float head)
{
    IKeyframeStore* store = GetKeyframeStore();
    if (store == nullptr)
        return -1.0f;
    // No end-of-sequence rule: a NaN length never equals the head.
    const int32_t r = store->FindKeyAt(head, std::nanf(""));
    if (r < 0)
        return -1.0f;
    const KeyframeBase* key = store->At(r);
    const KeyframeBase* after = r + 1 < store->count ? store->At(r + 1) : nullptr;
    const auto* data = static_cast<const CSpriteFramesTrackKey*>(key->FirstKey());
    const auto* next = after != nullptr ? static_cast<const CSpriteFramesTrackKey*>(after->FirstKey()) : nullptr;
    if (data != nullptr)
    {
        const auto frame = static_cast<float>(data->imageIndex);
        if (next != nullptr)
            return frame + (head - key->frame) / (after->frame - key->frame) *
                               static_cast<float>(next->imageIndex - data->imageIndex);
        const float extent = key->length != 0.0f ? key->length : 1.0f;
        return frame + (head - key->frame) / extent;
    }
    return next != nullptr ? static_cast<float>(next->imageIndex) : -1.0f;
}
