/*
 * Feeds hand-written operation streams to the packed image decoder and compares the pixels it
 * returns. Header and Fioq wrap a stream as a "fioq" image; Make2zoq compresses such an image with
 * the bzip2 command and puts a "2zoq" header in front. Decode copies the decoder's block, frees it
 * and turns a null result into an empty vector, so in these tests an empty vector stands for
 * failure.
 */
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePacked.h"
#include "tests/support/ImageTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Lays out 12 bytes: four of magic, then width and height in 16 bits and the length in 32, low
// byte first. A width of 640, 0x0280, becomes 0x80, 0x02.
Bytes Header(const char* magic, uint16_t width, uint16_t height, uint32_t length)
{
    Bytes h(magic, magic + 4);
    h.push_back(uint8_t(width));
    h.push_back(uint8_t(width >> 8));
    h.push_back(uint8_t(height));
    h.push_back(uint8_t(height >> 8));
    for (int i = 0; i < 4; ++i)
        h.push_back(uint8_t(length >> (8 * i)));
    return h;
}

Bytes Fioq(uint16_t width, uint16_t height, const Bytes& stream)
{
    Bytes image = Header("fioq", width, height, uint32_t(kPackedHeaderSize + stream.size()));
    image.insert(image.end(), stream.begin(), stream.end());
    return image;
}

// Decodes and returns the pixels, or an empty vector for a null result.
Bytes Decode(const Bytes& data, int* width = nullptr, int* height = nullptr)
{
    int w = -1, h = -1;
    uint8_t* pixels = PackedImage_Decode(data.data(), uint32_t(data.size()), &w, &h);
    if (pixels == nullptr)
        return {};
    Bytes out(pixels, pixels + size_t(w) * h * 4);
    MemoryManager::Free(pixels);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return out;
}

Bytes Repeat(const Bytes& pixel, size_t count)
{
    Bytes out;
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

struct StreamCase
{
    const char* name;
    uint16_t width;
    uint16_t height;
    Bytes stream;
    Bytes expected; // empty: the decoder must fail
};

} // namespace

