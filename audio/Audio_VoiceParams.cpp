/*
 * Reads and changes the playback settings of a sound or of one voice through a single id, which
 * SoundOf and VoiceOf resolve to one or the other, or to null while audio is off. A setting made
 * on a sound is stored there and, for gain, pitch and loop points, carried to its active voices;
 * one made on a voice touches that voice alone. Seeking, looping and loop points then split again,
 * because an Ogg voice is driven through g_OggAudio by channel and any other through its mixer
 * source. Changing the channel count discards all voices and sources and builds new ones.
 */
#include "audio/Audio_VoiceParams.h"

#include "audio/COggAudio.h"
#include "audio/AudioIds.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Limits.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/mixer/EndOfPlaybackManager.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Limits for the pitch a caller may store: a request of 0 is kept as 0.0039 and one of 1000 as
// 256, about eight octaves down and up from 1.
constexpr float kMinPitch = 0.0039f;
constexpr float kMaxPitch = 256.0f;
// The most voices a count may ask for: each is a mixer source that every
// block walks and an Ogg channel, and the tables are sized for all of them
// at once, so a count of a billion would ask for gigabytes.
constexpr int32_t kMaxChannelCount = 4096;

// The voice a voice id names, with audio on.
CNoise* VoiceOf(int32_t id)
{
    // VoiceOf and SoundOf test Audio_IsVoiceId in opposite senses, so one id never resolves
    // through both, and callers may try them in either order.
    return Audio_IsEnabled() && Audio_IsVoiceId(id) ? Audio_FindVoice(id) : nullptr;
}

// The sound a sound id names, with audio on.
cAudio_Sound* SoundOf(int32_t id)
{
    return Audio_IsEnabled() && !Audio_IsVoiceId(id) ? Audio_GetSound(id) : nullptr;
}

// A queue's voice never loops: a looping source would replay its queued
// buffers and never hand them back.
CNoise* LoopingVoiceOf(int32_t voiceId)
{
    CNoise* voice = VoiceOf(voiceId);
    return voice != nullptr && !Audio_IsQueueId(voice->soundId) ? voice : nullptr;
}

// Visits the voices now playing a sound. A voice whose stopCountdown is running is passed over
// even though it is still in use, so a late change does not reach a voice on its way out.
template <typename Operation>
void ForActiveVoicesOf(int32_t soundId, Operation operation)
{
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        CNoise* voice = g_AudioVoices[i];
        if (voice->inUse && voice->stopCountdown == 0 && voice->soundId == soundId)
            operation(voice);
    }
}

// Gives the length in seconds and keeps it on the sound, so the work is done once. An Ogg sound is
// asked for its stream info first; a sound still without a length is measured from its mixer
// buffer. The result can be 0 or negative when nothing is known, which is why callers that need a
// range raise it to 0.
float SoundLength(cAudio_Sound* sound)
{
    if (sound->length <= 0.0f && sound->GoesThroughOgg())
        g_OggAudio.ReadSoundInfo(sound);
    if (sound->length > 0.0f || !sound->HasMixerBuffer())
        return sound->length;
    const auto buffer = static_cast<uint32_t>(sound->mixerBuffer);
    int32_t size = 0, bits = 0, channels = 0, frequency = 0;
    // Clears any error left by earlier calls, so the check after the four queries speaks for them
    // alone.
    alGetError();
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    // Fewer than 8 bits would make bits / 8 zero, and no channels or no frequency would also
    // divide by zero. The failure is not stored, so the next call measures again.
    if (alGetError() != AL_NO_ERROR || channels <= 0 || bits < 8 || frequency <= 0)
        return -1.0f;
    // Bytes per channel over bytes per sample gives the sample count: 176400 bytes, 2 channels and
    // 16 bits give 88200 / 2 = 44100, which at 44100 Hz is 1 second.
    sound->length = static_cast<float>((size / channels) / (bits / 8)) / static_cast<float>(frequency);
    return sound->length;
}

// Records the loop point on the voice and sends the same value to whichever player drives it, so
// the getters agree with what was sent. Any param other than AL_LOOP_START is taken as the end.
void SendLoopPoint(CNoise* voice, uint32_t param, double seconds)
{
    (param == AL_LOOP_START ? voice->loopStart : voice->loopEnd) = seconds;
    if (!voice->oggVoice)
        alSourceSetLoopPoint(Audio_SourceOf(voice), param, seconds);
    else if (param == AL_LOOP_START)
        g_OggAudio.SetChannelLoopStart(voice->source, seconds);
    else
        g_OggAudio.SetChannelLoopEnd(voice->source, seconds);
}

// A NaN loop point counts as 0, below every other.
double LoopStartWithin(double t, double loopEnd, double length)
{
    // A loop end of 0 means none is set, and the length becomes the ceiling. With length 10, a
    // start of 5 becomes 3 if the end is 3 and stays 5 if the end is 0. The length must not be
    // negative, since std::clamp needs ordered bounds.
    return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, loopEnd > 0.0 ? loopEnd : length);
}

