// Sequences built in code for the evaluation tests: tracks with keys on
// channel 0, parameter tracks with one value, and nested tracks.
#pragma once

#include "animation/sequences/CSequence.h"
#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"

namespace seqbuild
{
// A keyframe of the track's store with key on channel 0.
inline void AddKey(CSequenceBaseTrack* track, float frame, float length, CTrackKeyBase* key, bool stretch = false)
{
    key->channel = 0;
    auto* map = new ChannelMap(1);
    map->Insert(0, key);
    track->GetKeyframeStore()->AddKeyframe(frame, length, stretch, false, map);
}

inline CSequence* NewSequence(float length, int32_t loopmode = SEQUENCE_PLAY_ONCE, float speed = 30.0f,
                              int32_t speedType = SEQUENCE_FRAMES_PER_SECOND)
{
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->length = length;
    sequence->loopmode = loopmode;
    sequence->playbackSpeed = speed;
    sequence->playbackSpeedType = speedType;
    return sequence;
}

// A real parameter track of the id holding value on channels 0 and 1 over
// [0, length).
inline CSequenceBaseTrack* Parameter(int32_t id, float value, float length, bool creation = false)
{
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    track->builtinName = id;
    track->isCreationTrack = creation;
    for (int32_t channel = 0; channel < 2; ++channel)
    {
        auto* key = new CRealTrackKey();
        key->value = value;
        key->channel = channel;
        auto* map = new ChannelMap(2);
        map->Insert(channel, key);
        if (!track->GetKeyframeStore()->AddKeyframe(0.0f, length, false, false, map))
        {
            // The keyframe at 0 exists: the second channel joins it.
            delete map;
            track->GetKeyframeStore()->At(0)->channels->Insert(channel, key);
        }
    }
    return track;
}

inline CSequenceBaseTrack* InstanceTrack(int32_t object, std::initializer_list<float> frames, float length = 1.0f)
{
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_INSTANCE);
    for (float frame : frames)
    {
        auto* key = new CInstanceTrackKey();
        key->objectIndex = object;
        AddKey(track, frame, length, key);
    }
    return track;
}

inline CSequenceBaseTrack* SequenceTrack(const CSequence* nested, float frame, float length)
{
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_SEQUENCE);
    auto* key = new CSequenceTrackKey();
    key->sequence = nested->index;
    AddKey(track, frame, length, key);
    return track;
}
} // namespace seqbuild
