/*
 * Checks how the mixer's buffers take in sample data, who owns that data, and how wave images in
 * memory become buffers. A buffer is made by alGenBuffers and filled by alBufferData, or both at
 * once by alBufferFromWave, and Mixer_FindBuffer gives its record for direct checks. Failures of
 * the al calls show only through alGetError, so it is read right after the call under test. Riff
 * and Fmt assemble small wave images, sound ones and ones with a single defect.
 */
#include "tests/audio/MixerTestSupport.h"

#include "base/memory/MemoryManager.h"

#include <cstring>

namespace
{
using ALBufferTest = MixerTest;

TEST_F(ALBufferTest, DataIsCheckedAgainstSizeAndFormat)
{
    // As long as the largest size used below, so every size stays inside the array.
    static const uint8_t bytes[1002] = {};
    uint32_t id = 0;
    alGenBuffers(1, &id);
    // Sizes must be whole frames: 1001 does not divide by 2, 1002 does not divide by the 4 bytes
    // of 16-bit stereo, and 1000 does not divide by the 16 of stereo doubles but does by the 8 of
    // mono doubles. The size 0 with the quad format gives AL_INVALID_VALUE and not
    // AL_INVALID_ENUM, so size is checked before format.
    struct Case
    {
        uint32_t id;
        uint32_t format;
        int32_t size;
        uint32_t error;
    } cases[] = {
        {id, AL_FORMAT_MONO16, 1001, AL_INVALID_VALUE},   {id, AL_FORMAT_QUAD8, 1000, AL_INVALID_ENUM},
        {id, AL_FORMAT_QUAD8, 0, AL_INVALID_VALUE},       {0, AL_FORMAT_MONO16, 1000, AL_INVALID_VALUE},
        {77, AL_FORMAT_MONO16, 1000, AL_INVALID_VALUE},   {id, AL_FORMAT_STEREO16, 1002, AL_INVALID_VALUE},
        {id, AL_FORMAT_STEREO_DOUBLE_EXT, 1000, AL_INVALID_VALUE},
        {id, AL_FORMAT_MONO_DOUBLE_EXT, 1000, AL_NO_ERROR}, {id, AL_FORMAT_STEREO8, 1002, AL_NO_ERROR},
    };
    // The order of the rows matters: the last one succeeds, and its 1002 bytes of 8-bit stereo are
    // what the queries further down read back.
    for (const Case& c : cases) {
        alBufferData(c.id, c.format, bytes, c.size, 22050);
        EXPECT_EQ(alGetError(), c.error) << std::hex << c.format << std::dec << " " << c.size;
    }
    // This fails and must leave the earlier contents in place.
    alBufferData(id, AL_FORMAT_MONO16, nullptr, 1000, 22050);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE) << "no sample memory";
    const struct
    {
        uint32_t param;
        int32_t value;
    } queries[] = {{AL_FREQUENCY, 22050}, {AL_BITS, 8}, {AL_CHANNELS, 2}, {AL_SIZE, 1002}};
    for (const auto& q : queries) {
        int32_t value = 0;
        alGetBufferi(id, q.param, &value);
        EXPECT_EQ(value, q.value) << std::hex << q.param;
    }
    int32_t value = 0;
    alGetBufferi(id, AL_GAIN, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    alGetBufferi(0, AL_SIZE, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    // The null pointer is reported before the invalid id, which would have given AL_INVALID_NAME.
    alGetBufferi(0, AL_SIZE, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_TRUE(alIsBuffer(id));
    EXPECT_FALSE(alIsBuffer(0));
}

TEST_F(ALBufferTest, OwnedDataAndNamesAreFreedWithTheBuffer)
{
    uint32_t ids[2] = {};
    alGenBuffers(2, ids);
    EXPECT_EQ(ids[1], ids[0] + 1);
    // The block comes from MemoryManager because an owning buffer hands it back there.
    void* data = MemoryManager::Alloc(64, __FILE__, __LINE__, true);
    alBufferData(ids[0], AL_FORMAT_MONO16, data, 64, 48000);
    alBufferSetOwnsData(ids[0]);
    alBufferSetName(ids[0], "first");
    // A second name replaces the first.
    alBufferSetName(ids[0], "music");
    EXPECT_STREQ(Mixer_FindBuffer(m_context, ids[0])->name, "music");
    // New data passes the old owned block back to the memory manager.
    static const int16_t other[8] = {};
    alBufferData(ids[1], AL_FORMAT_MONO16, MemoryManager::Alloc(16, __FILE__, __LINE__, true), 16, 48000);
    alBufferSetOwnsData(ids[1]);
    // The new data is a static array, so ownership must end with the old block. If it carried
    // over, deleting the buffer would try to free static memory.
    alBufferData(ids[1], AL_FORMAT_MONO16, other, sizeof other, 48000);
    alDeleteBuffers(2, ids);
    EXPECT_FALSE(alIsBuffer(ids[0]));
    EXPECT_FALSE(alIsBuffer(ids[1]));
}

// A RIFF image from chunks given as (tag, body).
std::vector<uint8_t> Riff(std::initializer_list<std::pair<const char*, std::vector<uint8_t>>> chunks)
{
    // Bytes 4 to 7 are a placeholder for the size, which is known only once all chunks are in.
    std::vector<uint8_t> image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [tag, body] : chunks) {
        image.insert(image.end(), tag, tag + 4);
        const auto size = static_cast<uint32_t>(body.size());
        // Chunk sizes are stored with the low byte first.
        for (int shift = 0; shift < 32; shift += 8)
            image.push_back(static_cast<uint8_t>(size >> shift));
        image.insert(image.end(), body.begin(), body.end());
        // Chunks start at even offsets. The padding byte is not counted in the chunk's own size: a
        // body of 3 bytes takes 8 + 3 + 1 = 12.
        if (size % 2 != 0)
            image.push_back(0);
    }
    // The stored size leaves out the 8 bytes of the RIFF tag and the size field itself.
    const auto riffSize = static_cast<uint32_t>(image.size() - 8);
    for (int i = 0; i < 4; ++i)
        image[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return image;
}

// Builds the 16-byte body of a PCM format chunk plus any extra zero bytes. Only the low byte of
// channels and bits is written, so both must stay below 256.
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0)
{
    std::vector<uint8_t> body = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8),
                                 static_cast<uint8_t>(channels), 0};
    for (int shift = 0; shift < 32; shift += 8)
        body.push_back(static_cast<uint8_t>(rate >> shift));
    body.insert(body.end(), 6, 0); // byte rate, block align
    body.push_back(static_cast<uint8_t>(bits));
    body.push_back(0);
    body.insert(body.end(), extra, 0);
    return body;
}

