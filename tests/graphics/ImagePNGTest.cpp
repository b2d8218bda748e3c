/*
 * Tests the PNG decoder and encoder from both sides: files made by ImageMagick are decoded and
 * compared with netpbm's result, and files made by the encoder are checked by pngcheck, by netpbm
 * and by the decoder itself. The shared decoder holds one image at a time, so DecodeShared copies
 * the pixels and frees the decoder before it returns, which lets the next call start afresh. Other
 * tests cover refused sizes, the global texture scale, 2x averaging and damaged input.
 */
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ImageTools.h"
#include "tests/support/ScopedSaveArea.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

using Bytes = std::vector<uint8_t>;

// Decodes through the shared decoder and releases it again.
Bytes DecodeShared(const Bytes& file, int* width, int* height, bool scale = false)
{
    uint8_t* pixels = PNG_DecodeShared(file.data(), uint32_t(file.size()), width, height, scale);
    Bytes out;
    if (pixels != nullptr)
        out.assign(pixels, pixels + size_t(*width) * *height * 4);
    PNG_FreeDecoder();
    return out;
}

// The PNG as netpbm's pngtopam decodes it, in 8-bit RGBA.
Bytes Reference(const ImageScratchDir& dir, const std::string& png)
{
    const std::string pam = dir.Path("reference.pam");
    EXPECT_EQ(ImageTool_Run("pngtopam -alphapam '" + png + "' > '" + pam + "'"), 0);
    ImageToolPicture picture;
    EXPECT_TRUE(ImageTool_ReadNetpbm(pam, &picture));
    return ImageTool_ToRGBA8(picture);
}

// One kind of PNG to have made, with a header byte that confirms the tool chose that kind.
struct ToolCase
{
    const char* name;
    std::string convertArguments; // what /usr/bin/convert makes
    int headerOffset;             // IHDR byte that proves the file is of the kind
    uint8_t headerValue;
};

} // namespace

TEST(PNGDecode, MatchesNetpbmOnFilesMadeByImageMagick)
{
    // IHDR fields in the file: bit depth at 24, colour type at 25, interlace at 28.
    const ToolCase cases[] = {
        {"palette with transparency",
            "-size 9x6 xc:red -fill blue -draw 'rectangle 2,1 5,4' -fill '#00ff0080' -draw 'point 7,5' "
            "-transparent red PNG8:",
            25, 3},
        {"grey", "-size 7x5 gradient:black-white -define png:color-type=0 -depth 8 PNG:", 25, 0},
        {"grey with a transparent grey level",
            "-size 7x5 gradient:black-white -depth 8 -transparent black -define png:color-type=0 PNG:", 25, 0},
        {"grey with alpha",
            "-size 7x5 gradient:black-white -alpha set -channel A -evaluate set 40% +channel "
            "-define png:color-type=4 -depth 8 PNG:",
            25, 4},
        {"16-bit colour with alpha",
            "-size 6x4 gradient:'#102030'-'#f0e0d0' -alpha set -channel A -evaluate set 70% +channel "
            "-depth 16 PNG64:",
            24, 16},
        {"interlaced", "-size 13x11 gradient:yellow-navy -fill red -draw 'line 0,0 12,10' -interlace PNG PNG24:",
            28, 1},
    };
    for (const ToolCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ImageScratchDir dir;
        const std::string png = dir.Path("image.png");
        // The arguments end in a format prefix such as PNG8:, and the shell joins it to the quoted
        // path that follows, so no space may come between them.
        ASSERT_EQ(ImageTool_Run("/usr/bin/convert " + c.convertArguments + "'" + png + "'"), 0);
        Bytes file;
        ASSERT_TRUE(ImageTool_ReadFile(png, &file));
        ASSERT_GT(file.size(), size_t(c.headerOffset));
        // ImageMagick may pick another colour type or depth than intended, so the header is
        // checked before the comparison; otherwise a case could pass without testing its kind.
        ASSERT_EQ(file[c.headerOffset], c.headerValue) << "the tool did not make the kind of file asked for";

        int w = 0, h = 0;
        ASSERT_TRUE(PNG_GetSize(file.data(), uint32_t(file.size()), &w, &h));
        int dw = 0, dh = 0;
        const Bytes pixels = DecodeShared(file, &dw, &dh);
        EXPECT_EQ(dw, w);
        EXPECT_EQ(dh, h);
        EXPECT_EQ(pixels, Reference(dir, png));

        Bytes into(size_t(w) * h * 4);
        int iw = 0, ih = 0;
        ASSERT_TRUE(PNG_DecodeInto(file.data(), uint32_t(file.size()), into.data(), into.size(), &iw, &ih, false));
        EXPECT_EQ(into, pixels);
    }
}

