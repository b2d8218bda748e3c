/*
 * Builds the sound side of a game data file: chunks written through a GameDataWriter, and byte
 * images that stand on their own. The chunk writers put down a count and a zeroed offset table,
 * then append their records and aim the table's slots at them. WaveTone and WaveNoise compute
 * samples and hand them to WaveImage, whose result can serve as an entry for WriteAudio or
 * AudioGroupFile. Entries are found by their index, so their order matters.
 */
#include "tools/gamedata/GameDataAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace gamedata {

namespace {

// A count and a table of offsets, each pointing at what follows it.
uint32_t Table(ChunkBuilder& c, size_t count)
{
    c.U32(static_cast<uint32_t>(count));
    // Taken before the zeros, so slot i lies at table + 4 * i; a slot left unfilled stays 0.
    const uint32_t table = c.Position();
    c.Zeros(4 * count);
    return table;
}

// The clamp comes first, as a value well beyond full scale would not fit 16 bits. The range is
// symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5 rounds from 16383.5 to 16384.
int16_t Sample(double value)
{
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

// Copies the bits instead of converting the number, so 1.0f becomes 0x3F800000.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

void Put(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) { Put(out, &v, 4); }
void Put16(std::vector<uint8_t>& out, uint16_t v) { Put(out, &v, 2); }

} // namespace

ChunkBuilder& WriteSounds(GameDataWriter& w, const std::vector<std::optional<SoundDesc>>& sounds)
{
    ChunkBuilder& c = w.AddChunk("SOND");
    const uint32_t table = Table(c, sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        // A skipped sound keeps its slot, so the indices of later sounds do not shift.
        if (!sounds[i])
            continue;
        const SoundDesc& s = *sounds[i];
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        c.StringOffset(s.name).U32(s.storageKind).U32(0);
        if (s.fileName)
            c.StringOffset(*s.fileName);
        else
            c.U32(0);
        c.U32(0).U32(FloatBits(s.volume)).U32(0).S32(s.audioGroup).S32(s.audioIndex);
    }
    return c;
}

ChunkBuilder& WriteAudio(GameDataWriter& w, const std::vector<std::vector<uint8_t>>& entries)
{
    ChunkBuilder& c = w.AddChunk("AUDO");
    const uint32_t table = Table(c, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        c.U32(static_cast<uint32_t>(entries[i].size())).Bytes(entries[i].data(), entries[i].size());
    }
    return c;
}

ChunkBuilder& WriteAudioGroups(GameDataWriter& w, const std::vector<std::string>& names)
{
    ChunkBuilder& c = w.AddChunk("AGRP");
    const uint32_t table = Table(c, names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        c.StringOffset(names[i]);
    }
    return c;
}

std::vector<uint8_t> AudioGroupFile(const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint8_t> out(8, 0);
    Put(out, "AUDO", 4);
    const size_t lengthAt = out.size();
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(entries.size()));
    const size_t tableAt = out.size();
    out.resize(out.size() + 4 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // Counts the 8 leading bytes too: with two entries the first lies at 8 + 12 + 8 = 28, and
        // if it holds 10 bytes the second follows unpadded at 28 + 4 + 10 = 42.
        const auto offset = static_cast<uint32_t>(out.size());
        // Asks for out.data() afresh each time, since the appends may move the buffer.
        std::memcpy(out.data() + tableAt + 4 * i, &offset, 4);
        Put32(out, static_cast<uint32_t>(entries[i].size()));
        Put(out, entries[i].data(), entries[i].size());
    }
    const auto length = static_cast<uint32_t>(out.size() - lengthAt - 4);
    std::memcpy(out.data() + lengthAt, &length, 4);
    return out;
}

std::vector<uint8_t> WaveImage(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    Put(out, "RIFF", 4);
    // The bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data chunk's
    // head, then the samples. 24000 mono samples take 48000 bytes, which gives 48036 here.
    Put32(out, 36 + dataBytes);
    Put(out, "WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    Put(out, "data", 4);
    Put32(out, dataBytes);
    Put(out, samples.data(), dataBytes);
    return out;
}

std::vector<uint8_t> WaveTone(double frequency, double seconds, double amplitude, uint32_t rate)
{
    std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = Sample(amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
    return WaveImage(samples, rate, 1);
}

// The same seed gives the same burst again with the same standard library; the distribution's
// exact values may differ between libraries.
std::vector<uint8_t> WaveNoise(double seconds, double amplitude, uint32_t seed, uint32_t rate)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (int16_t& s : samples)
        s = Sample(amplitude * uniform(generator));
    return WaveImage(samples, rate, 1);
}

} // namespace gamedata
