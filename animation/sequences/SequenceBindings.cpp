// What a sequence instance drives besides its node tree: the instances of
// its instance tracks and the emitters of its audio tracks, made at its
// first update and found again by track path; and letting them go.
#include "animation/particles/ParticleSystems.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackDrivers.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_VoiceControl.h"
#include "runtime/objects/CInstance.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/instances/Run_Command_Instance.h"

#include <vector>

namespace
{
// As a filter this matches any key that names an object; -1 matches none, because keys with object
// -1 are skipped before the filter is read.
constexpr int32_t kEveryObject = -3;
constexpr int32_t kFirstInstanceId = 10000; // replacements from here on are instance ids
constexpr uint32_t kDrivenFlags = INSTANCE_SEQUENCE_DRIVEN | INSTANCE_SEQUENCE_CREATED;

// Walks a track list as the drivers do, calling work(track) with the track
// pushed: clip-mask parts, the tracks of nested sequences (with keyframe, key
// and sequence pushed) and child tracks.
template <typename Work>
void WalkTracks(CSequenceBaseTrack* first, Work& work)
{
    for (CSequenceBaseTrack* track = first; track != nullptr; track = track->next)
    {
        // The pushed path identifies an entry in the maps, so each Push needs its Pop on the way
        // out, and work must leave the path as it found it.
        SequenceTrackPath_Push(track);
        work(track);
        if (track->type == SEQUENCE_TRACK_CLIPMASK)
        {
            auto* clip = static_cast<CSequenceClipMaskTrack*>(track);
            WalkTracks(clip->mask, work);
            WalkTracks(clip->subject, work);
        }
        if (track->type == SEQUENCE_TRACK_SEQUENCE)
            Sequence_ForEachKey(track, [&](KeyframeBase* keyframe, CTrackKeyBase* key) {
                CSequence* nested = SequenceManager::GetSequence(static_cast<CSequenceTrackKey*>(key)->sequence);
                // Leaves before the three pushes, so a key without a sequence keeps the path
                // balanced.
                if (nested == nullptr)
                    return;
                SequenceTrackPath_Push(keyframe);
                SequenceTrackPath_Push(key);
                // With keyframe, key and sequence on the path, one sequence nested under two keys
                // gets separate entries for each use.
                SequenceTrackPath_Push(nested);
                WalkTracks(nested->tracks, work);
                SequenceTrackPath_Pop();
                SequenceTrackPath_Pop();
                SequenceTrackPath_Pop();
            });
        WalkTracks(track->subTracks, work);
        SequenceTrackPath_Pop();
    }
}

// Calls visit(key) for every key of the track with keyframe and key pushed.
template <typename Visit>
void ForEachPushedKey(CSequenceBaseTrack* track, Visit visit)
{
    Sequence_ForEachKey(track, [&](KeyframeBase* keyframe, CTrackKeyBase* key) {
        SequenceTrackPath_Push(keyframe);
        SequenceTrackPath_Push(key);
        visit(key);
        SequenceTrackPath_Pop();
        SequenceTrackPath_Pop();
    });
}

int32_t CreateDrivenInstance(CSequenceInstance* owner, int32_t object, int32_t layerId)
{
    CInstance* made = layerId == -1 ? Command_InstanceCreateDepth(object, 0.0f, 0.0f, 0, owner, nullptr)
                                    : Command_InstanceCreateLayer(object, 0.0f, 0.0f, layerId, owner, nullptr);
    // An entry also holds -1 while it has no instance, so a failed creation is tried again by a
    // later bind.
    return made != nullptr ? made->m_id : -1;
}

// Out of the sequence; flags names what goes with it (a detached instance
// keeps the mark that its sequence element draws it).
void LetGo(CInstance* instance, uint32_t flags)
{
    instance->m_instanceFlags &= ~flags;
    instance->m_pSequenceInstance = nullptr;
}
} // namespace

// Gives each instance key an entry, or swaps the object of the keys that objectFilter matches. The
// caller must have the sequence pushed. With filter 5 and replacement 7, the entry of a key for
// object 5 becomes {key, 7, -1, true}, and a later bind whose filter does not match creates object
// 7; with replacement 10003 it becomes {key, -1, 10003, false} and adopts that instance.
void CSequenceInstance::BindInstances(CSequenceBaseTrack* first, int32_t objectFilter, int32_t replacement,
                                      int32_t layerId)
{
    auto work = [&](CSequenceBaseTrack* track) {
        if (track->type != SEQUENCE_TRACK_INSTANCE)
            return;
        ForEachPushedKey(track, [&](CTrackKeyBase* key) {
            const int32_t object = static_cast<CInstanceTrackKey*>(key)->objectIndex;
            if (object == -1)
                return;
            SequenceInstanceBinding* entry = instanceMap.FindCurrent();
            // The filter is compared with the key's own object, not with a replacement that an
            // earlier call stored in the entry.
            if (objectFilter == kEveryObject || objectFilter == object)
            {
                // The entry goes before the Destroy event runs, which may
                // reach this map again.
                const int32_t destroy =
                    entry != nullptr && entry->createdBySequence ? entry->instanceId : -1;
                if (entry != nullptr)
                    instanceMap.RemoveCurrent();
                // The id may outlive its instance, hence the lookup before destroying.
                if (Sequence_DrivenInstance(destroy) != nullptr)
                    Instance_DestroyById(destroy, true);
                const bool existing = replacement >= kFirstInstanceId;
                instanceMap.InsertCurrent({key, existing ? -1 : replacement, existing ? replacement : -1, !existing});
            }
            else if (entry != nullptr && entry->objectIndex != -1 && entry->instanceId == -1)
            {
                // Read the object first: creation runs events that may add entries.
                const int32_t made = CreateDrivenInstance(this, entry->objectIndex, layerId);
                // The entry is searched afresh, as the earlier pointer may no longer hold after
                // the events; if the entry is gone, nothing is recorded.
                if (SequenceInstanceBinding* again = instanceMap.FindCurrent())
                    again->instanceId = made;
            }
            else if (entry == nullptr)
            {
                const int32_t made = CreateDrivenInstance(this, object, layerId);
                if (made >= 0)
                    instanceMap.InsertCurrent({key, -1, made, true});
            }
        });
    };
    WalkTracks(first, work);
}

