// The runner's own image table: its layout, what the images hold, and
// textures made from its entries.
#include "graphics/backend/Textures.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/BuiltinImages_Table.h"
#include "graphics/textures/ImagePNG.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies the four bytes out rather than casting the pointer, so the address may have any
// alignment. The value is taken in the byte order of the machine.
int32_t Int32At(const uint8_t* at)
{
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A view into the table; it owns nothing and stays valid as long as the table does.
struct Image
{
    const uint8_t* data;
    int32_t size;
};

// The table starts with the image count, then holds a size and an offset for each image, four
// bytes each. Entry 0 has its size at 4 and its offset at 8; entry 16 has them at 132 and 136.
// Offsets count from the start of the table, and the index is not checked.
Image Entry(int32_t index)
{
    const uint8_t* table = BuiltinImages_Table();
    return {table + Int32At(table + 8 + 8 * index), Int32At(table + 4 + 8 * index)};
}

// The alpha of a raw image's pixel.
int Alpha(int32_t index, int x, int y)
{
    const Image image = Entry(index);
    const int32_t width = Int32At(image.data + 4);
    // Skips the 16 byte header and takes the fourth byte of the pixel. In an image 64 wide, pixel
    // (1, 2) is number 129, so its alpha is at 16 + 516 + 3 = 535.
    return image.data[16 + (y * width + x) * 4 + 3];
}

class BuiltinImagesTest : public testing::Test
{
protected:
    // The EmbeddedImage functions work on the registered table, so it is registered before each
    // test body runs.
    BuiltinImagesTest() { EmbeddedImage_Register(BuiltinImages_Table()); }
};

} // namespace

TEST_F(BuiltinImagesTest, TableHoldsSeventeenImagesBackToBack)
{
    const uint8_t* table = BuiltinImages_Table();
    ASSERT_EQ(Int32At(table), 17);
    // The first image follows the count and the 17 entries: 4 + 136 = 140. Each later one must
    // start where the one before it ends, with no padding.
    int32_t expectedOffset = 4 + 17 * 8;
    for (int32_t i = 0; i < 17; ++i) {
        const int32_t size = Int32At(table + 4 + 8 * i);
        // A raw image takes its header plus four bytes a pixel: 16 + 64 * 64 * 4 = 16400 for the
        // shapes and 16 + 256 * 128 * 4 = 131088 for the font. The last entry is a PNG, so its
        // size follows from no such formula.
        EXPECT_EQ(size, i < 15 ? 16400 : (i == 15 ? 131088 : 3018)) << i;
        EXPECT_EQ(Int32At(table + 8 + 8 * i), expectedOffset) << i;
        expectedOffset += size;
    }
    // Entry 16 is left out, as the PNG has no raw header.
    for (int32_t i = 0; i < 16; ++i) {
        const Image image = Entry(i);
        EXPECT_EQ(std::memcmp(image.data, "RAW ", 4), 0) << i;
        EXPECT_EQ(Int32At(image.data + 4), i < 15 ? 64 : 256) << i;
        EXPECT_EQ(Int32At(image.data + 8), i < 15 ? 64 : 128) << i;
        EXPECT_EQ(Int32At(image.data + 12), 0) << i;
    }
    // The same table every time: it is built once.
    EXPECT_EQ(BuiltinImages_Table(), table);
}

TEST_F(BuiltinImagesTest, ThePointerIsAPngOfSixtyFourSquareWithADarkEdge)
{
    const Image pointer = Entry(16);
    int width = 0;
    int height = 0;
    // Exactly the 16384 bytes that 64 by 64 pixels of four bytes need; the decoder is told this
    // size as its limit.
    std::vector<uint8_t> pixels(64 * 64 * 4);
    ASSERT_TRUE(PNG_DecodeInto(pointer.data, static_cast<uint32_t>(pointer.size), pixels.data(), pixels.size(),
                               &width, &height, false));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    const auto pixel = [&pixels](int x, int y) { return pixels.data() + (y * 64 + x) * 4; };
    // The tip's edge is dark, the body white, the far corner clear.
    EXPECT_EQ(pixel(6, 6)[0], 0);
    EXPECT_EQ(pixel(6, 6)[3], 255);
    EXPECT_EQ(pixel(14, 30)[0], 255);
    EXPECT_EQ(pixel(14, 30)[3], 255);
    EXPECT_EQ(pixel(60, 4)[3], 0);
}

