/*
 * Checks the JPEG decoder against the cjpeg and djpeg command-line tools. MakeJPEG writes a small
 * picture as PPM and has cjpeg compress it; the decoder and djpeg then each turn that same file
 * into RGBA, and the bytes must agree. The helpers pass files on under fixed names in one
 * ImageScratchDir, so MakeJPEG has to run before Reference on the same directory. A second test
 * feeds in cut and malformed data and looks at how failure is reported.
 */
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageJPEG.h"
#include "tests/support/ImageTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes Decode(const Bytes& file, int* width, int* height)
{
    uint8_t* pixels = JPEG_Decode(file.data(), uint32_t(file.size()), width, height);
    Bytes out;
    if (pixels != nullptr)
        out.assign(pixels, pixels + size_t(*width) * *height * 4);
    MemoryManager::Free(pixels);
    return out;
}

// A 21 x 13 colour picture with edges and gradients, as a PPM file.
std::string WriteSource(const ImageScratchDir& dir)
{
    // Neither side is a multiple of 8, so the last JPEG blocks in each direction are only partly
    // covered by the picture.
    const int w = 21, h = 13;
    Bytes rgb;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // The largest values are 20 * 12 = 240 and, for green, 12 * 19 = 228, so neither
            // gradient wraps in a byte.
            rgb.push_back(uint8_t(x * 12));
            rgb.push_back(uint8_t(y * 19));
            rgb.push_back(uint8_t((x + y) % 5 == 0 ? 255 : 40));
        }
    }
    const std::string path = dir.Path("source.ppm");
    EXPECT_TRUE(ImageTool_WritePPM(path, rgb, w, h));
    return path;
}

Bytes MakeJPEG(const ImageScratchDir& dir, const std::string& cjpegOptions)
{
    const std::string jpg = dir.Path("image.jpg");
    EXPECT_EQ(ImageTool_Run("cjpeg " + cjpegOptions + " '" + WriteSource(dir) + "' > '" + jpg + "'"), 0);
    Bytes file;
    EXPECT_TRUE(ImageTool_ReadFile(jpg, &file));
    return file;
}

// djpeg's output for the same file, in 8-bit RGBA.
Bytes Reference(const ImageScratchDir& dir)
{
    const std::string pnm = dir.Path("reference.pnm");
    EXPECT_EQ(ImageTool_Run("djpeg -pnm '" + dir.Path("image.jpg") + "' > '" + pnm + "'"), 0);
    ImageToolPicture picture;
    EXPECT_TRUE(ImageTool_ReadNetpbm(pnm, &picture));
    return ImageTool_ToRGBA8(picture);
}

} // namespace

TEST(JPEGDecode, MatchesDjpegOnFilesMadeByCjpeg)
{
    const char* const options[] = {"-quality 85", "-grayscale", "-progressive -quality 70",
        "-restart 1 -sample 1x1 -quality 95"};
    for (const char* o : options)
    {
        SCOPED_TRACE(o);
        ImageScratchDir dir;
        const Bytes file = MakeJPEG(dir, o);
        int w = 0, h = 0;
        ASSERT_TRUE(JPEG_GetSize(file.data(), uint32_t(file.size()), &w, &h));
        EXPECT_EQ(w, 21);
        EXPECT_EQ(h, 13);
        int dw = 0, dh = 0;
        const Bytes pixels = Decode(file, &dw, &dh);
        EXPECT_EQ(dw, 21);
        EXPECT_EQ(dh, 13);
        EXPECT_EQ(pixels, Reference(dir));
    }
}

TEST(JPEGDecode, BadInputNeverReadsPastTheData)
{
    ImageScratchDir dir;
    const Bytes good = MakeJPEG(dir, "-progressive");

    // Data that ends early decodes as if an end-of-image marker followed.
    for (size_t keep : {good.size() - 2, good.size() * 2 / 3, size_t(200)})
    {
        SCOPED_TRACE(keep);
        // Taking 2 bytes off removes just the end-of-image marker; the fixed length of 200 needs a
        // file at least that long.
        const Bytes cut(good.begin(), good.begin() + long(keep));
        int w = 0, h = 0;
        const Bytes pixels = Decode(cut, &w, &h);
        if (!pixels.empty())
        {
            EXPECT_EQ(w, 21);
            EXPECT_EQ(h, 13);
        }
    }

    const Bytes headerOnly(good.begin(), good.begin() + 3);
    const Bytes garbage = {0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0x00, 0x00};
    const Bytes* bads[] = {&headerOnly, &garbage};
    for (const Bytes* bad : bads)
    {
        int w = 0, h = 0;
        EXPECT_TRUE(Decode(*bad, &w, &h).empty());
        EXPECT_FALSE(JPEG_GetSize(bad->data(), uint32_t(bad->size()), &w, &h));
        // After both calls have failed the width reads -1, not the 0 it started with.
        EXPECT_EQ(w, -1);
    }
}
