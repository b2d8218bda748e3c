/*
 * Reads three chunks of the game data: the sound records, the audio group names and the sound data
 * itself. Audio_Load fills g_AudioSounds and g_AudioSoundNames, and Audio_WAVs then walks that
 * list to attach data, so it has to run after it. The first two tables begin with a count followed
 * by 4-byte image offsets, as does the third, and these are range-checked before use. A false
 * return means that loading cannot go on.
 */
#include "audio/Audio_LoadChunks.h"

#include "audio/AudioGroupTable.h"
#include "audio/Audio_PrepareSound.h"
#include "audio/Audio_Sound.h"
#include "base/memory/VMString.h"

#include <cstring>

namespace
{
// Nine 4-byte fields; the last one read, at offset 32, ends exactly at 36.
constexpr uint32_t kSoundRecordSize = 36;

// Storage kinds of the sound record. Below 100 is the old form, where any
// positive value means an Ogg file streamed from beside the game; 101 (and
// any other kind) is wave data played from a mixer buffer.
constexpr uint32_t kStreamedFromFile = 100;
constexpr uint32_t kCompressedInMemory = 102;
constexpr uint32_t kDecodeOnLoad = 103;

// Kinds 1 to 100 set both the streamed and the compressed flag, 102 sets only compressed, 103 only
// decodeOnLoad, and 0 or 101 none of them.
void SetStorage(cAudio_Sound* sound, uint32_t kind)
{
    const bool streamed = kind < kStreamedFromFile ? kind > 0 : kind == kStreamedFromFile;
    sound->streamedFromFile = streamed ? 1 : 0;
    sound->compressedInMemory = streamed || kind == kCompressedInMemory ? 1 : 0;
    sound->decodeOnLoad = kind == kDecodeOnLoad ? 1 : 0;
}

// The sound gets its own copy of the text, and a null string stays null.
char* CopyText(const char* text)
{
    return text != nullptr ? VM_StrDup(text) : nullptr;
}

// Everything that can fail is done before the allocation, so a null return leaves nothing to free
// and name unchanged.
cAudio_Sound* ReadSound(const ChunkReader& chunk, uint32_t record, char*& name)
{
    if (!chunk.ImageRecord(record, kSoundRecordSize, "sound record"))
        return nullptr;
    const GameDataImage& image = chunk.Image();
    const char* assetName = nullptr;
    const char* fileName = nullptr;
    if (!chunk.StringAtImageOffset(image.ReadU32(record), assetName, "sound name", true) ||
        !chunk.StringAtImageOffset(image.ReadU32(record + 12), fileName, "sound file name", true))
        return nullptr;
    auto* sound = new cAudio_Sound;
    name = CopyText(assetName);
    sound->fileName = CopyText(fileName);
    SetStorage(sound, image.ReadU32(record + 4));
    float volume = 1.0f;
    const uint32_t volumeBits = image.ReadU32(record + 20);
    // The field holds the bits of a float, so they are copied rather than converted: 0x3F800000
    // becomes 1.0.
    std::memcpy(&volume, &volumeBits, 4);
    sound->gain.SetTarget(volume, 0);
    sound->audioGroup = static_cast<int32_t>(image.ReadU32(record + 28));
    sound->audioDataIndex = static_cast<int32_t>(image.ReadU32(record + 32));
    // Neither the length nor the mixer buffer is read from the record, so they start as -1 and 0.
    sound->length = -1.0f;
    sound->mixerBuffer = 0;
    return sound;
}

// The entry at an image offset when its bytes lie in the image, else null.
const uint8_t* AudioEntry(const ChunkReader& chunk, uint32_t offset)
{
    // An offset of 0 means no entry and is not damage. An entry is a 4-byte size followed by that
    // many bytes, and the returned pointer is to the size, not to the data.
    if (offset == 0 || !chunk.ImageRecord(offset, 4, "audio entry"))
        return nullptr;
    const uint32_t size = chunk.Image().ReadU32(offset);
    if (!chunk.ImageRecord(offset + 4, size, "audio entry data"))
        return nullptr;
    return chunk.Image().base + offset;
}
} // namespace

bool Audio_Load(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "sound count") || !chunk.Table(4, count, 4, "sound offsets"))
        return false;
    // The old sounds are dropped only once the new table has passed its checks.
    Audio_ClearSounds();
    g_AudioSounds.SetLength(count);
    g_AudioSoundNames.SetLength(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = GameData_ReadU32(chunk.Data() + 4 + 4 * i);
        // An empty record keeps its place as a null entry, so later sounds stay at the index the
        // data gives them.
        if (record == 0)
            continue;
        char* name = nullptr;
        cAudio_Sound* sound = ReadSound(chunk, record, name);
        if (sound == nullptr)
            return false;
        g_AudioSounds[i] = sound;
        g_AudioSoundNames[i] = name;
    }
    return true;
}

bool AudioGroup_Load(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "audio group count") || !chunk.Table(4, count, 4, "audio group offsets"))
        return false;
    // With no groups the table is never created.
    if (count == 0)
        return true;
    g_AudioGroups.Create(static_cast<int32_t>(count));
    for (uint32_t g = 0; g < count; ++g) {
        const uint32_t record = GameData_ReadU32(chunk.Data() + 4 + 4 * g);
        const char* name = nullptr;
        // A zero offset skips the checks; the group still exists, with a null name.
        if (record != 0 && (!chunk.ImageRecord(record, 4, "audio group record") ||
                            !chunk.StringAtImageOffset(chunk.Image().ReadU32(record), name, "audio group name", true)))
            return false;
        g_AudioGroups.Get(static_cast<int32_t>(g))->SetName(name);
    }
    return true;
}

bool Audio_WAVs(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "audio count") || !chunk.Table(4, count, 4, "audio offsets"))
        return false;
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i) {
        cAudio_Sound* sound = g_AudioSounds[i];
        if (sound == nullptr)
            continue;
        // Called before the group test, so that the test sees any group it assigns.
        Audio_DefaultGroupWithoutTable(sound);
        // Other groups take their data from their own files.
        if (sound->audioGroup != 0)
            continue;
        // An index of -1 turns into 4294967295, fails the comparison with count and yields no
        // data.
        const auto index = static_cast<uint32_t>(sound->audioDataIndex);
        sound->audioData =
            index < count ? AudioEntry(chunk, GameData_ReadU32(chunk.Data() + 4 + 4 * index)) : nullptr;
        // A sound without data is accepted; loading stops only if the image has been marked as
        // damaged.
        if (sound->audioData == nullptr && GameData_IsDamaged())
            return false;
    }
    return true;
}
