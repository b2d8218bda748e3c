// One playing copy of a sequence, shown by a sequence element of a room
// layer: its play head, direction, speed and play state, the evaluation-node
// tree of its last evaluation, and what its tracks drive (instances and
// voices by track path, particle systems by track id). Its id is its slot in
// the instance table.
#pragma once

#include "animation/sequences/CSequenceBaseClass.h"
#include "animation/sequences/TrackPath.h"

class CSequence;
class CSequenceBaseTrack;
class CParticleTrackKey;
class CTrackKeyBase;
class TrackEvalNode;

// An instance-track key occurrence: the instance it drives, or (objectIndex
// not -1, instanceId -1) an object to make an instance of on the next walk.
struct SequenceInstanceBinding
{
    CTrackKeyBase* key;
    int32_t objectIndex;
    int32_t instanceId;
    bool createdBySequence;
};

// An audio-key occurrence: its emitter and the voice playing on it.
struct SequenceAudioVoice
{
    int32_t soundId;
    int32_t startDirection;
    int32_t emitter;
};

class CSequenceInstance : public CSequenceBaseClass
{
public:
    CSequenceInstance();
    ~CSequenceInstance() override;

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    // Freed by the collector: the sounds its audio tracks started stop and
    // their emitters go, so neither outlives it.
    void DetachWeakRefs() override;

    // The sequence it plays, or null.
    CSequence* Sequence() const;

    // The first update's binding walk (object filter -1) and the override
    // (filter an object index, or -3 for every object): creates missing
    // instances and records replacements for the instance tracks of the list.
    void BindInstances(CSequenceBaseTrack* first, int32_t objectFilter, int32_t replacement, int32_t layerId);
    // One emitter per audio-key occurrence of the list that has none.
    void CreateAudioEmitters(CSequenceBaseTrack* first);
    // Lets go of the instances it drives: they stay, out of the sequence.
    void DetachInstances();
    // Pause: the voices pause and the driven instances are let go. Play:
    // the voices resume; the next evaluation takes the instances back.
    void Pause();
    void Play();
    // Stops every voice (sound id -1).
    void StopVoices();
    // Frees the emitters that still exist, stopping their voices first; the
    // audio map ends empty.
    void ReleaseVoices();
    // Destroys what it made (instances, emitters, particle systems) and
    // lets go of the rest; the maps end empty.
    void ReleaseAll();

    int32_t id = -1;
    int32_t sequence = -1;
    float headPosition = 0.0f;
    float lastHeadPosition = 0.0f; // before the last advance
    float headDirection = 1.0f;
    float speedScale = 1.0f;
    float volume = 1.0f;
    bool paused = false;
    bool finished = false;
    bool started = false;
    bool wrapped = false; // the last advance crossed an end of the sequence
    int32_t elementID = -1;
    TrackEvalNode* activeTracks = nullptr;
    TrackPathMap<SequenceInstanceBinding> instanceMap;
    TrackPathMap<SequenceAudioVoice> audioVoices;
    // Track id to particle system id, and to the particle key the drawing
    // of the track last found at the head (it makes the systems).
    CHashMap<int32_t, int32_t> particleSystems{8};
    CHashMap<int32_t, const CParticleTrackKey*> particleKeys{8};
};
