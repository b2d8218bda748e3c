/*
 * Compares the GIF decoder with giftopnm pixel by pixel, then checks colour bleeding and the
 * rejection of damaged files. Pictures are made in a scratch folder by gifbuild or ImageMagick, so
 * these tools and giftopnm must be installed. Decode turns the decoder's buffer into a byte list
 * that is empty on failure, which is what the tests for bad input look for.
 */
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageGIF.h"
#include "tests/support/ImageTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes Decode(const Bytes& file, int* width, int* height, bool bleed)
{
    uint8_t* pixels = GIF_Decode(file.data(), uint32_t(file.size()), width, height, false, bleed);
    Bytes out;
    if (pixels != nullptr)
        out.assign(pixels, pixels + size_t(*width) * *height * 4);
    // The buffer belongs to the caller, so it is freed once its bytes are copied.
    MemoryManager::Free(pixels);
    return out;
}

// The first frame as giftopnm decodes it (colour and transparency mask).
Bytes ReferenceFrame(const ImageScratchDir& dir, const std::string& gif, int* width, int* height)
{
    const std::string ppm = dir.Path("frame.ppm"), mask = dir.Path("mask.pbm");
    EXPECT_EQ(ImageTool_Run("giftopnm -alphaout='" + mask + "' '" + gif + "' > '" + ppm + "'"), 0);
    ImageToolPicture colour, alpha;
    EXPECT_TRUE(ImageTool_ReadNetpbm(ppm, &colour));
    EXPECT_TRUE(ImageTool_ReadNetpbm(mask, &alpha));
    *width = colour.width;
    *height = colour.height;
    // The mask becomes the alpha channel, so the result has the same four-byte layout as the
    // decoder's output.
    return ImageTool_ToRGBA8(colour, &alpha);
}

struct ToolCase
{
    const char* name;
    const char* gifbuildText; // the image as gifbuild text, or null for the command
    std::string command;      // makes image.gif in the scratch folder from "%s"
    // The decoder returns the whole screen, while the frame may cover only part of it from (left,
    // top).
    int screenWidth, screenHeight, left, top;
};

} // namespace

TEST(GIFDecode, FirstFrameMatchesGiftopnmOnItsScreen)
{
    const char* kGifbuildText = "screen width 10\nscreen height 8\nscreen map\n"
                                "\trgb 255 0 0 is r\n\trgb 0 0 255 is b\n\trgb 0 255 0 is g\n\trgb 9 9 9 is x\nend\n"
                                "graphics control\n\tdisposal mode 0\n\ttransparent index 3\nend\n"
                                "image\nimage left 3\nimage top 2\nimage bits 4 by 3\n"
                                "\trrbx\n\tgxxb\n\trbgr\n";
    // The frame's own map gives its indices other colours than the screen's.
    const char* kLocalMapText = "screen width 6\nscreen height 3\nscreen map\n"
                                "\trgb 255 0 0 is r\n\trgb 0 0 255 is b\nend\n"
                                "image\nimage map\n"
                                "\trgb 0 255 0 is g\n\trgb 255 255 0 is y\nend\n"
                                "image bits 4 by 2\n\tgyyg\n\tyggy\n";
    // The interlaced picture has 11 rows so that all four passes carry data: rows 0 and 8, then 4,
    // then 2, 6 and 10, then the odd ones.
    const ToolCase cases[] = {
        {"gifbuild: transparent index, frame inside a larger screen", kGifbuildText, "", 10, 8, 3, 2},
        {"gifbuild: the frame's local colour map", kLocalMapText, "", 6, 3, 0, 0},
        {"ImageMagick: transparent colour, repaged frame", nullptr,
            "/usr/bin/convert -size 4x3 xc:red -fill blue -draw 'point 1,1' -fill lime -draw 'point 3,2' "
            "-transparent blue -repage 12x9+5+4 ",
            12, 9, 5, 4},
        {"ImageMagick: interlaced, whole screen", nullptr,
            "/usr/bin/convert -size 6x11 gradient:red-blue -colors 16 -interlace GIF ", 6, 11, 0, 0},
    };
    for (const ToolCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ImageScratchDir dir;
        const std::string gif = dir.Path("image.gif");
        if (c.gifbuildText != nullptr)
        {
            const std::string text = c.gifbuildText;
            ASSERT_TRUE(ImageTool_WriteFile(dir.Path("image.txt"), text.data(), text.size()));
            ASSERT_EQ(ImageTool_Run("gifbuild '" + dir.Path("image.txt") + "' > '" + gif + "'"), 0);
        }
        else
        {
            // The quoted output path is appended, which is why each command ends in a space or a
            // format name followed by one.
            ASSERT_EQ(ImageTool_Run(c.command + "'" + gif + "'"), 0);
        }
        Bytes file;
        ASSERT_TRUE(ImageTool_ReadFile(gif, &file));

        int sw = 0, sh = 0;
        // The size reported is the screen's, not the frame's: 10 x 8 in the first case, where the
        // frame is 4 x 3.
        ASSERT_TRUE(GIF_GetSize(file.data(), uint32_t(file.size()), &sw, &sh));
        EXPECT_EQ(sw, c.screenWidth);
        EXPECT_EQ(sh, c.screenHeight);

        int w = 0, h = 0;
        const Bytes pixels = Decode(file, &w, &h, false);
        ASSERT_EQ(w, c.screenWidth);
        ASSERT_EQ(h, c.screenHeight);
        int fw = 0, fh = 0;
        // This picture has the frame's size, not the screen's, so the loop below shifts
        // coordinates before comparing.
        const Bytes frame = ReferenceFrame(dir, gif, &fw, &fh);
        bool sawTransparent = false;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
                // With the frame at (3, 2), screen pixel (3, 2) is frame pixel (0, 0), and (2, 2)
                // gives fx = -1, which the frame does not cover and which must be transparent.
                const int fx = x - c.left, fy = y - c.top;
                if (fx < 0 || fy < 0 || fx >= fw || fy >= fh)
                {
                    EXPECT_EQ(p[3], 0) << "uncovered screen pixel " << x << "," << y;
                    continue;
                }
                const uint8_t* q = &frame[(size_t(fy) * fw + fx) * 4];
                EXPECT_EQ(p[3], q[3]) << x << "," << y;
                sawTransparent |= q[3] == 0;
                // Colour is compared only where the pixel is opaque, since the two decoders may
                // leave different colours under transparency.
                if (q[3] != 0)
                {
                    EXPECT_EQ(Bytes(p, p + 3), Bytes(q, q + 3)) << x << "," << y;
                }
            }
        }
        // Among these cases a left offset goes together with a transparent colour. A new case with
        // an offset but no transparent pixel would fail here.
        if (c.left > 0)
        {
            EXPECT_TRUE(sawTransparent) << "the fixture has a transparent index";
        }
    }
}