TEST(PNGDecode, WrittenFilePassesPngcheckAndDecodesBack)
{
    const int w = 5, h = 3;
    Bytes pixels(w * h * 4);
    // Since 37 is odd, the 60 bytes all differ modulo 256, alpha included, so a swapped channel or
    // a shifted row would show.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 37 + 11);
    uint64_t size = 0;
    uint8_t* file = PNG_Encode(pixels.data(), w, h, &size);
    ASSERT_NE(file, nullptr);
    const Bytes encoded(file, file + size);
    MemoryManager::Free(file);

    ImageScratchDir dir;
    const std::string png = dir.Path("written.png");
    ASSERT_TRUE(ImageTool_WriteFile(png, encoded.data(), encoded.size()));
    EXPECT_EQ(ImageTool_Run("pngcheck -q '" + png + "' > /dev/null"), 0);
    EXPECT_EQ(Reference(dir, png), pixels);

    int dw = 0, dh = 0;
    EXPECT_EQ(DecodeShared(encoded, &dw, &dh), pixels);
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);

    EXPECT_EQ(PNG_Encode(nullptr, w, h, &size), nullptr);
    EXPECT_EQ(PNG_Encode(pixels.data(), 0, h, &size), nullptr);
}

// A size the encoder refuses fails where the header is written, with that
// stage's message, and writes no file.
TEST(PNGWrite, RefusedSizesFailInTheHeaderStage)
{
    ScopedSaveArea area("PNGWrite");
    // These 16 bytes cover only the 2 x 2 case; 20000 x 1 would need 80000, so that size has to be
    // refused before its row is read.
    const Bytes pixels(2 * 2 * 4, 0x40);
    const struct
    {
        int width, height;
        int result;
        const char* message;
    } cases[] = {
        {2, 2, 1, ""},
        {0, 3, 0, "[write_png_file] Error during writing header\n"},
        {3, 0, 0, "[write_png_file] Error during writing header\n"},
        {-2, 3, 0, "[write_png_file] Error during writing header\n"},
        {20000, 1, 0, "[write_png_file] Error during writing header\n"},
    };
    const std::string path = GetSavePrePend() + "refused.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ConsoleCapture console(g_pMainConsole);
        EXPECT_EQ(write_png_file("refused.png", pixels.data(), c.width, c.height), c.result);
        EXPECT_EQ(console.Text(), c.message);
        // Removing the file both tells whether it existed and clears it away, so that one case's
        // file is not taken for the next one's.
        EXPECT_EQ(std::remove(path.c_str()) == 0, c.result == 1) << "a file only when written";
    }
}

TEST(PNGDecode, GlobalScaleHalvesWhileBothSidesAllowIt)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // With a scale of 4, 256 x 64 is halved twice, by way of 128 x 32. A side of 1 stops the
    // halving, so 9 x 1 stays whole, and 3 x 2 is halved once to 1 x 1, with 3 / 2 rounding down.
    const Case cases[] = {{256, 64, 64, 16}, {9, 1, 9, 1}, {3, 2, 1, 1}};
    const int32_t savedScale = g_TextureScale;
    g_TextureScale = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A uniform value survives averaging, 4 * 200 / 4 = 200, so the first byte can still be
        // checked after scaling.
        Bytes pixels(size_t(c.width) * c.height * 4, 200);
        uint64_t size = 0;
        uint8_t* file = PNG_Encode(pixels.data(), c.width, c.height, &size);
        ASSERT_NE(file, nullptr);
        const Bytes encoded(file, file + size);
        MemoryManager::Free(file);

        int w = 0, h = 0;
        const Bytes scaled = DecodeShared(encoded, &w, &h, true);
        EXPECT_EQ(w, c.expectedWidth);
        EXPECT_EQ(h, c.expectedHeight);
        ASSERT_EQ(scaled.size(), size_t(w) * h * 4);
        EXPECT_EQ(scaled[0], 200);
        EXPECT_EQ(DecodeShared(encoded, &w, &h, false).size(), pixels.size()) << "no scaling without the flag";
    }
    g_TextureScale = savedScale;
}

