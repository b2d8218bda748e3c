#include "audio/Audio_Tick.h"

#include "audio/Audio_BufferSound.h"
#include "audio/AudioGroupTable.h"
#include "audio/COggAudio.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_Listener.h"
#include "audio/Audio_PlayQueue.h"
#include "audio/Audio_Recording.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/mixer/EndOfPlaybackManager.h"
#include "audio/mixer/ZqOpenAL.h"

namespace
{
// A soft stop silences the voice at once and stops it for good on the
// second tick after (countdown 1, 2, 3).
constexpr int32_t kStopCountdownEnd = 3;

void TickVoice(CNoise* voice, int64_t now)
{
    if (voice->stopCountdown != 0) {
        if (++voice->stopCountdown >= kStopCountdownEnd)
            Audio_StopVoice(voice, true);
        return;
    }
    voice->gain.UpdateAt(now);
    Audio_SendGain(voice);
}
} // namespace

void Audio_Tick()
{
    if (!Audio_IsEnabled())
        return;
    g_EndOfPlaybackManager.PostEvents();
    const int64_t now = Mixer_RunnerClock();
    Mixer_SetFrameTime(now);
    // Groups advance their gain fades before the voices send their gains,
    // so a group's fade reaches its voices in the same frame.
    g_AudioGroups.Tick();
    if (g_pAudioListener != nullptr && alcGetCurrentContext() != nullptr)
        g_pAudioListener->Apply();
    Audio_CheckError("Audio_Tick Start");
    g_OggAudio.Update();
    for (const auto* list : {&g_AudioSounds, &g_AudioBufferSounds, &g_AudioPlayQueues})
        for (uint64_t i = 0; i < list->Length(); ++i)
            if (cAudio_Sound* sound = (*list)[i])
                sound->gain.UpdateAt(now);
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        if (CNoise* voice = g_AudioVoices[i]; voice->inUse)
            TickVoice(voice, now);
    Audio_UpdateEmitters();
    Audio_PollRecorders();
    Audio_ServiceQueues();
    Audio_CheckError("Audio_Tick End");
}

void Audio_PollOggOnMainThread()
{
    if (Audio_IsEnabled() && g_OggAudio.MainThreadPolling())
        g_OggAudio.Update();
}