// Zero or less clears the loop end to 0; a positive end is raised to the loop start and then cut
// to the length. With start 3 and length 10, 2 becomes 3, 12 becomes 10 and -1 becomes 0.
double LoopEndWithin(double t, double loopStart, double length)
{
    // Without this a NaN would pass through std::max and std::min unchanged, as every comparison
    // with it is false.
    if (std::isnan(t))
        t = 0.0;
    const double lower = t > 0.0 ? loopStart : 0.0;
    return std::min(std::max(t, lower), length);
}

// 0 once a hard stop is asked for; the rate comes from the stream.
float OggVoicePosition(const CNoise* voice)
{
    cAudio_Sound* sound = Audio_GetSound(voice->soundId);
    if (voice->stopRequested || sound == nullptr)
        return 0.0f;
    if (sound->sampleRate <= 0)
        g_OggAudio.ReadSoundInfo(sound);
    return static_cast<float>(g_OggAudio.ChannelPosition(voice->source, sound->sampleRate));
}

// A missing sound and an unknown length both count as 0, which keeps the bounds of the loop points
// ordered.
double LengthOfVoiceSound(const CNoise* voice)
{
    cAudio_Sound* sound = Audio_GetSound(voice->soundId);
    return sound != nullptr ? std::max(SoundLength(sound), 0.0f) : 0.0;
}

// Clamps against the voice's own loop end, not the sound's, so voices of one sound can end up with
// different starts from the same request.
void VoiceLoopStart(CNoise* voice, double t)
{
    const double length = LengthOfVoiceSound(voice);
    SendLoopPoint(voice, AL_LOOP_START, LoopStartWithin(t, voice->loopEnd, length));
}

void VoiceLoopEnd(CNoise* voice, double t)
{
    const double length = LengthOfVoiceSound(voice);
    SendLoopPoint(voice, AL_LOOP_END, LoopEndWithin(t, voice->loopStart, length));
}
} // namespace

// The target is stored before Audio_SendGain runs, since that call is given only the voice. A gain
// set on a sound leaves the gain fields of its voices alone.
void Audio_SetGain(int32_t id, float gain, int32_t milliseconds)
{
    gain = Audio_NonNegative(gain);
    if (cAudio_Sound* sound = SoundOf(id)) {
        sound->gain.SetTarget(gain, milliseconds);
        if (milliseconds == 0)
            ForActiveVoicesOf(id, Audio_SendGain);
    } else if (CNoise* voice = VoiceOf(id)) {
        voice->gain.SetTarget(gain, milliseconds);
        if (milliseconds == 0)
            Audio_SendGain(voice);
    }
}

float Audio_GetGain(int32_t id)
{
    if (const cAudio_Sound* sound = SoundOf(id))
        return sound->gain.Get();
    if (const CNoise* voice = VoiceOf(id))
        return voice->gain.Get();
    return 0.0f;
}

void Audio_SetPitch(int32_t id, float pitch)
{
    pitch = Audio_Clamp(pitch, kMinPitch, kMaxPitch);
    // Sends the effective pitch instead of the stored one, so a new sound pitch can reach voices
    // whose own pitch field has not changed.
    const auto send = [](CNoise* v) { alSourcef(Audio_SourceOf(v), AL_PITCH, Audio_EffectivePitch(v)); };
    if (cAudio_Sound* sound = SoundOf(id)) {
        sound->pitch = pitch;
        ForActiveVoicesOf(id, send);
    } else if (CNoise* voice = VoiceOf(id)) {
        voice->pitch = pitch;
        send(voice);
    }
}

// Returns the stored pitch, not the effective one, and 1 when the id resolves to nothing.
float Audio_GetPitch(int32_t id)
{
    if (const cAudio_Sound* sound = SoundOf(id))
        return sound->pitch;
    if (const CNoise* voice = VoiceOf(id))
        return voice->pitch;
    return 1.0f;
}

