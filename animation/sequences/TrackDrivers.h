// Track drivers: what an evaluated track does to the things it drives. A
// graphic track picks its sprite, a sequence track plays a nested sequence
// on a local clock, an audio track steers voices on its emitters, an
// instance track places, tints and shows or hides its instances, and a
// particle track steps its particle system.
#pragma once

#include "animation/sequences/KeyframeStore.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceTracks.h"

class CInstance;

namespace SequenceManager
{
// Before the node's matrix: the sprite at the head, and its origin added to
// the node's origin when addOrigin.
void EvaluateGraphicTrack(const SequenceEvalContext& context, TrackEvalNode* node, const float world[16],
                          CSequenceBaseTrack* track, bool addOrigin);
// Origin mode adds the origin of the nested sequence under the head; evaluate
// mode evaluates its tracks on the local clock (force: the node was evaluated).
void EvaluateSequenceTrack(const SequenceEvalContext& context, TrackEvalNode* node, const float world[16],
                           CSequenceBaseTrack* track, bool originMode, bool force = false);
void EvaluateAudioTrack(const SequenceEvalContext& context, TrackEvalNode* node, const float world[16],
                        CSequenceBaseTrack* track);
void EvaluateInstanceTrack(const SequenceEvalContext& context, TrackEvalNode* node, const float world[16],
                           CSequenceBaseTrack* track);
void EvaluateParticleTrack(const SequenceEvalContext& context, TrackEvalNode* node, const float world[16],
                           CSequenceBaseTrack* track);
} // namespace SequenceManager

// The instance with the id while it is not being destroyed; null otherwise.
CInstance* Sequence_DrivenInstance(int32_t id);

// Where a voice starts in its key, in frames: from the key's start when the
// head moves forwards, from its end when it moves backwards.
float AudioKey_StartPosition(int32_t startDirection, float head, float keyTime, float keyLength);

// An instance's placement read from a world matrix: the angle, the scales
// (one negative for a mirrored matrix) and the position.
struct DrivenPlacement
{
    float angle, xscale, yscale, x, y;
};
// previousAngle: the node's rotation, which tells which scale a mirror flips.
DrivenPlacement Sequence_DecomposeWorld(const float world[16], float previousAngle);

// Calls visit(keyframe, key) for every key of every keyframe of the store
// at the end of the track's link chain.
template <typename Visit>
void Sequence_ForEachKey(CSequenceBaseTrack* track, Visit visit)
{
    IKeyframeStore* store = track->GetLinkedKeyframeStore();
    if (store == nullptr)
        return;
    for (int32_t i = 0; i < store->count; ++i)
    {
        KeyframeBase* keyframe = store->At(i);
        keyframe->channels->ForEach([&](ChannelMap::Element& e) {
            if (e.value != nullptr)
                visit(keyframe, e.value);
        });
    }
}
