// Sound records and the sound list: one record per sound asset of the game
// data file, looked up by audio id, with the parallel list of asset names.
#pragma once

#include "audio/mixer/AudioFadeValue.h"
#include "base/containers/cArray.h"

#include <cstdint>

class CNoise;

class cAudio_Sound
{
public:
    cAudio_Sound() = default;
    // Deletes the mixer buffer when the mixer still knows it.
    ~cAudio_Sound();
    cAudio_Sound(const cAudio_Sound&) = delete;
    cAudio_Sound& operator=(const cAudio_Sound&) = delete;

    // Sounds held as Ogg data are played by the Ogg layer, never from a
    // mixer buffer of their own.
    bool GoesThroughOgg() const { return streamedFromFile || compressedInMemory; }
    bool HasMixerBuffer() const { return mixerBuffer > 0; }
    // Starts the voice's source on this sound's buffer; false when the sound
    // has nothing the mixer can play.
    bool Play(CNoise* voice);

    char* fileName = nullptr; // owned
    AudioFadeValue gain{1.0f};
    float pitch = 1.0f;
    double loopStart = 0.0;
    double loopEnd = 0.0; // 0 or less: the whole sound
    // The sound's entry of the audio data chunk: a u32 byte count, then the
    // bytes. Points into the loaded game data.
    const uint8_t* audioData = nullptr;
    int32_t audioDataIndex = 0;
    int32_t mixerBuffer = -1; // -1 or 0: none
    uint8_t streamedFromFile = 0;
    uint8_t compressedInMemory = 0;
    uint8_t decodeOnLoad = 0;
    float length = 0.0f; // seconds; 0 or less until computed
    int32_t channels = 1;
    float trackPosition = 0.0f;
    int32_t audioGroup = 0;
    char* resolvedPath = nullptr; // owned: the Ogg file the layer opens
    int32_t sampleRate = 0;       // Hz; queues: the rate given at creation; Ogg sounds: filled by the Ogg layer
    int64_t sampleFrames = 0;
    uint8_t destroyed = 0; // streams: gone for lookups, deleted once silent

    // Buffer sounds and play queues.
    int32_t bufferId = -1; // the byte buffer a buffer sound was made from
    int32_t queueFormat = 0; // buffer data kind 1 (u8) or 4 (s16)
    int32_t queueChannels = 0; // 0 mono, 1 stereo, 2 positioned (mono)
    uint8_t isQueue = 0;
};

// The sound list (indexed by asset index) and its names (owned copies).
extern cOwningArrayDelete<cAudio_Sound*> g_AudioSounds;
extern cOwningArrayFree<char*> g_AudioSoundNames;

// The record a sound id names, or null: negative ids, empty or
// out-of-range slots of the sound, buffer-sound or queue lists, and
// destroyed streams.
cAudio_Sound* Audio_GetSound(int32_t id);
// The index of the last asset with exactly this name, or -1.
int32_t Audio_FindSoundByName(const char* name);
// The name-list entry at index; the caller has checked the index.
const char* Audio_GetSoundNameByIndex(int32_t index);
// A voice id names its sound; "<undefined>" for anything unknown.
const char* Audio_GetSoundName(int32_t id);
// Empties the sound list and the name list.
void Audio_ClearSounds();