void Audio_SetTrackPosition(int32_t id, float seconds)
{
    if (!Audio_IsEnabled())
        return;
    // Written as a negated test so that NaN, like a negative time, becomes 0.
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    if (Audio_IsQueueId(id)) {
        g_pDebugConsole->Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    if (cAudio_Sound* sound = SoundOf(id)) {
        // A position at or past the end is ignored and the old one stays: 2.5 is refused for a
        // sound of 2.5 seconds. An unknown length refuses every position. Voices already playing
        // are not moved.
        if (seconds < SoundLength(sound))
            sound->trackPosition = seconds;
    } else if (CNoise* voice = VoiceOf(id); voice != nullptr && voice->oggVoice) {
        g_OggAudio.SeekChannel(voice->source, seconds);
    } else if (voice != nullptr && Audio_VoiceSounds(voice)) {
        alSourcef(Audio_SourceOf(voice), AL_SEC_OFFSET, seconds);
        Audio_CheckError("Set track position failed");
    }
}

float Audio_GetTrackPosition(int32_t id)
{
    // A queue has no position of its own: it is where its voice is.
    const bool queue = Audio_IsQueueId(id);
    if (const cAudio_Sound* sound = queue ? nullptr : SoundOf(id))
        return sound->trackPosition;
    // VoiceOf checks that audio is on, but the search by queue id does not go through it, so the
    // check is repeated here.
    const CNoise* voice = queue && Audio_IsEnabled() ? Audio_FindVoiceForSound(id) : VoiceOf(id);
    if (voice != nullptr && voice->oggVoice)
        return OggVoicePosition(voice);
    float seconds = 0.0f;
    if (voice != nullptr)
        alGetSourcef(Audio_SourceOf(voice), AL_SEC_OFFSET, &seconds);
    return seconds;
}

float Audio_GetLength(int32_t id)
{
    // A voice id is exchanged for its sound's id. One that finds no voice stays a voice id, which
    // SoundOf rejects, so the answer is -1.
    if (const CNoise* voice = VoiceOf(id))
        id = voice->soundId;
    cAudio_Sound* sound = SoundOf(id);
    return sound != nullptr ? SoundLength(sound) : -1.0f;
}

void Audio_SetLoop(int32_t voiceId, bool on)
{
    if (CNoise* voice = LoopingVoiceOf(voiceId)) {
        voice->loop = on ? 1 : 0;
        if (voice->oggVoice)
            g_OggAudio.SetChannelLooping(voice->source, on);
        else
            alSourcei(Audio_SourceOf(voice), AL_LOOPING, voice->loop);
    }
}

bool Audio_GetLoop(int32_t voiceId)
{
    const CNoise* voice = LoopingVoiceOf(voiceId);
    return voice != nullptr && voice->loop != 0;
}

// Start and end are each clamped against the other's current value, so order matters when moving a
// loop. Going from 1-2 to 5-6, setting the start first gives 2, so the end goes first; going back,
// the start goes first.
void Audio_SetLoopStart(int32_t id, double seconds)
{
    if (CNoise* voice = VoiceOf(id)) {
        VoiceLoopStart(voice, seconds);
    } else if (cAudio_Sound* sound = SoundOf(id)) {
        sound->loopStart = LoopStartWithin(seconds, sound->loopEnd, std::max(SoundLength(sound), 0.0f));
        // Voices receive the value already clamped for the sound, and each then clamps it again to
        // its own loop end.
        ForActiveVoicesOf(id, [sound](CNoise* v) { VoiceLoopStart(v, sound->loopStart); });
    }
}

void Audio_SetLoopEnd(int32_t id, double seconds)
{
    if (CNoise* voice = VoiceOf(id)) {
        VoiceLoopEnd(voice, seconds);
    } else if (cAudio_Sound* sound = SoundOf(id)) {
        sound->loopEnd = LoopEndWithin(seconds, sound->loopStart, std::max(SoundLength(sound), 0.0f));
        ForActiveVoicesOf(id, [sound](CNoise* v) { VoiceLoopEnd(v, sound->loopEnd); });
    }
}

double Audio_GetLoopStart(int32_t id)
{
    if (const cAudio_Sound* sound = SoundOf(id))
        return sound->loopStart;
    const CNoise* voice = VoiceOf(id);
    return voice != nullptr ? voice->loopStart : 0.0;
}

double Audio_GetLoopEnd(int32_t id)
{
    if (const cAudio_Sound* sound = SoundOf(id))
        return sound->loopEnd;
    const CNoise* voice = VoiceOf(id);
    return voice != nullptr ? voice->loopEnd : 0.0;
}

void Audio_SetVoiceListenerMask(int32_t voiceId, uint32_t mask)
{
    if (CNoise* voice = VoiceOf(voiceId)) {
        voice->listenerMask = mask;
        alSourceSetListenerMask(Audio_SourceOf(voice), mask);
    }
}

// Answers 1 for a sound id or a voice that is not found, as only voices carry a mask here.
uint32_t Audio_GetVoiceListenerMask(int32_t id)
{
    const CNoise* voice = VoiceOf(id);
    return voice != nullptr ? voice->listenerMask : 1u;
}

void Audio_SetChannelCount(int32_t count)
{
    if (!Audio_IsEnabled())
        return;
    count = std::clamp(count, 2, kMaxChannelCount);
    // Adds the remainder, so 5 becomes 6, 6 becomes 8 and 7 becomes 10; a request of 1 is first
    // raised to 2 and ends as 4. The second limit is needed because 4095 would become 4098.
    count = std::min(count + count % 4, kMaxChannelCount);
    if (count == g_AudioSourceCount)
        return;
    g_pDebugConsole->Output("Audio setting channel count to %d\n", count);
    // Everything is stopped and each source lets go of its buffer before the sources are deleted.
    // The loop needs the old g_AudioSourceCount and source table, so it has to come before the
    // deletion, and the new sources come last.
    Audio_StopAll(true);
    for (int32_t i = 0; i < g_AudioSourceCount; ++i)
        alSourcei(g_pAudioSources[i], AL_BUFFER, 0);
    Audio_DeleteSources();
    g_AudioVoices.Clear();
    g_EndOfPlaybackManager.StopAll();
    Audio_GenerateSources(count);
}