TEST(PackedImage, OperationStreamsDecodeToTheirPixels)
{
    // Decoding starts from this pixel, so a run with no colour before it repeats opaque black.
    const Bytes opaqueBlack = {0, 0, 0, 255};
    // Differences are signed and wrap within a byte. In 0xC5 0x87 the low five bits of the first
    // byte give red 5, then the nibbles 8 and 7 give green -8, or 248, and blue 7. A short run
    // holds its count less one in the low five bits, so 0x5F is 31 + 1 = 32 pixels, and 0x60 0x00
    // carries on at 33. The low four bits of a literal tell which channel bytes follow: 0xF1 has
    // alpha only, 0xFF has all four.
    const StreamCase cases[] = {
        {"difference 0x82 then the index slot it filled", 2, 1, {0x82, 0x01}, {0, 0, 254, 255, 0, 0, 254, 255}},
        {"short run of 32", 32, 1, {0x5F}, Repeat(opaqueBlack, 32)},
        {"long run of 33", 33, 1, {0x60, 0x00}, Repeat(opaqueBlack, 33)},
        {"literal alpha only", 1, 1, {0xF1, 0x80}, {0, 0, 0, 128}},
        {"index at the start is zero", 1, 1, {0x00}, {0, 0, 0, 0}},
        {"two-byte difference", 1, 1, {0xC5, 0x87}, {5, 248, 7, 255}},
        {"three-byte difference wraps alpha", 1, 1, {0xEF, 0x8A, 0x01}, {255, 2, 240, 0}},
        {"literal of all channels", 1, 1, {0xFF, 1, 2, 3, 4}, {1, 2, 3, 4}},
        {"run clipped at the last pixel", 2, 1, {0x5F}, Repeat(opaqueBlack, 2)},
        {"bytes after the last pixel are ignored", 1, 1, {0x40, 0xFF}, opaqueBlack},
        {"stream ends before the last pixel", 4, 1, {0x40}, {}},
        {"literal cut short", 1, 1, {0xF8}, {}},
        {"long run cut short", 40, 1, {0x60}, {}},
        {"three-byte difference cut short", 1, 1, {0xE0, 0x00}, {}},
        {"header far larger than the stream", 1000, 1000, {0x7F, 0xFF}, {}},
        {"zero width", 0, 4, {0x40}, {}},
    };
    for (const StreamCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        const Bytes pixels = Decode(Fioq(c.width, c.height, c.stream), &w, &h);
        EXPECT_EQ(pixels, c.expected);
        if (!c.expected.empty())
        {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST(PackedImage, RejectsShortAndForeignData)
{
    EXPECT_TRUE(Decode(Bytes{'f', 'i', 'o', 'q', 1, 0, 1, 0}).empty());
    // The same image is first accepted whole, so the rejection below comes from its changed magic
    // alone.
    EXPECT_TRUE(Decode(Fioq(1, 1, {0x40})).size() == 4);
    Bytes foreign = Fioq(1, 1, {0x40});
    foreign[0] = 'x';
    EXPECT_TRUE(Decode(foreign).empty());

    int w = 0, h = 0;
    // The size query needs just the header, so a missing stream and a length of 0 are accepted,
    // but 6 bytes stop short of the height.
    const Bytes header = Header("2zoq", 640, 480, 0);
    EXPECT_TRUE(PackedImage_GetSize(header.data(), uint32_t(header.size()), &w, &h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_FALSE(PackedImage_GetSize(header.data(), 6, &w, &h));
}

namespace
{

// Packs a "fioq" image with the bzip2 command into a "2zoq" image; the
// length field gives the unpacked size (or the override when not zero).
Bytes Make2zoq(const Bytes& fioq, uint16_t width, uint16_t height, uint32_t lengthOverride = 0)
{
    ImageScratchDir dir;
    EXPECT_TRUE(ImageTool_WriteFile(dir.Path("page.fioq"), fioq.data(), fioq.size()));
    EXPECT_EQ(ImageTool_Run("bzip2 -c '" + dir.Path("page.fioq") + "' > '" + dir.Path("page.bz2") + "'"), 0);
    Bytes packed;
    EXPECT_TRUE(ImageTool_ReadFile(dir.Path("page.bz2"), &packed));
    Bytes image = Header("2zoq", width, height, lengthOverride ? lengthOverride : uint32_t(fioq.size()));
    image.insert(image.end(), packed.begin(), packed.end());
    return image;
}

} // namespace

TEST(PackedImage, Bzip2PackedPageDecodesLikeItsInnerImage)
{
    // 3 x 2: a literal colour, a run, a difference, a literal alpha, an index.
    const Bytes fioq = Fioq(3, 2, {0xFE, 10, 20, 30, 0x41, 0x9B, 0xF1, 0x40, 0x00});
    // The stream yields 1 + 2 + 1 + 1 + 1 = 6 pixels, which fills 3 x 2. The expected pixels come
    // from decoding it without bzip2.
    const Bytes expected = Decode(fioq);
    ASSERT_EQ(expected.size(), 3u * 2u * 4u);

    int w = 0, h = 0;
    EXPECT_EQ(Decode(Make2zoq(fioq, 3, 2), &w, &h), expected);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    Bytes damaged = Make2zoq(fioq, 3, 2);
    damaged[damaged.size() / 2] ^= 0x5A;
    damaged[damaged.size() / 2 + 1] ^= 0xA5;
    EXPECT_TRUE(Decode(damaged).empty());

    Bytes truncated = Make2zoq(fioq, 3, 2);
    truncated.resize(truncated.size() - 8);
    EXPECT_TRUE(Decode(truncated).empty());

    // The inner image is 12 + 9 = 21 bytes, so 14 covers its header but not its stream.
    EXPECT_TRUE(Decode(Make2zoq(fioq, 3, 2, 14)).empty()) << "unpacked length smaller than the content";
    EXPECT_TRUE(Decode(Make2zoq(fioq, 3, 2, 0x7FFFFFFF)).empty()) << "unpacked length beyond any 3 x 2 image";
    // 2 x 3 has the same six pixels as 3 x 2, so only a comparison of the sides can tell them
    // apart.
    EXPECT_TRUE(Decode(Make2zoq(fioq, 2, 3)).empty()) << "inner size differs from the outer header";
}
