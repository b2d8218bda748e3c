/*
 * Checks a group file's header and points each sound of the group at its entry inside the loaded
 * bytes. Nothing is copied, so the file data must outlive the use of those pointers.
 */
#include "audio/AudioGroupFile.h"

#include "audio/Audio_Sound.h"

#include <cstring>

namespace
{
constexpr uint32_t kTagOffset = 8;
constexpr uint32_t kLengthOffset = 12;
constexpr uint32_t kCountOffset = 16;
constexpr uint32_t kTableOffset = 20;

uint32_t ReadU32(const uint8_t* data, uint32_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, data + offset, 4);
    return value;
}

// The entry at an offset when its count and bytes lie in the file.
const uint8_t* Entry(const uint8_t* data, uint64_t size, uint32_t offset)
{
    // Sums are widened to 64 bits because an offset such as 0xFFFFFFFF plus 4 would wrap to 3 in
    // 32 bits and pass. The result points at the byte count, not at the bytes after it.
    if (offset == 0 || uint64_t{offset} + 4 > size)
        return nullptr;
    return uint64_t{offset} + 4 + ReadU32(data, offset) <= size ? data + offset : nullptr;
}
} // namespace

bool AudioGroupFile_IsValid(const uint8_t* data, int32_t size)
{
    if (size < static_cast<int32_t>(kCountOffset))
        return false;
    return std::memcmp(data + kTagOffset, "AUDO", 4) == 0 && ReadU32(data, kLengthOffset) != 0;
}

void AudioGroupFile_BindSounds(const uint8_t* data, int32_t size, int32_t group)
{
    const auto fileSize = static_cast<uint64_t>(size);
    const uint32_t count = fileSize >= kTableOffset ? ReadU32(data, kCountOffset) : 0;
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i) {
        cAudio_Sound* sound = g_AudioSounds[i];
        if (sound == nullptr || sound->audioGroup != group)
            continue;
        // A negative index such as -1 becomes 4294967295 and fails the bounds test, leaving the
        // sound without data.
        const auto index = static_cast<uint32_t>(sound->audioDataIndex);
        const uint64_t slot = kTableOffset + uint64_t{4} * index;
        sound->audioData = index < count && slot + 4 <= fileSize
                               ? Entry(data, fileSize, ReadU32(data, static_cast<uint32_t>(slot)))
                               : nullptr;
    }
}