TEST_F(BuiltinImagesTest, ShapesLieInTheAlphaOfWhiteImages)
{
    struct Probe
    {
        int32_t image;
        int x;
        int y;
        bool opaque;
    };
    const Probe probes[] = {
        {0, 0, 0, true},    {0, 63, 63, true}, // opaque square
        {1, 32, 32, true},  {1, 40, 32, false}, // dot
        {2, 32, 5, true},   {2, 0, 0, false},   // disk
        {3, 10, 10, true},  {3, 4, 32, false},  // square with a margin
        {4, 0, 32, true},   {4, 32, 20, false}, // horizontal line
        {5, 32, 4, true},   {5, 10, 10, false}, // star: top point, corner
        {6, 32, 4, true},   {6, 32, 32, false}, // circle outline
        {7, 32, 2, true},   {7, 32, 32, false}, // ring fading inwards
        {8, 32, 32, true},  {8, 0, 0, false},   // sphere
        {9, 32, 32, true},  {9, 0, 0, false},   // flare
        {11, 32, 32, true}, {11, 0, 0, false},  // explosion
        {13, 32, 32, true}, {13, 0, 0, false},  // smoke
        {14, 32, 32, true}, {14, 0, 0, false},  // snowflake
    };
    // Shapes may have soft edges, so a covered point needs an alpha of only 200, while a clear one
    // must be exactly 0. Images 10 and 12 have no probe and are covered by the colour loop below
    // alone.
    for (const Probe& p : probes) {
        const int alpha = Alpha(p.image, p.x, p.y);
        if (p.opaque)
            EXPECT_GE(alpha, 200) << "image " << p.image << " at " << p.x << "," << p.y;
        else
            EXPECT_EQ(alpha, 0) << "image " << p.image << " at " << p.x << "," << p.y;
    }
    // Every shape image is white wherever it shows.
    for (int32_t i = 0; i < 15; ++i) {
        // Looks at the first colour byte of all 4096 pixels, clear ones included.
        const Image image = Entry(i);
        for (int p = 0; p < 64 * 64; ++p)
            ASSERT_EQ(image.data[16 + p * 4], 255) << i;
    }
}

// The font made at build time: a box in the image for each code 32 to 136,
// one line high, an empty box for 137 and none outside.
TEST_F(BuiltinImagesTest, TheFontHasAGlyphBoxForEachCodeFrom32To137)
{
    // Counts the pixels with any alpha inside the glyph's box in image 15, the font.
    const auto inkIn = [](int code) {
        DebugFontGlyph g{};
        EXPECT_TRUE(BuiltinImages_DebugGlyph(code, &g)) << code;
        int ink = 0;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x)
                ink += Alpha(15, x, y) != 0;
        return ink;
    };
    for (int code = 32; code <= 136; ++code) {
        DebugFontGlyph g{};
        ASSERT_TRUE(BuiltinImages_DebugGlyph(code, &g));
        EXPECT_GT(g.width, 0) << code;
        EXPECT_EQ(g.height, 13) << code;
        // A box past the right edge would make Alpha read on into the next row, and one past the
        // bottom would read beyond the image.
        EXPECT_LE(g.x + g.width, 256) << code;
        EXPECT_LE(g.y + g.height, 128) << code;
    }
    EXPECT_EQ(inkIn(' '), 0);
    EXPECT_GT(inkIn('A'), 10);
    EXPECT_GT(inkIn('~'), 0);
    EXPECT_GT(inkIn(128), 0) << "the euro sign of its Windows code";
    EXPECT_NE(inkIn('O'), inkIn('I'));
    // Filled with ones so that the zeros checked below must have been written by the call.
    DebugFontGlyph last{1, 1, 1, 1};
    ASSERT_TRUE(BuiltinImages_DebugGlyph(137, &last));
    EXPECT_EQ(last.width, 0);
    EXPECT_EQ(last.height, 0);
    EXPECT_FALSE(BuiltinImages_DebugGlyph(31, &last));
    EXPECT_FALSE(BuiltinImages_DebugGlyph(138, &last));
}

// The limit is the sum of the image sizes, 15 * 16400 + 131088 + 3018 = 380106, without the 140
// bytes of count and entries. The start is inside and the limit itself is outside.
TEST_F(BuiltinImagesTest, ContainsCoversTheTableStartPlusTheImageSizes)
{
    const uint8_t* table = BuiltinImages_Table();
    EXPECT_TRUE(EmbeddedImage_Contains(table));
    EXPECT_TRUE(EmbeddedImage_Contains(Entry(16).data));
    EXPECT_TRUE(EmbeddedImage_Contains(table + 380105));
    EXPECT_FALSE(EmbeddedImage_Contains(table + 380106));
    EXPECT_FALSE(EmbeddedImage_Contains(table - 1));
    EXPECT_FALSE(EmbeddedImage_Contains(nullptr));
    int local = 0;
    EXPECT_FALSE(EmbeddedImage_Contains(&local));
}

TEST_F(BuiltinImagesTest, TexturesComeFromEntriesAndNoneFromOutsideTheTable)
{
    // Valid indices run from 0 to 16, so these are the nearest ones on either side.
    EXPECT_EQ(EmbeddedImage_CreateTexture(17), nullptr);
    EXPECT_EQ(EmbeddedImage_CreateTexture(-1), nullptr);
    // One of each kind: a raw shape, the raw font image, which alone is 256 by 128, and the PNG.
    for (int32_t index : {1, 15, 16}) {
        TextureRecord* texture = EmbeddedImage_CreateTexture(index);
        ASSERT_NE(texture, nullptr) << index;
        EXPECT_EQ(texture->width, index == 15 ? 256 : 64);
        EXPECT_EQ(texture->height, index == 15 ? 128 : 64);
        // The texture points at the image inside the table instead of holding its own copy, so
        // freeing it must not free the source.
        EXPECT_EQ(texture->source, Entry(index).data);
        Graphics::FreeTexture(texture);
    }
    // Freeing the textures left the table's images alone.
    EXPECT_EQ(std::memcmp(Entry(1).data, "RAW ", 4), 0);
}