TEST(PNGDecode, Downscale2xAveragesBlocksRoundingDown)
{
    // 4 x 2 pixels, one channel varying: blocks (0,1,4,5) and (2,3,6,7).
    Bytes in(4 * 2 * 4, 0);
    const uint8_t red[8] = {10, 11, 20, 21, 12, 13, 22, 24};
    for (int i = 0; i < 8; ++i)
        in[i * 4] = red[i];
    // Source and destination are the same buffer, so this also requires the averaging to work in
    // place.
    PNG_Downscale2x(2, 1, in.data(), 4, 2, in.data());
    // The sums are 46 and 87, so the exact means 11.5 and 21.75 must come out as 11 and 21;
    // rounding to nearest would give 12 and 22.
    EXPECT_EQ(in[0], (10 + 11 + 12 + 13) / 4);
    EXPECT_EQ(in[4], (20 + 21 + 22 + 24) / 4);
}

TEST(PNGDecode, SharedStateHoldsItsImageUntilFreed)
{
    Bytes a(2 * 2 * 4, 50), b(3 * 1 * 4, 90);
    uint64_t sizeA = 0, sizeB = 0;
    uint8_t* fileA = PNG_Encode(a.data(), 2, 2, &sizeA);
    uint8_t* fileB = PNG_Encode(b.data(), 3, 1, &sizeB);
    int w = 0, h = 0;
    uint8_t* first = PNG_DecodeShared(fileA, uint32_t(sizeA), &w, &h, false);
    ASSERT_NE(first, nullptr);
    // While the first image is held, a decode of another file returns the held pixels and their
    // size: the width stays 2 although fileB is 3 wide.
    EXPECT_EQ(PNG_DecodeShared(fileB, uint32_t(sizeB), &w, &h, false), first);
    EXPECT_EQ(w, 2);
    PNG_FreeDecoder();
    uint8_t* second = PNG_DecodeShared(fileB, uint32_t(sizeB), &w, &h, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(second[0], 90);
    PNG_FreeDecoder();
    MemoryManager::Free(fileA);
    MemoryManager::Free(fileB);
}

TEST(PNGDecode, BadInputFailsWithMinusOne)
{
    Bytes pixels(16 * 16 * 4, 7);
    uint64_t size = 0;
    uint8_t* file = PNG_Encode(pixels.data(), 16, 16, &size);
    ASSERT_NE(file, nullptr);
    const Bytes good(file, file + size);
    MemoryManager::Free(file);

    Bytes truncated(good.begin(), good.begin() + good.size() / 2);
    Bytes notPng = good;
    // Breaks the signature, whose second byte is 'P'.
    notPng[1] = 'X';
    // A header that claims 1,000,000 pixels across, with a correct CRC so
    // that only the size is wrong.
    Bytes tooWide = good;
    // The width is big-endian at bytes 16 to 19: 0x000F4240 is 1,000,000.
    tooWide[16] = 0x00;
    tooWide[17] = 0x0F;
    tooWide[18] = 0x42;
    tooWide[19] = 0x40;
    // The checksum covers the chunk type and the 13 data bytes of IHDR, 17 bytes from offset 12,
    // and is stored big-endian right after them, at 29.
    const uLong crc = crc32(0, tooWide.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        tooWide[29 + i] = uint8_t(crc >> (24 - 8 * i));

    const Bytes* bad[] = {&truncated, &notPng, &tooWide};
    for (const Bytes* data : bad)
    {
        int w = 0, h = 0;
        EXPECT_TRUE(DecodeShared(*data, &w, &h).empty());
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
        // As large as the intact image needs, so for the cut file and the broken signature a lack
        // of room is not what fails.
        Bytes into(pixels.size());
        EXPECT_FALSE(PNG_DecodeInto(data->data(), uint32_t(data->size()), into.data(), into.size(), &w, &h, false));
    }
    int w = 0, h = 0;
    EXPECT_FALSE(PNG_GetSize(notPng.data(), uint32_t(notPng.size()), &w, &h));
    EXPECT_EQ(w, -1);
    // The intact image needs 16 * 16 * 4 = 1024 bytes, so here the data is good and only the
    // 4-byte block is too little.
    Bytes small(4);
    EXPECT_FALSE(PNG_DecodeInto(good.data(), uint32_t(good.size()), small.data(), small.size(), &w, &h, false))
        << "a supplied block too small for the image";
}
