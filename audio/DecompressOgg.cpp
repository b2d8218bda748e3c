/*
 * Turns a length-prefixed Ogg Vorbis sound in memory into one 16-bit mixer buffer. A memory reader
 * feeds the decoder, ReadAll collects the samples in a block that Grow enlarges, and the finished
 * block is handed to the buffer. Until that handover the samples belong to the OggDecodedSound,
 * which frees nothing itself, so the failure paths in DecompressOgg free them.
 */
#include "audio/DecompressOgg.h"

#include "audio/Audio_CheckError.h"
#include "audio/Audio_Sound.h"
#include "audio/OggReader.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr int32_t kFirstBlock = 1 << 16;

// Grows the block towards the expected size as decoding needs room.
bool Grow(OggDecodedSound& out, int32_t& capacity)
{
    // Doubling from 64 KB with the expected size as a cap gives, for 200000 bytes, blocks of
    // 65536, 131072 and 200000. ReadAll calls this while size is still below expected, so a full
    // block has room to grow.
    const int64_t next = std::min<int64_t>(std::max<int64_t>(int64_t{capacity} * 2, kFirstBlock), out.expected);
    void* block = MemoryManager::ReAlloc(out.samples, static_cast<uint64_t>(next), __FILE__, __LINE__);
    if (block == nullptr)
        return false;
    out.samples = static_cast<uint8_t*>(block);
    capacity = static_cast<int32_t>(next);
    return true;
}

// Stops early on a decoder error, at the end of the stream or when memory runs out; what was
// decoded until then stays in out, with size telling how much.
void ReadAll(OggVorbis_File* file, OggDecodedSound& out)
{
    int32_t capacity = 0;
    while (out.size < out.expected) {
        if (out.size == capacity && !Grow(out, capacity))
            return;
        const long got = Ogg_Read(file, out.samples + out.size, capacity - out.size);
        if (got < 0)
            g_pDebugConsole->Output("ov_read error: %d\n", static_cast<int>(got));
        if (got <= 0)
            return;
        out.size += static_cast<int32_t>(got);
    }
}
} // namespace

bool Ogg_DecodeWhole(OggMemoryReader* reader, const char* name, OggDecodedSound& out)
{
    OggVorbis_File file;
    const int opened = Ogg_OpenMemory(&file, reader);
    if (opened != 0) {
        g_pDebugConsole->Output("Error %d opening ogg stream for %s\n", opened, name);
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    // Buffers are mono or stereo: more channels would not fit their frames.
    if (info == nullptr || info->channels > 2) {
        g_pDebugConsole->Output("Error %d opening ogg stream for %s\n", OV_EIMPL, name);
        ov_clear(&file);
        return false;
    }
    const int64_t frames = ov_pcm_total(&file, -1);
    const int64_t bytes = frames * Ogg_FrameBytes(info);
    // Stereo frames take 4 bytes, so 536870911 frames still fit the 32-bit size and one more is
    // refused. A negative count is a decoder error code.
    if (frames < 0 || bytes > std::numeric_limits<int32_t>::max()) {
        g_pDebugConsole->Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n",
                                static_cast<int32_t>(std::max<int64_t>(bytes, 0)), name);
        ov_clear(&file);
        return false;
    }
    out.expected = static_cast<int32_t>(bytes);
    out.channels = info->channels;
    out.rate = static_cast<int32_t>(info->rate);
    ReadAll(&file, out);
    // A short decode is reported but still succeeds, so the caller plays what there is.
    if (out.size != out.expected)
        g_pDebugConsole->Output("Ogg unexpected decompressed size: %d (expected: %d)\n", out.size, out.expected);
    ov_clear(&file);
    return true;
}

uint32_t DecompressOgg(cAudio_Sound* sound, const char* name)
{
    g_pDebugConsole->Output("Decoding ogg %s ...\n", name);
    uint32_t entrySize = 0;
    std::memcpy(&entrySize, sound->audioData, 4);
    OggMemoryReader reader{sound->audioData + 4, entrySize, 0};
    OggDecodedSound decoded;
    if (!Ogg_DecodeWhole(&reader, name, decoded)) {
        MemoryManager::Free(decoded.samples);
        return 0;
    }
    const int32_t frameBytes = decoded.channels == 1 ? 2 : 4;
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    // A trailing part of a frame is cut off: 4098 stereo bytes are passed as 4096.
    alBufferData(buffer, frameBytes == 2 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, decoded.samples,
                 decoded.size - decoded.size % frameBytes, decoded.rate);
    if (Audio_CheckError("DecompressOgg: alBufferData") != AL_NO_ERROR) {
        // An empty stream makes no buffer: nothing would own the samples.
        alDeleteBuffers(1, &buffer);
        MemoryManager::Free(decoded.samples);
        return 0;
    }
    alBufferSetOwnsData(buffer);
    return buffer;
}
