// Voices: one playing instance of a sound on one mixer source. The pool
// only grows, up to the maximum voice count; the voice in pool slot n plays
// on source n of the source table.
#pragma once

#include "audio/mixer/AudioFadeValue.h"
#include "base/containers/cArray.h"

#include <cstdint>

struct AudioPlayRequest;
class cAudio_Sound;
class CEmitter;

class CNoise
{
public:
    // Takes the next voice id and the request's settings, then sets the
    // source up for it.
    void Start(const AudioPlayRequest& request);
    void ApplyRequest(const AudioPlayRequest& request);

    uint8_t inUse = 0;
    int32_t stopCountdown = 0; // 0: not stopping; 1 to 3: frames since a soft stop
    uint8_t oggVoice = 0;
    uint8_t stopRequested = 0;
    int32_t source = -1; // index into the source table
    int32_t voiceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    uint8_t loop = 0;
    AudioFadeValue gain{1.0f};
    float startOffset = 0.0f; // seconds; -1: the sound's track position
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    double loopStart = 0.0;
    double loopEnd = 0.0;
    CEmitter* emitter = nullptr; // the emitter it plays on
};

// Priority of a voice that is stopping: it is stolen first.
constexpr float kAudioStoppingPriority = -1e9f;

extern cOwningArrayDelete<CNoise*> g_AudioVoices;
// Mixer source names, one per possible voice.
extern uint32_t* g_pAudioSources;
extern int32_t g_AudioSourceCount;
extern int32_t g_AudioMaxVoices;
// The id the next started voice gets.
extern int32_t g_AudioNextVoiceId;

uint32_t Audio_SourceOf(const CNoise* voice);
// Generates count mixer sources; the maximum voice count follows.
void Audio_GenerateSources(int32_t count);
// Deletes every source and the source table.
void Audio_DeleteSources();

// The voice in use, not stopping, with this voice id.
CNoise* Audio_FindVoice(int32_t voiceId);
// The first voice not stopping with this sound id, in use or not.
CNoise* Audio_FindVoiceForSound(int32_t soundId);
// A free, finished, new or stolen voice for a play, or null.
CNoise* Audio_AllocVoice(int32_t soundId, float priority);
void Audio_ReleaseVoice(CNoise* voice);

int32_t Audio_SourceState(const CNoise* voice);
// In use, its sound exists, and it goes through the Ogg layer or its
// source plays or is paused.
bool Audio_VoiceSounds(const CNoise* voice);
// Sound gain x emitter gain x its group's gain x voice gain (a missing
// sound counts 1, as does a missing emitter).
float Audio_EffectiveGain(const CNoise* voice);
// Sound pitch x voice pitch x emitter pitch (a missing sound or emitter
// counts 1).
float Audio_EffectivePitch(const CNoise* voice);
void Audio_SendGain(const CNoise* voice);
