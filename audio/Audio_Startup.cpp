/*
 * Starts and stops the audio engine and reports what its output device runs at. Audio_Init opens
 * the mixer, then makes the bus manager, the voice sources and the listener. Audio_Prepare gives
 * the loaded sounds their buffers, so it needs the open mixer and a filled sound list.
 * Audio_FreeAll takes these down again and restores the defaults for another start.
 */
#include "audio/Audio_Startup.h"

#include "audio/AudioBusManager.h"
#include "audio/AudioGroupTable.h"
#include "audio/Audio_PrepareSound.h"
#include "audio/Audio_Stream.h"
#include "audio/AudioIds.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_Falloff.h"
#include "audio/Audio_Listener.h"
#include "audio/Audio_Recording.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/mixer/EndOfPlaybackManager.h"
#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/Mixer_Format.h"
#include "audio/mixer/ZqOpenAL.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <cstring>

namespace
{
constexpr int32_t kVoiceCount = 127 + 1;
constexpr int32_t kSystemEvent = 75;

void OpenMixer()
{
    ALCdevice_struct* device = alcOpenOutputDevice();
    ALCmixer_context* context = alcCreateMixerContext(device);
    // When the context cannot be made current, it is destroyed before the device it was created
    // on.
    if (!alcMakeContextCurrent(context)) {
        alcDestroyMixerContext(context);
        alcCloseOutputDevice(device);
    }
    Audio_CheckError("Initialising AL");
}

} // namespace

void Audio_Init()
{
    if (Audio_NoAudioSwitch()) {
        // Stored in the options so that the choice outlasts this call.
        g_Options.audioOption = 0;
        return;
    }
    if (!Audio_IsEnabled())
        return;
    OpenMixer();
    if (g_pAudioBusManager == nullptr)
        g_pAudioBusManager = new AudioBusManager;
    Audio_GenerateSources(kVoiceCount);
    alDistanceModel(AL_INVERSE_DISTANCE);
    Audio_CreateListener();
    g_pAudioListener->Apply();
    Audio_CheckError("Audio_Init");
}

void Audio_Prepare()
{
    if (!Audio_IsEnabled())
        return;
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i) {
        cAudio_Sound* sound = g_AudioSounds[i];
        if (sound == nullptr)
            continue;
        // Has to come before the group test: without a group table, a sound that carries group 2
        // becomes group 0 and is prepared now.
        Audio_DefaultGroupWithoutTable(sound);
        if (sound->audioGroup == 0)
            Audio_PrepareSound(sound, Audio_GetSoundNameByIndex(static_cast<int32_t>(i)));
    }
    // Runs after the loop, when the group numbers are settled.
    g_AudioGroups.AssignSounds();
}

void Audio_PostSystemStatus()
{
    const int32_t map = DsMap_CreateWithPairs(2, "event_type", 0.0, "audio_system_status", "status", 0.0, "available");
    Async_PostMapEvent(map, kSystemEvent);
}

void Audio_FreeAll()
{
    // Voices are stopped first, while their sources and sounds still exist.
    Audio_StopAll(true);
    ALCmixer_context* context = alcGetCurrentContext();
    if (context != nullptr) {
        // The device closes before the sources and sounds are deleted, and its pointer is cleared
        // so that nothing reaches the closed device through the context. The context itself stays
        // until the end, because deleting sound records still calls the mixer to release their
        // buffers.
        alcCloseOutputDevice(context->device);
        context->device = nullptr;
    }
    g_AudioGroups.FreeAll();
    Audio_FreeRecorders();
    Audio_DeleteSources();
    Audio_FreeListener();
    g_AudioEmitters.Clear();
    Audio_ClearSounds();
    g_AudioStreams.Clear();
    g_AudioVoices.Clear();
    // A restarted engine starts as a fresh one: voice ids, default listener
    // mask and falloff model as before the first start.
    g_AudioNextVoiceId = kAudioFirstVoiceId;
    Audio_SetDefaultListenerMask(1);
    Audio_SetFalloffModel(0);
    g_EndOfPlaybackManager.Clear();
    alcDestroyMixerContext(context);
    delete g_pAudioBusManager;
    g_pAudioBusManager = nullptr;
}

namespace {
// Null without a current context, and also once Audio_FreeAll has taken the device off the
// context.
const ALCdevice_struct* OutputDevice()
{
    const ALCmixer_context* context = alcGetCurrentContext();
    return context != nullptr ? context->device : nullptr;
}
} // namespace

int32_t Audio_GetOutputChannels()
{
    const ALCdevice_struct* device = OutputDevice();
    const uint32_t channels = device != nullptr ? Mixer_ChannelCount(device->format) : 0;
    // Stereo is the answer when there is no device or its format yields a count of 0, so callers
    // never get 0 channels.
    return channels != 0 ? static_cast<int32_t>(channels) : 2;
}

int32_t Audio_GetOutputSampleRate()
{
    const ALCdevice_struct* device = OutputDevice();
    // Without a device the answer is 48000, which a caller cannot tell from a device that really
    // runs at that rate.
    return device != nullptr ? static_cast<int32_t>(device->frequency) : 48000;
}