void CSequenceInstance::CreateAudioEmitters(CSequenceBaseTrack* first)
{
    auto work = [&](CSequenceBaseTrack* track) {
        if (track->type != SEQUENCE_TRACK_AUDIO)
            return;
        ForEachPushedKey(track, [&](CTrackKeyBase* key) {
            // A key that already has a voice is left alone, so repeated calls create no second
            // emitter.
            if (static_cast<CAudioTrackKey*>(key)->soundIndex == -1 || audioVoices.FindCurrent() != nullptr)
                return;
            const int32_t emitter = Audio_EmitterCreate();
            if (Audio_EmitterExists(emitter))
                audioVoices.InsertCurrent({-1, 1, emitter});
        });
    };
    WalkTracks(first, work);
}

void CSequenceInstance::DetachInstances()
{
    // Only the links are cut: the entries stay in the map, with the instance ids and
    // createdBySequence that ReleaseAll reads.
    instanceMap.ForEach([](SequenceInstanceBinding& entry) {
        if (CInstance* instance = Sequence_DrivenInstance(entry.instanceId))
            LetGo(instance, INSTANCE_SEQUENCE_DRIVEN);
    });
}

void CSequenceInstance::Pause()
{
    if (paused)
        return;
    paused = true;
    audioVoices.ForEach([](SequenceAudioVoice& voice) {
        if (voice.soundId != -1 && !Audio_IsPaused(voice.soundId))
            Audio_PauseSound(voice.soundId);
    });
    // Play resumes the voices but does not restore these links itself.
    DetachInstances();
}

void CSequenceInstance::Play()
{
    if (!paused)
        return;
    paused = false;
    audioVoices.ForEach([](SequenceAudioVoice& voice) {
        if (voice.soundId != -1 && Audio_IsPaused(voice.soundId))
            Audio_ResumeSound(voice.soundId);
    });
}

void CSequenceInstance::StopVoices()
{
    audioVoices.ForEach([](SequenceAudioVoice& voice) {
        if (voice.soundId != -1)
            Audio_StopSound(voice.soundId);
        // Forgetting the sound but keeping the emitter leaves the voice ready for another sound.
        voice.soundId = -1;
    });
}

void CSequenceInstance::ReleaseVoices()
{
    audioVoices.ForEach([](SequenceAudioVoice& voice) {
        // A voice whose emitter is gone is passed over, sound included; Clear then drops it with
        // the rest.
        if (!Audio_EmitterExists(voice.emitter))
            return;
        if (voice.soundId != -1)
            Audio_StopSound(voice.soundId);
        Audio_EmitterFree(voice.emitter);
    });
    audioVoices.Clear();
}

void CSequenceInstance::DetachWeakRefs()
{
    // Runs first because it also stops sounds whose emitter no longer exists, which ReleaseVoices
    // skips.
    StopVoices();
    ReleaseVoices();
    CSequenceBaseClass::DetachWeakRefs();
}

// Ends everything the instance drives: instances the sequence created are destroyed, adopted ones
// are only unlinked and live on.
void CSequenceInstance::ReleaseAll()
{
    // Destroy events run after the walk: they may reach the map.
    std::vector<int32_t> made;
    instanceMap.ForEach([&](SequenceInstanceBinding& entry) {
        if (CInstance* instance = Sequence_DrivenInstance(entry.instanceId))
        {
            if (entry.createdBySequence)
                made.push_back(entry.instanceId);
            else
                LetGo(instance, kDrivenFlags);
        }
    });
    // Emptied before the Destroy events, so that code they run finds no stale entries.
    instanceMap.Clear();
    // One Destroy event may take a later instance of the list with it, so each id is looked up
    // just before use.
    for (int32_t id : made)
        if (Sequence_DrivenInstance(id) != nullptr)
            Instance_DestroyById(id, true);
    ReleaseVoices();
    particleSystems.ForEach([](CHashMap<int32_t, int32_t>::Element& e) {
        if (e.value != -1)
            ParticleSystem_Destroy(e.value);
    });
    particleSystems.Init();
    particleKeys.Init();
}
