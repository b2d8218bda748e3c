#include "animation/sequences/SpriteSequence.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceEvents.h"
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

CSequenceSpriteFramesTrack* SpriteSequence_FramesTrack(const CSequence* sequence)
{
    CSequenceBaseTrack* first = sequence != nullptr ? sequence->tracks : nullptr;
    return first != nullptr && first->type == SEQUENCE_TRACK_SPRITE_FRAMES
               ? static_cast<CSequenceSpriteFramesTrack*>(first)
               : nullptr;
}

float SpriteSequence_FirstFrameKeyStart(const CSequence* sequence)
{
    CSequenceSpriteFramesTrack* frames = SpriteSequence_FramesTrack(sequence);
    IKeyframeStore* store = frames != nullptr ? frames->GetKeyframeStore() : nullptr;
    return store != nullptr && store->count > 0 ? store->At(0)->frame : -1.0f;
}

bool SpriteSequence_Advance(CSequence* sequence, float* head, float imageSpeed, float speedFactor, float fps,
                            int32_t id, float* imageIndex)
{
    float speed = sequence->playbackSpeed;
    if (sequence->playbackSpeedType == SEQUENCE_FRAMES_PER_SECOND)
        speed = fps != 0.0f ? speed / fps : 0.0f;
    const float previous = *head;
    float direction = imageSpeed * speedFactor;
    *head += direction * speed;
    bool finished = false;
    bool wrapped = false;
    Sequence_ApplyLoopMode(sequence, head, &direction, &finished, &wrapped);
    if (CSequenceSpriteFramesTrack* frames = SpriteSequence_FramesTrack(sequence))
        *imageIndex = frames->GetImageIndex(*head);
    if (sequence->playbackSpeed != 0.0f && sequence->messageEventKeyframes->GetKeyframeCount() > 0)
        Sequence_QueueMessageEvents(sequence, id, fps, speedFactor, direction, previous, *head);
    return finished || wrapped;
}
