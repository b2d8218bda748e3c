/*
 * Turns a stretch of a script byte buffer into a sound that voices can play, and takes it down
 * again. Creation checks the request, claims a slot in g_AudioBufferSounds, fills a mixer buffer
 * with a private copy of the bytes, and only then counts a use on the byte buffer. Freeing stops
 * the voices, gives that use back and empties the slot. The slot number is part of the id, so
 * entries must not move while their ids are in use.
 */
#include "audio/Audio_BufferSound.h"

#include "audio/AudioIds.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <cstring>

// A null entry is a free slot; freed slots are handed out again, so an old id can come to name a
// newer sound.
cOwningArrayDelete<cAudio_Sound*> g_AudioBufferSounds;

namespace
{
constexpr uint64_t kBufferSoundGrowth = 16;
constexpr int32_t kMinRate = 8000;
constexpr int32_t kMaxRate = 48000;
// The one channel mode with two channels: modes 0 and 2 both carry mono data.
constexpr int32_t kStereo = 1;

// Formats other than BUFFER_U8 are taken as 16-bit, so the caller checks the format first.
uint32_t MixerFormat(int32_t format, int32_t channels)
{
    const bool stereo = channels == kStereo;
    if (format == BUFFER_U8)
        return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Picks the lowest empty slot, or grows a full list: with 16 sounds in 16 slots it returns 16 and
// the length becomes 32. The slot is not reserved, so the caller has to store into it before the
// next call.
uint64_t FreeSlot()
{
    for (uint64_t i = 0; i < g_AudioBufferSounds.Length(); ++i)
        if (g_AudioBufferSounds[i] == nullptr)
            return i;
    const uint64_t slot = g_AudioBufferSounds.Length();
    g_AudioBufferSounds.SetLength(slot + kBufferSoundGrowth);
    return slot;
}

// The mixer buffer gets its own copy of the bytes: the device thread reads
// them while game code may resize or refill the byte buffer.
bool FillMixerBuffer(uint32_t mixerBuffer, uint32_t format, const uint8_t* bytes, int32_t length, int32_t rate)
{
    auto* copy = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(length), __FILE__, __LINE__, false));
    std::memcpy(copy, bytes, static_cast<size_t>(length));
    alBufferData(mixerBuffer, format, copy, length, rate);
    if (Audio_CheckError("Audio_CreateBufferSound(2)") != AL_NO_ERROR) {
        MemoryManager::Free(copy);
        return false;
    }
    // Ownership passes only after the mixer has taken the data, which is why the failure path
    // above frees the copy itself.
    alBufferSetOwnsData(mixerBuffer);
    return true;
}
} // namespace

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels)
{
    if (format != BUFFER_U8 && format != BUFFER_S16)
        ReportError_Plain("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
    IBuffer* bytes = BufferManager_Get(buffer);
    if (bytes == nullptr) {
        g_pDebugConsole->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", buffer);
        return -1;
    }
    if (bytes->m_type == BUFFER_GROW) {
        g_pDebugConsole->Output("audio_create_buffer_sound: unsupported buffer type (buffer_grow)\n");
        return -1;
    }
    if (bytes->m_usedSize == 0) {
        g_pDebugConsole->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", buffer);
        return -1;
    }
    // The clamped rate is used for both the mixer and the length below: 4000 becomes 8000 and
    // 96000 becomes 48000.
    rate = std::clamp(rate, kMinRate, kMaxRate);
    if (channels < 0 || channels > 2)
        ReportError_Plain("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
    // A negative offset starts at the first byte. The sum below is made in 64 bits, so a large
    // offset plus a large length cannot wrap round and pass the check.
    offset = std::max(offset, 0);
    // A negative length, like one past the end, asks for bytes outside the
    // used data.
    if (length < 0 || int64_t{offset} + length > bytes->m_usedSize) {
        g_pDebugConsole->Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d", offset,
            length);
        return -1;
    }
    // With 1000 used bytes and an offset of 200, a length of 0 becomes 800.
    if (length == 0)
        length = bytes->m_usedSize - offset;

    // The sound goes into its slot before any mixer call, so each failure below is undone by
    // clearing that slot.
    const uint64_t slot = FreeSlot();
    auto* sound = new cAudio_Sound;
    g_AudioBufferSounds[slot] = sound;
    uint32_t mixerBuffer = 0;
    alGenBuffers(1, &mixerBuffer);
    if (Audio_CheckError("Audio_CreateBufferSound(1)") != AL_NO_ERROR) {
        g_AudioBufferSounds.ClearSlot(slot);
        return -1;
    }
    sound->mixerBuffer = static_cast<int32_t>(mixerBuffer);
    if (!FillMixerBuffer(mixerBuffer, MixerFormat(format, channels), bytes->m_pData + offset, length, rate)) {
        g_AudioBufferSounds.ClearSlot(slot);
        g_pDebugConsole->Output(
            "audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
        return -1;
    }
    // From here on this is a real channel count, not the mode passed in: mode 2 is stored as 1.
    sound->channels = channels == kStereo ? 2 : 1;
    const int32_t bytesPerSample = format == BUFFER_U8 ? 1 : 2;
    // Seconds are bytes divided by bytes per second: 88200 bytes of 16-bit mono at 44100 give
    // 88200 / (44100 * 2 * 1) = 1.0.
    sound->length = static_cast<float>(length) / static_cast<float>(rate * bytesPerSample * sound->channels);
    sound->bufferId = buffer;
    // The use is counted last, so the early returns have nothing to give back;
    // Audio_FreeBufferSound takes it off again.
    ++bytes->m_inUseCount;
    return kAudioIdBlock + static_cast<int32_t>(slot);
}

int32_t Audio_FreeBufferSound(int32_t id)
{
    if (id < kAudioIdBlock)
        return 0;
    const auto slot = static_cast<uint64_t>(id - kAudioIdBlock);
    if (slot >= g_AudioBufferSounds.Length() || g_AudioBufferSounds[slot] == nullptr)
        return 0;
    // Voices are stopped while the sound still exists, since they are playing its data.
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        if (g_AudioVoices[i]->soundId == id)
            Audio_StopVoice(g_AudioVoices[i], true);
    // The byte buffer is looked up again by id because it may no longer exist; then there is no
    // count to lower.
    if (IBuffer* bytes = BufferManager_Get(g_AudioBufferSounds[slot]->bufferId); bytes != nullptr)
        if (--bytes->m_inUseCount < 0)
            g_pDebugConsole->Output("Decrementing buffer ref count to less than zero\n");
    g_AudioBufferSounds.ClearSlot(slot);
    return 1;
}

// Compares in the signed form the sound stores, skips empty slots and rebuilds the id from the
// position, so slot 3 gives kAudioIdBlock + 3.
int32_t Audio_FindBufferSound(uint32_t mixerBuffer)
{
    for (uint64_t i = 0; i < g_AudioBufferSounds.Length(); ++i)
        if (const cAudio_Sound* sound = g_AudioBufferSounds[i];
            sound != nullptr && sound->mixerBuffer == static_cast<int32_t>(mixerBuffer))
            return kAudioIdBlock + static_cast<int32_t>(i);
    return -1;
}