TEST(GIFDecode, BleedGivesTransparentPixelsTheirOpaqueNeighboursAverage)
{
    // 3 x 2: opaque (30,60,90) and (90,0,30) on the left, the rest transparent.
    Bytes px = {30, 60, 90, 255, 1, 1, 1, 0, 7, 7, 7, 0, 90, 0, 30, 255, 2, 2, 2, 0, 9, 9, 9, 0};
    // The middle column sees both opaque pixels, one beside it and one diagonally, and takes their
    // mean: (30 + 90) / 2 = 60, (60 + 0) / 2 = 30, (90 + 30) / 2 = 60. The right column touches
    // only transparent pixels and keeps its colours, so filled pixels do not spread further. Alpha
    // stays 0 throughout.
    GIF_BleedTransparent(px.data(), 3, 2);
    const Bytes expected = {30, 60, 90, 255, 60, 30, 60, 0, 7, 7, 7, 0, 90, 0, 30, 255, 60, 30, 60, 0, 9, 9, 9, 0};
    EXPECT_EQ(px, expected);
}

TEST(GIFDecode, BadInputFails)
{
    ImageScratchDir dir;
    const std::string gif = dir.Path("image.gif");
    ASSERT_EQ(ImageTool_Run("/usr/bin/convert -size 40x30 gradient:red-blue '" + gif + "'"), 0);
    Bytes good;
    ASSERT_TRUE(ImageTool_ReadFile(gif, &good));

    const Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    Bytes hugeScreen = good;
    // Bytes 6 to 9 hold the screen's width and height, so this asks for 65535 x 65535 pixels,
    // about 17 GB at four bytes each and more than 32 bits can count.
    hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = 0xFF;
    const Bytes noImage = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    const Bytes* bads[] = {&truncated, &hugeScreen, &noImage};
    for (const Bytes* bad : bads)
    {
        int w = 0, h = 0;
        // Bleeding is switched on here, so a failed decode must also get past that step.
        EXPECT_TRUE(Decode(*bad, &w, &h, true).empty());
    }
    int w = 0, h = 0;
    // Three bytes end before the size fields, which start at byte 6.
    const Bytes notGif = {'G', 'I', 'F'};
    EXPECT_FALSE(GIF_GetSize(notGif.data(), uint32_t(notGif.size()), &w, &h));
}

// The whole file is read, as a file of several frames is: damage after the
// first frame, or a missing trailer, fails the decode too.
TEST(GIFDecode, DamageAfterTheFirstFrameFails)
{
    ImageScratchDir dir;
    const std::string gif = dir.Path("image.gif");
    // Two pictures given to one command become two frames of the same file.
    ASSERT_EQ(ImageTool_Run("/usr/bin/convert -size 16x12 xc:red gradient:lime-blue '" + gif + "'"), 0);
    Bytes whole;
    ASSERT_TRUE(ImageTool_ReadFile(gif, &whole));
    int w = 0, h = 0;
    // The undamaged file has to decode first, or the failures below would prove nothing about the
    // cuts.
    ASSERT_FALSE(Decode(whole, &w, &h, false).empty());
    EXPECT_EQ(w, 16);

    struct Case
    {
        const char* what;
        size_t cut; // bytes dropped from the end
    };
    // The trailer is the last byte, so dropping one leaves both frames whole, while dropping 12
    // reaches into the second frame's data. The first frame is complete in both.
    const Case cases[] = {{"no trailer", 1}, {"second frame cut short", 12}};
    for (const Case& c : cases) {
        const Bytes damaged(whole.begin(), whole.end() - long(c.cut));
        EXPECT_TRUE(Decode(damaged, &w, &h, false).empty()) << c.what;
    }
}
