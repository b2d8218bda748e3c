/*
 * Keeps the table of sound records for files opened at run time. A stream's id is the id base plus
 * its slot, so a record must stay in its slot as long as the id may be used. Creating a stream
 * turns the name into a full path, takes the first empty slot and fills in a record marked as
 * streamed. Destroying one stops its voices and marks the record, which lookups then treat as
 * absent.
 */
#include "audio/Audio_Stream.h"

#include "audio/AudioIds.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"

#include <cstdio>

cOwningArrayDelete<cAudio_Sound*> g_AudioStreams;

namespace
{
constexpr int kProgramPathCapacity = 1024;
constexpr int kSavePathCapacity = 2048;

bool Readable(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

char* ResolveStreamFile(const char* name)
{
    if (LoadSave_SaveFileExists(name)) {
        char path[kSavePathCapacity];
        LoadSave_ResolveSavePath(path, sizeof path, name);
        return VM_StrDup(path);
    }
    return Audio_ResolveProgramFile(name);
}
} // namespace

char* Audio_ResolveProgramFile(const char* name)
{
    char path[kProgramPathCapacity];
    // The path counts only if the resolver reports 0, the text is not empty and the file really
    // opens. The buffer is local, so the caller gets a copy.
    if (LoadSave_ResolveBundlePath(path, sizeof path, name) != 0 || path[0] == '\0' || !Readable(path))
        return nullptr;
    return VM_StrDup(path);
}

cAudio_Sound* Audio_GetStream(int32_t id)
{
    // The subtraction runs in 64 bits because a very negative id would overflow 32. Id 299999
    // gives slot -1 and so null.
    const int64_t slot = int64_t{id} - kAudioStreamIdBase;
    if (slot < 0 || slot >= kAudioIdBlock || static_cast<uint64_t>(slot) >= g_AudioStreams.Length())
        return nullptr;
    cAudio_Sound* stream = g_AudioStreams[static_cast<uint64_t>(slot)];
    return stream != nullptr && !stream->destroyed ? stream : nullptr;
}

int32_t Audio_CreateStream(const char* fileName)
{
    char* path = fileName != nullptr ? ResolveStreamFile(fileName) : nullptr;
    if (path == nullptr) {
        g_pDebugConsole->Output("audio_create_stream : could not file file '%s'\n",
                                fileName != nullptr ? fileName : "");
        return -1;
    }
    uint64_t slot = 0;
    // Only a null entry is reused. A destroyed record still fills its slot, so its id is not
    // handed out again while the record is there. With slots 0 and 1 taken and 2 null, the new id
    // is 300002.
    while (slot < g_AudioStreams.Length() && g_AudioStreams[slot] != nullptr)
        ++slot;
    if (slot >= static_cast<uint64_t>(kAudioIdBlock)) {
        // No record owns the path yet, so it is freed here.
        MemoryManager::Free(path);
        return -1;
    }
    if (slot == g_AudioStreams.Length())
        g_AudioStreams.SetLength(slot + 1);
    auto* stream = new cAudio_Sound;
    stream->streamedFromFile = 1;
    stream->compressedInMemory = 1;
    stream->fileName = path;
    // A second copy, so that the two fields do not share one text.
    stream->resolvedPath = VM_StrDup(path);
    stream->mixerBuffer = 0;
    stream->channels = 1;
    stream->length = 0.0f;
    g_AudioStreams[slot] = stream;
    return kAudioStreamIdBase + static_cast<int32_t>(slot);
}

int32_t Audio_DestroyStream(int32_t id)
{
    if (id < kAudioStreamIdBase || id >= kAudioVoiceIdBase) {
        g_pDebugConsole->Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    // A destroyed record keeps its slot until the Ogg layer lets go of it;
    // destroying it again still succeeds.
    const auto slot = static_cast<uint64_t>(id - kAudioStreamIdBase);
    // Reads the table directly, because Audio_GetStream hides destroyed records and a repeated
    // destroy has to find them.
    cAudio_Sound* stream = slot < g_AudioStreams.Length() ? g_AudioStreams[slot] : nullptr;
    if (stream == nullptr)
        return -1;
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        if (CNoise* voice = g_AudioVoices[i]; voice->inUse && voice->soundId == id)
            Audio_StopVoice(voice, true);
    stream->destroyed = 1;
    return 1;
}
