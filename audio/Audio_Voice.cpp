/*
 * Manages the voice pool and the table of mixer sources, which share one index. A play gets a
 * voice from Audio_AllocVoice; CNoise::Start then copies the request into it and ApplyRequest
 * passes the settings to the source. Audio_ReleaseVoice undoes the links to queue, emitter and
 * buffer but leaves the voice in the pool for reuse. The sources have to be generated before
 * voices can use them, and the Ogg layer has to stop before they are deleted.
 */
#include "audio/Audio_Voice.h"

#include "audio/AudioGroupTable.h"
#include "audio/COggAudio.h"
#include "audio/AudioBusManager.h"
#include "audio/AudioIds.h"
#include "audio/AudioPlayRequest.h"
#include "audio/Audio_Falloff.h"
#include "audio/Audio_PlayQueue.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_Limits.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/mixer/ZqOpenAL.h"

cOwningArrayDelete<CNoise*> g_AudioVoices;
uint32_t* g_pAudioSources = nullptr;
int32_t g_AudioSourceCount = 0;
// Holds until Audio_GenerateSources replaces it with the number of sources.
int32_t g_AudioMaxVoices = 127;
int32_t g_AudioNextVoiceId = kAudioFirstVoiceId;

namespace
{
constexpr int32_t kOggSlotCount = 4;
constexpr float kPlainMaxDistance = 100000.0f;

CNoise* NewVoice()
{
    const uint64_t slot = g_AudioVoices.Length();
    g_AudioVoices.SetLength(slot + 1);
    auto* voice = new CNoise;
    // Ties the voice to the source of the same index. This works only while the pool is no longer
    // than the source table, which the limit in Audio_AllocVoice ensures once the sources are
    // generated.
    voice->source = static_cast<int32_t>(slot);
    g_AudioVoices[slot] = voice;
    return voice;
}

// A positioned source: world coordinates, its falloff and the current model.
void Place(uint32_t id, float x, float y, float z, float reference, float maximum, float factor)
{
    alSourcef(id, AL_MAX_DISTANCE, maximum);
    alSourcei(id, AL_SOURCE_RELATIVE, 0);
    alSource3f(id, AL_POSITION, x, y, z);
    alSourcef(id, AL_REFERENCE_DISTANCE, reference);
    alSourcef(id, AL_ROLLOFF_FACTOR, factor);
    // Sent with each placement, so a falloff model changed since the source's last use counts for
    // this play.
    alSourcei(id, AL_DISTANCE_MODEL, Audio_GetFalloffModelEnum());
}

bool IsFinishedState(int32_t state)
{
    // The initial state counts as finished too: such a source is not playing and has nothing to
    // lose.
    return state == static_cast<int32_t>(AL_STOPPED) || state == static_cast<int32_t>(AL_INITIAL);
}

bool HasQueuedBuffers(const CNoise* voice)
{
    int32_t queued = 0;
    // OpenAL counts played buffers here as well until they are unqueued, so the result stays above
    // 0 until the queue has taken all of them back.
    alGetSourcei(Audio_SourceOf(voice), AL_BUFFERS_QUEUED, &queued);
    return queued > 0;
}

// A queue's own voice serves a play of the queue unless it still sounds.
bool QueueVoiceIsFree(const CNoise* voice)
{
    const cAudio_Sound* sound = Audio_GetSound(voice->soundId);
    if (!voice->inUse || sound == nullptr)
        return true;
    const int32_t state = Audio_SourceState(voice);
    return !sound->streamedFromFile && state != static_cast<int32_t>(AL_PLAYING) &&
           state != static_cast<int32_t>(AL_PAUSED);
}

// Lowest priority strictly below the request's; the first in pool order
// wins among equals.
CNoise* ChooseVictim(float priority, bool streamed)
{
    CNoise* victim = nullptr;
    // Starting from the request's priority makes the comparison strict. With voices at 5, 2 and 2,
    // a request of 3 takes the first voice at 2, while a request of 2 finds none.
    float lowest = priority;
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        CNoise* voice = g_AudioVoices[i];
        // An Ogg voice can be taken only for a sound that itself goes through the Ogg layer.
        if (voice->oggVoice && !streamed)
            continue;
        if (voice->priority < lowest) {
            lowest = voice->priority;
            victim = voice;
        }
    }
    return victim;
}
} // namespace

uint32_t Audio_SourceOf(const CNoise* voice)
{
    // An index outside the table gives 0, as every index does after Audio_DeleteSources has set
    // the count to 0.
    if (voice->source < 0 || voice->source >= g_AudioSourceCount)
        return 0;
    return g_pAudioSources[voice->source];
}

void Audio_GenerateSources(int32_t count)
{
    g_AudioSourceCount = count;
    g_pAudioSources = static_cast<uint32_t*>(
        MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(uint32_t), __FILE__, __LINE__, true));
    alGenSources(count, g_pAudioSources);
    Audio_CheckError("Generating AL sources");
    // The pool may now grow to exactly one voice per source: with a count of 128, slots 0 to 127
    // each have their own.
    g_AudioMaxVoices = count;
    g_OggAudio.Init(kOggSlotCount, count);
}

