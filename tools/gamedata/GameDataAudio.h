// The sound list ("SOND"), embedded audio ("AUDO") and audio group ("AGRP")
// chunks, audio group files, and the wave file images the tests put in
// them: tones and noise bursts.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gamedata {

// One sound record (36 bytes; the words at 8, 16 and 24 are zero).
struct SoundDesc
{
    std::string name;
    uint32_t storageKind = 101; // 101: wave data in memory
    std::optional<std::string> fileName;
    float volume = 1.0f;
    int32_t audioGroup = 0;
    int32_t audioIndex = 0; // entry of the "AUDO" table
};
// A missing sound is written as offset 0.
ChunkBuilder& WriteSounds(GameDataWriter& w, const std::vector<std::optional<SoundDesc>>& sounds);
// Each entry is a u32 byte count followed by the bytes.
ChunkBuilder& WriteAudio(GameDataWriter& w, const std::vector<std::vector<uint8_t>>& entries);

// The audio group names ("AGRP"): a count, then offsets of records that
// start with the offset of the name.
ChunkBuilder& WriteAudioGroups(GameDataWriter& w, const std::vector<std::string>& names);
// The file of an audio group: 8 unread bytes, "AUDO", the length of what
// follows, the entry count, entry offsets from the file's start and the
// entries (a u32 byte count and the bytes).
std::vector<uint8_t> AudioGroupFile(const std::vector<std::vector<uint8_t>>& entries);

// A RIFF WAVE image of 16-bit PCM samples (interleaved when stereo).
std::vector<uint8_t> WaveImage(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels);
// A mono sine tone of the amplitude (1.0 = full scale).
std::vector<uint8_t> WaveTone(double frequency, double seconds, double amplitude, uint32_t rate = 48000);
// A mono burst of uniform noise from a fixed seed.
std::vector<uint8_t> WaveNoise(double seconds, double amplitude, uint32_t seed, uint32_t rate = 48000);

} // namespace gamedata
