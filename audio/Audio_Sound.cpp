/*
 * Holds the sound records and resolves audio ids to records and names. The block an id falls in
 * chooses between assets, buffer sounds, play queues and streams, and the remainder is the slot.
 * Playing branches on the record: Ogg data goes to the Ogg layer, the rest to the voice's own
 * mixer source. The name list runs parallel to the asset list, so one index serves both.
 */
#include "audio/Audio_Sound.h"

#include "audio/AudioIds.h"
#include "audio/Audio_BufferSound.h"
#include "audio/Audio_PlayQueue.h"
#include "audio/COggAudio.h"
#include "audio/Audio_Stream.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_Voice.h"
#include "audio/mixer/ZqOpenAL.h"

#include <cstring>

cOwningArrayDelete<cAudio_Sound*> g_AudioSounds;
cOwningArrayFree<char*> g_AudioSoundNames;

namespace
{
constexpr const char* kUndefinedName = "<undefined>";
}

cAudio_Sound::~cAudio_Sound()
{
    // audioData is not freed, because it points into the loaded game data and the record does not
    // own it.
    MemoryManager::Free(fileName);
    MemoryManager::Free(resolvedPath);
    if (mixerBuffer > 0 && alIsBuffer(static_cast<uint32_t>(mixerBuffer))) {
        const auto id = static_cast<uint32_t>(mixerBuffer);
        alDeleteBuffers(1, &id);
    }
}

bool cAudio_Sound::Play(CNoise* voice)
{
    if (GoesThroughOgg()) {
        // Resolved at the first play and kept in the record, so later plays reuse the path.
        if (streamedFromFile && resolvedPath == nullptr)
            resolvedPath = Audio_ResolveProgramFile(fileName);
        if (g_OggAudio.PlaySound(this, voice, -1) == -1)
            return false;
        voice->stopRequested = 0;
        voice->oggVoice = 1;
        voice->inUse = 1;
        return true;
    }
    // A queue record has no mixer buffer of its own, since its buffers sit on the voice's source;
    // the buffer test below would refuse it.
    if (isQueue) {
        alSetListenerMask(voice->listenerMask);
    } else {
        if (!HasMixerBuffer())
            return false;
        alBufferSetName(static_cast<uint32_t>(mixerBuffer), fileName != nullptr ? fileName : "");
    }
    alSourcePlay(Audio_SourceOf(voice));
    voice->stopRequested = 0;
    voice->oggVoice = 0;
    voice->inUse = 1;
    return true;
}

cAudio_Sound* Audio_GetSound(int32_t id)
{
    if (id < 0)
        return nullptr;
    // Queue ids start at 200000 and are table 2, so id 200003 gives table 2 and slot 3.
    const int32_t table = id / kAudioIdBlock;
    if (table == 3)
        return Audio_GetStream(id);
    const cOwningArrayDelete<cAudio_Sound*>& list =
        table == 1 ? g_AudioBufferSounds : table == 2 ? g_AudioPlayQueues : g_AudioSounds;
    const auto slot = static_cast<uint64_t>(id % kAudioIdBlock);
    return slot < list.Length() ? list[slot] : nullptr;
}

int32_t Audio_FindSoundByName(const char* name)
{
    // Runs from the end so that the last of several equal names wins; testing before the decrement
    // stops the unsigned index at 0 without wrapping.
    for (uint64_t i = g_AudioSoundNames.Length(); i-- > 0;) {
        const char* entry = g_AudioSoundNames[i];
        if (entry != nullptr && name != nullptr && std::strcmp(entry, name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const char* Audio_GetSoundNameByIndex(int32_t index)
{
    return g_AudioSoundNames[static_cast<uint64_t>(index)];
}

const char* Audio_GetSoundName(int32_t id)
{
    if (!Audio_IsEnabled())
        return kUndefinedName;
    // A voice id is swapped for the id of its sound before the range test, so the one test covers
    // both kinds.
    if (Audio_IsVoiceId(id)) {
        CNoise* voice = Audio_FindVoice(id);
        if (voice == nullptr)
            return kUndefinedName;
        id = voice->soundId;
    }
    if (id < 0 || static_cast<uint64_t>(id) >= g_AudioSoundNames.Length() || g_AudioSoundNames[id] == nullptr)
        return kUndefinedName;
    return g_AudioSoundNames[static_cast<uint64_t>(id)];
}

// Streams are not emptied here; Audio_FreeAll clears them separately.
void Audio_ClearSounds()
{
    g_AudioBufferSounds.Clear();
    g_AudioPlayQueues.Clear();
    g_AudioSounds.Clear();
    g_AudioSoundNames.Clear();
}