void Audio_DeleteSources()
{
    // The Ogg workers use the sources until they stop.
    g_OggAudio.StopAll();
    if (g_pAudioSources == nullptr)
        return;
    alDeleteSources(g_AudioSourceCount, g_pAudioSources);
    Audio_CheckError("Deleting AL sources");
    MemoryManager::Free(g_pAudioSources);
    // Clearing the pointer and the count makes a second call return early and keeps Audio_SourceOf
    // from reading freed memory.
    g_pAudioSources = nullptr;
    g_AudioSourceCount = 0;
}

CNoise* Audio_FindVoice(int32_t voiceId)
{
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        CNoise* voice = g_AudioVoices[i];
        // A voice in its soft stop is no longer found, so its id stops working for callers as soon
        // as the stop begins.
        if (voice->inUse && voice->stopCountdown == 0 && voice->voiceId == voiceId)
            return voice;
    }
    return nullptr;
}

CNoise* Audio_FindVoiceForSound(int32_t soundId)
{
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        CNoise* voice = g_AudioVoices[i];
        // The use flag is left out on purpose: a released voice keeps its sound id, and that is
        // how Audio_AllocVoice finds a queue's own voice again.
        if (voice->stopCountdown == 0 && voice->soundId == soundId)
            return voice;
    }
    return nullptr;
}

// Tries the cheapest choice first: the queue's own voice, then an idle or finished one, then a new
// one while the pool is below its limit, and last a voice of lower priority. Null means that all
// voices are busy and none ranks below the request.
CNoise* Audio_AllocVoice(int32_t soundId, float priority)
{
    const cAudio_Sound* sound = Audio_GetSound(soundId);
    if (Audio_IsQueueId(soundId))
        if (CNoise* voice = Audio_FindVoiceForSound(soundId); voice != nullptr && QueueVoiceIsFree(voice))
            return voice;
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        CNoise* voice = g_AudioVoices[i];
        // Even an idle voice is passed over while its source holds a queue's buffers, since
        // another sound on that source would disturb them.
        if (Audio_IsQueueId(voice->soundId) && HasQueuedBuffers(voice))
            continue;
        if (!voice->inUse)
            return voice;
        // The source state of an Ogg voice does not show whether it has ended, because the Ogg
        // layer restarts the source itself.
        if (voice->oggVoice)
            continue;
        if (IsFinishedState(Audio_SourceState(voice))) {
            // A plain sound that ran out may still be marked in use. Releasing it here drops its
            // emitter and buffer before the voice is reused.
            Audio_ReleaseVoice(voice);
            return voice;
        }
    }
    if (static_cast<int64_t>(g_AudioVoices.Length()) < g_AudioMaxVoices)
        return NewVoice();
    // A missing sound counts as not streamed, so it cannot push out an Ogg voice.
    CNoise* victim = ChooseVictim(priority, sound != nullptr && sound->GoesThroughOgg());
    if (victim != nullptr)
        Audio_StopVoice(victim, true);
    return victim;
}

void Audio_ReleaseVoice(CNoise* voice)
{
    // Only a queue's voice hands buffers back: a plain voice's processed
    // buffer is its sound's own.
    if (Audio_IsQueueId(voice->soundId))
        Audio_ReturnQueueBuffers(voice, voice->soundId, true);
    // The sound id and voice id stay as they are; only the use and stop flags are cleared.
    voice->inUse = 0;
    voice->stopCountdown = 0;
    voice->stopRequested = 0;
    // Whatever plays on the voice next is no longer the emitter's to move.
    if (voice->emitter != nullptr)
        voice->emitter->RemoveVoice(voice);
    voice->emitter = nullptr;
    // OpenAL refuses to change the buffer of a playing or paused source, so the source must have
    // stopped or never started before this call. Queue buffers have been handed back above, before
    // this detaches the rest.
    alSourcei(Audio_SourceOf(voice), AL_BUFFER, 0);
}

int32_t Audio_SourceState(const CNoise* voice)
{
    // Preset because a failed query writes nothing; the voice then reads as finished.
    int32_t state = static_cast<int32_t>(AL_INITIAL);
    alGetSourcei(Audio_SourceOf(voice), AL_SOURCE_STATE, &state);
    return state;
}

bool Audio_VoiceSounds(const CNoise* voice)
{
    const cAudio_Sound* sound = voice->inUse ? Audio_GetSound(voice->soundId) : nullptr;
    if (sound == nullptr)
        return false;
    // The Ogg layer starts and restarts its source itself: its voice sounds
    // until the layer's update releases it.
    if (sound->GoesThroughOgg())
        return true;
    const int32_t state = Audio_SourceState(voice);
    return state == static_cast<int32_t>(AL_PLAYING) || state == static_cast<int32_t>(AL_PAUSED);
}