TEST_F(ALBufferTest, WaveImagesBecomeBuffersOverTheirSampleData)
{
    const std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6, 7, 8};
    // The chunks around the needed ones test the walk: LIST has an odd length and needs padding,
    // fmt has 2 bytes more than the minimum, and junk is empty and comes after the data.
    const std::vector<uint8_t> image =
        Riff({{"LIST", {1, 2, 3}}, {"fmt ", Fmt(1, 2, 32000, 16, 2)}, {"data", samples}, {"junk", {}}});
    const uint32_t id = alBufferFromWave(image.data(), static_cast<int32_t>(image.size()));
    ASSERT_NE(id, 0u);
    const ALmixer_buffer* buffer = Mixer_FindBuffer(m_context, id);
    EXPECT_EQ(buffer->format, AL_FORMAT_STEREO16);
    EXPECT_EQ(buffer->frequency, 32000u);
    // 8 bytes at 4 bytes a frame make 2 frames.
    EXPECT_EQ(buffer->length, 2u);
    EXPECT_EQ(std::memcmp(buffer->data, samples.data(), samples.size()), 0);
    // The samples start 16 bytes before the end: 8 of their own and 8 for the header of the empty
    // junk chunk. As the buffer points into the image, the image must outlive its use.
    EXPECT_EQ(buffer->data, image.data() + (image.size() - 8 - 8)) << "referenced, not copied";
}

TEST_F(ALBufferTest, UnusableWaveImagesGiveNoBuffer)
{
    const std::vector<uint8_t> samples(12, 0);
    std::vector<uint8_t> truncated = Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", samples}});
    // The data chunk still claims 12 bytes but only 11 are left.
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> notWave = Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", samples}});
    // Byte 8 is the first letter of "WAVE".
    notWave[8] = 'X';
    // Each image has one thing wrong with it, and the text names it when a check fails.
    const struct
    {
        const char* what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"float samples", Riff({{"fmt ", Fmt(3, 1, 8000, 32)}, {"data", samples}})},
        {"24-bit samples", Riff({{"fmt ", Fmt(1, 1, 8000, 24)}, {"data", samples}})},
        {"three channels", Riff({{"fmt ", Fmt(1, 3, 8000, 16)}, {"data", samples}})},
        {"data before fmt", Riff({{"data", samples}, {"fmt ", Fmt(1, 1, 8000, 8)}})},
        {"short fmt", Riff({{"fmt ", std::vector<uint8_t>(14, 1)}, {"data", samples}})},
        {"no data", Riff({{"fmt ", Fmt(1, 1, 8000, 8)}})},
        {"truncated data", truncated},
        {"not WAVE", notWave},
        {"too short", {'R', 'I', 'F'}},
        {"odd size for 16-bit", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"data", {1, 2, 3}}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(alBufferFromWave(c.image.data(), static_cast<int32_t>(c.image.size())), 0u) << c.what;
    // This test makes no other buffers, so the list must be empty after all the failures.
    EXPECT_EQ(m_context->bufferHead, nullptr) << "a failed image leaves no buffer behind";
    EXPECT_EQ(alBufferFromWave(nullptr, 100), 0u);
}
} // namespace
