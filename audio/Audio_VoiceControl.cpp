/*
 * Starts, stops and pauses voices and answers queries by voice id or sound id. A play checks its
 * request, takes and starts a voice, lets the sound play on it and then registers it for the
 * end-of-playback event. Stops go through Audio_StopVoice: a soft stop mutes the voice and starts
 * a countdown that Audio_Tick ends with a hard stop. Ogg voices are paused, resumed and stopped
 * through the Ogg manager, other voices directly on their mixer source.
 */
#include "audio/Audio_VoiceControl.h"

#include "audio/AudioIds.h"
#include "audio/COggAudio.h"
#include "audio/AudioPlayRequest.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_Voice.h"
#include "audio/mixer/EndOfPlaybackManager.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/test/TestHooks.h"

namespace
{
TestSoundPlayObserver s_playObserver = nullptr;

// Runs the mixer operation on the voice's source and reports an error with
// the message of the operation.
void SourceOperation(const CNoise* voice, void (*operation)(uint32_t), const char* message)
{
    // Clears an earlier error, so that the code read below belongs to this operation.
    alGetError();
    operation(Audio_SourceOf(voice));
    // The message needs two integer placeholders: the sound id first, then the error code.
    if (const uint32_t code = alGetError(); code != AL_NO_ERROR)
        g_pDebugConsole->Output(message, voice->soundId, code);
}

bool IsPlayable(const CNoise* voice)
{
    return voice->inUse && Audio_GetSound(voice->soundId) != nullptr;
}

// Applies the operation to the voice with a voice id, or to every voice in
// use of a sound id.
template <typename Operation>
void ForVoicesOf(int32_t id, Operation operation)
{
    // The two paths treat stopping voices differently: a voice id does not find one, while a sound
    // id still reaches it as long as it is in use.
    if (Audio_IsVoiceId(id)) {
        if (CNoise* voice = Audio_FindVoice(id))
            operation(voice);
        return;
    }
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        if (g_AudioVoices[i]->inUse && g_AudioVoices[i]->soundId == id)
            operation(g_AudioVoices[i]);
}

// The voice a voice id names is found and sounds.
bool VoiceIdSounds(int32_t voiceId)
{
    const CNoise* voice = Audio_FindVoice(voiceId);
    return voice != nullptr && Audio_VoiceSounds(voice);
}

template <typename Test>
bool AnyVoiceOf(int32_t soundId, Test test)
{
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        const CNoise* voice = g_AudioVoices[i];
        if (voice->inUse && voice->soundId == soundId && test(voice))
            return true;
    }
    return false;
}
} // namespace

int32_t Audio_PlaySound(const AudioPlayRequest& request)
{
    // A true result means that the request is refused; no voice has been touched yet.
    if (request.Check())
        return -1;
    CNoise* voice = Audio_AllocVoice(request.soundId, request.priority);
    if (voice == nullptr)
        return -1;
    Audio_CheckError("Before playing sound");
    voice->Start(request);
    // Start has already put the voice on its emitter's list, so a failed play has to take it off
    // again.
    if (!request.sound->Play(voice)) {
        if (voice->emitter != nullptr)
            voice->emitter->RemoveVoice(voice);
        return -1;
    }
    Audio_CheckError("After playing sound");
    // A queue reports its played buffers instead of its end.
    if (!Audio_IsQueueId(voice->soundId))
        g_EndOfPlaybackManager.Register(Audio_SourceOf(voice), voice->voiceId, voice->soundId);
    // Reached only by plays that succeeded.
    if (s_playObserver != nullptr)
        s_playObserver(voice->soundId, voice->voiceId);
    return voice->voiceId;
}

void TestHooks_SetSoundPlayObserver(TestSoundPlayObserver observer)
{
    s_playObserver = observer;
}

void Audio_StopSound(int32_t id)
{
    if (!Audio_IsEnabled())
        return;
    if (Audio_IsVoiceId(id)) {
        // An unknown or already stopping voice is not found, and Audio_StopVoice ignores the null.
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        CNoise* voice = g_AudioVoices[i];
        // Idle voices are passed on too, because a queue's idle voice can still hold buffers;
        // Audio_StopVoice ignores the other idle ones. Voices already told to stop hard, such as
        // an Ogg voice whose channel is closing, are skipped.
        if (voice->soundId == id && !voice->stopRequested)
            Audio_StopVoice(voice, false);
    }
}

void Audio_StopVoice(CNoise* voice, bool hard)
{
    if (voice == nullptr)
        return;
    const bool queue = Audio_IsQueueId(voice->soundId);
    if (!voice->inUse && !queue)
        return;
    if (!hard) {
        // A repeated soft stop must not set the countdown back to 1, or the voice could be kept
        // from ever ending.
        if (voice->stopCountdown != 0)
            return;
        voice->stopCountdown = 1;
        voice->gain.SetTarget(0.0f, 0);
        // Puts the voice below ordinary requests, so ChooseVictim takes it before voices that are
        // still wanted.
        voice->priority = kAudioStoppingPriority;
        // The gain is sent now because Audio_Tick no longer sends it once the countdown runs.
        Audio_SendGain(voice);
        if (!queue)
            g_EndOfPlaybackManager.MarkStopped(Audio_SourceOf(voice));
        return;
    }
    // A voice with a running countdown was already marked when its soft stop began, so only a
    // direct hard stop marks it here.
    if (!queue && voice->stopCountdown == 0)
        g_EndOfPlaybackManager.MarkStopped(Audio_SourceOf(voice));
    voice->stopRequested = 1;
    // An Ogg voice stays in use until the Ogg layer's update sees its
    // channel closed.
    if (voice->oggVoice) {
        g_OggAudio.StopChannel(voice->source);
        return;
    }
    SourceOperation(voice, alSourceStop, "Error stopping sound %d error code %d\n");
    // Comes after the source has stopped, as the release detaches the buffer.
    Audio_ReleaseVoice(voice);
}

