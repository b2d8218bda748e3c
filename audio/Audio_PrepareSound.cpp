/*
 * Gives a sound record the mixer buffer it plays from, either by decoding its Ogg data or by
 * handing its wave bytes to the mixer, and later releases that buffer. Sounds without data and
 * sounds played by the Ogg layer are left as they are.
 */
#include "audio/Audio_PrepareSound.h"

#include "audio/AudioGroupTable.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Sound.h"
#include "audio/DecompressOgg.h"
#include "audio/mixer/ZqOpenAL.h"

#include <cstring>

void Audio_PrepareSound(cAudio_Sound* sound, const char* name)
{
    if (sound->audioData == nullptr || sound->GoesThroughOgg())
        return;
    if (sound->decodeOnLoad) {
        const uint32_t buffer = DecompressOgg(sound, name != nullptr ? name : "");
        sound->mixerBuffer = buffer != 0 ? static_cast<int32_t>(buffer) : -1;
        return;
    }
    uint32_t size = 0;
    // Copied bytewise because the entry need not be aligned for a 32-bit read; the wave bytes
    // start 4 bytes in, after the count.
    std::memcpy(&size, sound->audioData, 4);
    const uint32_t buffer = alBufferFromWave(sound->audioData + 4, static_cast<int32_t>(size));
    sound->mixerBuffer = Audio_CheckError() == AL_NO_ERROR && buffer != 0 ? static_cast<int32_t>(buffer) : -1;
}

void Audio_DefaultGroupWithoutTable(cAudio_Sound* sound)
{
    if (g_AudioGroups.Count() == 0)
        sound->audioGroup = 0;
}

void Audio_FreeSoundBuffer(cAudio_Sound* sound)
{
    if (sound->mixerBuffer > 0 && alIsBuffer(static_cast<uint32_t>(sound->mixerBuffer))) {
        const auto id = static_cast<uint32_t>(sound->mixerBuffer);
        alDeleteBuffers(1, &id);
    }
    // Both fields are reset, so a second call finds no buffer to delete and a later prepare
    // returns early until audioData is set again.
    sound->mixerBuffer = 0;
    sound->audioData = nullptr;
}
