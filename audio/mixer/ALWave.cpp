/*
 * Walks the chunks of a RIFF image held in memory and passes the first data chunk to
 * alBufferFromPcm. The sample shape comes from the fmt chunk, which has to stand before the data.
 * A chunk that overruns the image, a format other than PCM or a missing chunk gives 0.
 */
#include "audio/mixer/ALWave.h"

#include "audio/mixer/ALBuffer.h"

#include <cstring>

namespace
{
constexpr uint16_t kFormatTagPcm = 1;

// Assembles the little-endian value byte by byte, so neither the host's byte order nor the
// alignment of p matters.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct WaveFormat
{
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

WaveFormat ReadFormatChunk(const uint8_t* body)
{
    WaveFormat format;
    format.tag = ReadU16(body);
    format.channels = ReadU16(body + 2);
    format.sampleRate = ReadU32(body + 4);
    // Byte rate and block align (8 bytes) follow and are not needed.
    format.bitsPerSample = ReadU16(body + 14);
    return format;
}
} // namespace

uint32_t alBufferFromWave(const void* image, int32_t size)
{
    if (image == nullptr || size < 4)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(image);
    const auto total = static_cast<uint32_t>(size);
    if (std::memcmp(bytes, "RIFF", 4) != 0 || total < 12 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return 0;

    bool haveFormat = false;
    WaveFormat format;
    uint32_t offset = 12;
    // offset never exceeds total, which keeps this unsigned subtraction from wrapping; the size
    // check and the guarded pad step below preserve that.
    while (total - offset >= 8) {
        const uint8_t* header = bytes + offset;
        const uint32_t chunkSize = ReadU32(header + 4);
        offset += 8;
        if (chunkSize > total - offset)
            return 0;
        const uint8_t* body = bytes + offset;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (chunkSize < 16)
                return 0;
            format = ReadFormatChunk(body);
            if (format.tag != kFormatTagPcm)
                return 0;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat)
                return 0;
            return alBufferFromPcm(body, static_cast<int32_t>(chunkSize), format.channels,
                                   format.bitsPerSample, static_cast<float>(format.sampleRate));
        }
        offset += chunkSize;
        // Chunks are padded to an even size, so one of 5 bytes takes 6. The pad byte may be absent
        // at the end of the image.
        if ((chunkSize & 1) != 0 && offset < total)
            offset += 1;
    }
    return 0;
}