void Audio_StopAll(bool hard)
{
    // Idle voices need no check here: Audio_StopVoice returns early for them, unless they belong
    // to a queue.
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        Audio_StopVoice(g_AudioVoices[i], hard);
}

void Audio_StopGroup(int32_t group)
{
    if (!Audio_IsEnabled())
        return;
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        CNoise* voice = g_AudioVoices[i];
        const cAudio_Sound* sound = Audio_GetSound(voice->soundId);
        if (voice->inUse && sound != nullptr && sound->audioGroup == group)
            Audio_StopVoice(voice, false);
    }
}

void Audio_PauseVoice(CNoise* voice)
{
    // The Ogg manager keeps its own pause state per channel, addressed by the voice's source
    // index. A plain voice is paused only while its source plays, so one that has finished is left
    // alone.
    if (IsPlayable(voice) && voice->oggVoice)
        g_OggAudio.PauseChannel(voice->source);
    else if (IsPlayable(voice) && Audio_SourceState(voice) == static_cast<int32_t>(AL_PLAYING))
        SourceOperation(voice, alSourcePause, "Error pausing sound %d error code %d\n");
}

void Audio_ResumeVoice(CNoise* voice)
{
    if (IsPlayable(voice) && voice->oggVoice) {
        g_OggAudio.ResumeChannel(voice->source, voice);
        return;
    }
    // Playing a stopped source would start its sound again from the beginning, so only a paused
    // one is resumed.
    if (!IsPlayable(voice) || Audio_SourceState(voice) != static_cast<int32_t>(AL_PAUSED))
        return;
    alSetListenerMask(voice->listenerMask);
    SourceOperation(voice, alSourcePlay, "Error resuming sound %d error code %d\n");
}

void Audio_PauseSound(int32_t id)
{
    if (Audio_IsEnabled())
        ForVoicesOf(id, Audio_PauseVoice);
}

void Audio_ResumeSound(int32_t id)
{
    if (Audio_IsEnabled())
        ForVoicesOf(id, Audio_ResumeVoice);
}

void Audio_PauseAll()
{
    if (!Audio_IsEnabled())
        return;
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        Audio_PauseVoice(g_AudioVoices[i]);
}

void Audio_ResumeAll()
{
    if (!Audio_IsEnabled())
        return;
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        Audio_ResumeVoice(g_AudioVoices[i]);
}

bool Audio_IsPlaying(int32_t id)
{
    if (!Audio_IsEnabled())
        return false;
    if (Audio_IsVoiceId(id))
        return VoiceIdSounds(id);
    // Voices in a soft stop are left out, which matches the voice-id path, where Audio_FindVoice
    // skips them. A sound thus reads as not playing right after Audio_StopSound.
    return AnyVoiceOf(id, [](const CNoise* v) { return v->stopCountdown == 0 && Audio_VoiceSounds(v); });
}

bool Audio_IsPaused(int32_t id)
{
    if (!Audio_IsEnabled())
        return false;
    // Asks the mixer source itself, for Ogg voices as well.
    const auto paused = [](const CNoise* v) { return Audio_SourceState(v) == static_cast<int32_t>(AL_PAUSED); };
    if (Audio_IsVoiceId(id)) {
        const CNoise* voice = Audio_FindVoice(id);
        return voice != nullptr && paused(voice);
    }
    return AnyVoiceOf(id, paused);
}

bool Audio_SoundExists(int32_t id)
{
    if (!Audio_IsEnabled())
        return false;
    // A voice id exists only while its voice sounds, whereas a sound id exists as long as its
    // record is found, playing or not.
    if (Audio_IsVoiceId(id))
        return VoiceIdSounds(id);
    return Audio_GetSound(id) != nullptr;
}

int32_t Audio_GetType(int32_t id)
{
    const cAudio_Sound* sound = Audio_IsEnabled() ? Audio_GetSound(id) : nullptr;
    if (sound == nullptr)
        return -1;
    return sound->streamedFromFile ? 1 : 0;
}

int32_t Audio_GetSoundGroup(int32_t id)
{
    if (!Audio_IsEnabled())
        return -1;
    if (Audio_IsVoiceId(id)) {
        const CNoise* voice = Audio_FindVoice(id);
        if (voice == nullptr)
            return -1;
        // From here a voice id is handled as the id of the sound it plays. A voice that is
        // stopping has already given -1 above.
        id = voice->soundId;
    }
    const cAudio_Sound* sound = Audio_GetSound(id);
    return sound != nullptr ? sound->audioGroup : -1;
}