float Audio_EffectiveGain(const CNoise* voice)
{
    const cAudio_Sound* sound = Audio_GetSound(voice->soundId);
    if (sound == nullptr)
        return voice->gain.Get();
    const double emitterGain = voice->emitter != nullptr ? voice->emitter->gain : 1.0;
    // Multiplied as doubles and narrowed once at the end. A sound at 0.5 on an emitter at 0.8, in
    // a group at 1 and with a voice gain of 0.5, gives 0.2.
    return Audio_FiniteProduct(double{sound->gain.Get()} * emitterGain * g_AudioGroups.GetGain(sound->audioGroup) *
                               voice->gain.Get());
}

float Audio_EffectivePitch(const CNoise* voice)
{
    const cAudio_Sound* sound = Audio_GetSound(voice->soundId);
    const double emitterPitch = voice->emitter != nullptr ? voice->emitter->pitch : 1.0;
    // Unlike the gain, a missing sound still leaves the emitter's pitch in the product. Sound 2,
    // voice 0.5 and emitter 1.5 give 1.5.
    return Audio_FiniteProduct((sound != nullptr ? sound->pitch : 1.0) * voice->pitch * emitterPitch);
}

void Audio_SendGain(const CNoise* voice)
{
    alSourcef(Audio_SourceOf(voice), AL_GAIN, Audio_EffectiveGain(voice));
}

void CNoise::Start(const AudioPlayRequest& request)
{
    stopCountdown = 0;
    // Each start takes a fresh id, so an id kept from an earlier sound on this voice does not
    // match the new one.
    voiceId = g_AudioNextVoiceId++;
    soundId = request.soundId;
    priority = request.priority;
    startOffset = request.offset;
    pitch = request.pitch;
    listenerMask = request.listenerMask;
    // A queue does not loop, since OpenAL never reports the buffers of a looping source as played
    // and the queue could not take them back.
    loop = request.sound->isQueue ? 0 : request.loop;
    gain.SetTarget(request.gain, 0);
    loopStart = request.sound->loopStart;
    loopEnd = request.sound->loopEnd;
    if (emitter != nullptr)
        emitter->RemoveVoice(this);
    // The emitter has to be set before ApplyRequest, which reads its gain, pitch, bus and
    // position.
    emitter = request.kind == AudioPlayRequest::kOnEmitter ? request.emitter : nullptr;
    if (emitter != nullptr)
        emitter->AddVoice(this);
    ApplyRequest(request);
}

void CNoise::ApplyRequest(const AudioPlayRequest& request)
{
    const uint32_t id = Audio_SourceOf(this);
    const cAudio_Sound* sound = request.sound;
    // Three cases: an Ogg sound only has source looping turned off, a queue gets no buffer here,
    // and a plain sound gets its buffer, offset and loop points.
    if (sound->GoesThroughOgg()) {
        alSourcei(id, AL_LOOPING, 0);
    } else if (!sound->isQueue) {
        alSourcei(id, AL_BUFFER, sound->mixerBuffer);
        // An offset of 2.5 starts 2.5 seconds in; -1 starts at the sound's own track position. The
        // offset refers to the attached buffer, so the buffer is set first.
        alSourcef(id, AL_SEC_OFFSET, startOffset != -1.0f ? startOffset : sound->trackPosition);
        alSourcei(id, AL_LOOPING, loop);
        alSourceSetLoopPoint(id, AL_LOOP_START, loopStart);
        alSourceSetLoopPoint(id, AL_LOOP_END, loopEnd);
    }
    Audio_SendGain(this);
    alSourcef(id, AL_PITCH, Audio_EffectivePitch(this));
    // Under the registry's lock: a bus freed on the collector thread
    // re-routes its emitters and sources under it.
    AudioBusManager::Lock();
    AudioBus* mainBus = g_pAudioBusManager != nullptr ? g_pAudioBusManager->MainBus() : nullptr;
    // A voice without an emitter goes to the main bus, or to none when there is no bus manager.
    alSourceSetBus(id, emitter != nullptr ? emitter->bus : mainBus);
    AudioBusManager::Unlock();
    // This call names no source, so it is made for each start, and Audio_ResumeVoice makes it
    // again before playing.
    alSetListenerMask(listenerMask);
    if (request.kind == AudioPlayRequest::kPlain) {
        alSourcef(id, AL_MAX_DISTANCE, kPlainMaxDistance);
        // Position 0 relative to the listener keeps the sound at the listener wherever that moves.
        // The position and velocity are written each time because the source may last have served
        // a positioned sound.
        alSourcei(id, AL_SOURCE_RELATIVE, 1);
        alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(id, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    } else if (emitter == nullptr) {
        Place(id, request.x, request.y, request.z, request.falloffRef, request.falloffMax, request.falloffFactor);
        alSource3f(id, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    } else {
        // The emitter as it is now: a move in the same step already counts.
        const CEmitter& e = *emitter;
        Place(id, e.x, e.y, e.z, e.falloffRef, e.falloffMax, e.falloffFactor);
        alSource3f(id, AL_VELOCITY, e.vx, e.vy, e.vz);
    }
}
