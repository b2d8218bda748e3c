/*
 * Maps a playback head on a sprite's own sequence to an image index, moves that head, and lists
 * the sequence's frame keys and messages. The functions reach the frames through the sequence's
 * first track, and -1 stands for no frame. The two stepping functions keep the old head, move it,
 * apply the loop mode, pick the frame at the new head and then queue the messages between the two
 * heads. They choose frames differently: one interpolates between keys, the other takes the
 * covering key's index as it is.
 */
#include "animation/sequences/SpriteSequence.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceEvents.h"
#include "animation/sequences/SequenceTracks.h"
#include "world/rooms/CLayer.h"
#include "base/support/MathUtil.h"
#include "graphics/sprites/Sprite.h"

#include <cmath>

// Between two keys the index is interpolated: image 2 at frame 10 and image 5 at frame 16 give 2 +
// 2/6 * 3 = 3 at head 12. The result can be fractional.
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
        // The last key has no successor to interpolate towards, so the index grows by one over the
        // key's length. A zero length counts as 1 to avoid dividing by zero.
        const float extent = key->length != 0.0f ? key->length : 1.0f;
        return frame + (head - key->frame) / extent;
    }
    // The covering keyframe holds no data here, so the following key's image stands in for it.
    return next != nullptr ? static_cast<float>(next->imageIndex) : -1.0f;
}

CSequenceSpriteFramesTrack* SpriteSequence_FramesTrack(const CSequence* sequence)
{
    CSequenceBaseTrack* first = sequence != nullptr ? sequence->tracks : nullptr;
    return first != nullptr && first->type == SEQUENCE_TRACK_SPRITE_FRAMES
               ? static_cast<CSequenceSpriteFramesTrack*>(first)
               : nullptr;
}

bool SpriteSequence_Messages(const CSequence* sequence, std::vector<SpriteSequenceMessage>& out)
{
    // Cleared before the null check, so a false result leaves no messages from an earlier call
    // behind.
    out.clear();
    const IKeyframeStore* store = sequence != nullptr ? sequence->messageEventKeyframes : nullptr;
    if (store == nullptr)
        return false;
    for (int32_t k = 0; k < store->GetKeyframeCount(); ++k) {
        const KeyframeBase* key = store->At(k);
        if (const auto* data = static_cast<const CMessageEventKey*>(key->FirstKey()))
            for (int32_t m = 0; m < data->eventCount; ++m)
                out.push_back({key->frame, data->events[m]});
    }
    return !out.empty();
}

// True means that the track exists, not that it has keys: without a store the result is true and
// the list empty. A keyframe without data is still listed, with image -1, so list positions match
// keyframe indices.
bool SpriteSequence_FrameKeys(const CSequence* sequence, std::vector<SpriteSequenceFrame>& out)
{
    out.clear();
    CSequenceSpriteFramesTrack* track = SpriteSequence_FramesTrack(sequence);
    if (track == nullptr)
        return false;
    if (const IKeyframeStore* store = track->GetKeyframeStore())
        for (int32_t k = 0; k < store->GetKeyframeCount(); ++k) {
            const KeyframeBase* key = store->At(k);
            const auto* data = static_cast<const CSpriteFramesTrackKey*>(key->FirstKey());
            out.push_back({key->frame, key->length, data != nullptr ? data->imageIndex : -1});
        }
    return true;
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
    // A speed of 30 per second at 60 fps moves the head 0.5 frames a step; with an fps of zero it
    // stands still.
    if (sequence->playbackSpeedType == SEQUENCE_FRAMES_PER_SECOND)
        speed = fps != 0.0f ? speed / fps : 0.0f;
    const float previous = *head;
    // Passed by pointer to the loop mode, whose changes to it then reach the message queue. It is
    // rebuilt on each call, unlike the direction a layer element stores.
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

namespace
{
// Gives the covering key's own index without interpolation. A missing track, store, key or key
// data ends in -1.
float CoveredFrame(const CSequence* sequence, float head)
{
    CSequenceSpriteFramesTrack* track = SpriteSequence_FramesTrack(sequence);
    IKeyframeStore* store = track != nullptr ? track->GetKeyframeStore() : nullptr;
    const int32_t at = store != nullptr ? store->FindKeyAt(head, sequence->length) : -1;
    const auto* key = at >= 0 ? static_cast<const CSpriteFramesTrackKey*>(store->At(at)->FirstKey()) : nullptr;
    return key != nullptr ? static_cast<float>(key->imageIndex) : -1.0f;
}
} // namespace

void SpriteSequence_StepElement(CLayerSpriteElement* element, CSequence* sequence, float step, double fps)
{
    // Must be read before the step is added, since it is the start of the range searched for
    // messages.
    const float previous = element->sequenceHeadPosition;
    element->sequenceHeadPosition += step;
    bool finished = false;
    bool wrapped = false;
    // The direction lives in the element, so a change made by the loop mode carries over to the
    // next step.
    Sequence_ApplyLoopMode(sequence, &element->sequenceHeadPosition, &element->sequenceHeadDirection, &finished,
                           &wrapped);
    element->imageIndex = CoveredFrame(sequence, element->sequenceHeadPosition);
    Sequence_QueueMessageEvents(sequence, element->id, static_cast<float>(fps), element->imageSpeed,
                                element->sequenceHeadDirection, previous, element->sequenceHeadPosition);
}

bool SpriteSequence_HeadAtIndex(const CSprite* sprite, float* index, float* head)
{
    CSequenceSpriteFramesTrack* frames = sprite != nullptr ? SpriteSequence_FramesTrack(sprite->sequence) : nullptr;
    const int32_t count = frames != nullptr ? frames->GetLinkedKeyframeCount() : 0;
    if (count <= 0)
        return false;
    // Both outputs are written only after the range check, so a false result leaves the caller's
    // values untouched.
    const float wrapped = Math_WrapF(*index, static_cast<float>(count));
    const float whole = std::floor(wrapped);
    // A NaN or infinite index names no keyframe.
    if (!(whole >= 0.0f && whole < static_cast<float>(count)))
        return false;
    // Index 2.25 takes keyframe 2; if that starts at frame 10 with length 8, the head becomes 0.25
    // * 8 + 10 = 12.
    const KeyframeBase* key = frames->GetLinkedKeyframeStore()->At(static_cast<int32_t>(whole));
    *index = wrapped;
    *head = (wrapped - whole) * key->length + key->frame;
    return true;
}
