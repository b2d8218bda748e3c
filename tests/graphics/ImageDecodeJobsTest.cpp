/*
 * Runs the image decode job bodies directly on the test's own thread and looks at what they
 * report. RunBody fills a job record and calls the body, which answers through Receive, and
 * Receive copies the outcome into the Result that the test inspects. The GIF and JPEG inputs are
 * made by ImageMagick's convert, which must be installed.
 */
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageDecodeJobs.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "tests/support/ImageTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

struct Result
{
    // Tells a body that never called back from one that called back with null.
    bool called = false;
    Bytes pixels;
    bool null = false;
    int width = 0;
    int height = 0;
    bool flag = false;
};

void Receive(uint8_t* pixels, int width, int height, void* user, bool flag)
{
    auto* r = static_cast<Result*>(user);
    r->called = true;
    r->null = pixels == nullptr;
    r->width = width;
    r->height = height;
    r->flag = flag;
    if (pixels != nullptr)
        r->pixels.assign(pixels, pixels + size_t(width) * height * 4);
    // The callback owns the pixels, so they are copied first and then freed here; on failure this
    // passes null.
    MemoryManager::Free(pixels);
}

// Runs a job body the way a worker would, on a record of its own.
Result RunBody(void (*body)(ImageDecodeJob*), const Bytes& data, bool flag)
{
    Result result;
    // The record is handed over to the body and not freed here. It points at data and result, so
    // the body has to be finished with both by the time RunBody returns.
    auto* job = static_cast<ImageDecodeJob*>(MemoryManager::Alloc(sizeof(ImageDecodeJob), __FILE__, __LINE__, true));
    *job = ImageDecodeJob{data.data(), uint32_t(data.size()), uint8_t(flag), Receive, &result};
    body(job);
    return result;
}

Bytes ToolFile(const std::string& command, const char* name)
{
    ImageScratchDir dir;
    EXPECT_EQ(ImageTool_Run(command + " '" + dir.Path(name) + "'"), 0);
    Bytes file;
    EXPECT_TRUE(ImageTool_ReadFile(dir.Path(name), &file));
    return file;
}

} // namespace

TEST(ImageDecodeJobs, BodiesDecodeAndCallBackWithTheFlag)
{
    Bytes page(8 * 4 * 4, 99);
    uint64_t size = 0;
    uint8_t* encoded = PNG_Encode(page.data(), 8, 4, &size);
    const Bytes png(encoded, encoded + size);
    MemoryManager::Free(encoded);
    const Bytes fioq = {'f', 'i', 'o', 'q', 2, 0, 1, 0, 14, 0, 0, 0, 0xFE, 1, 2, 3, 0x40};
    const Bytes gif = ToolFile("/usr/bin/convert -size 3x1 xc:red -fill blue -draw 'point 1,0' -transparent blue",
        "image.gif");
    const Bytes jpeg = ToolFile("/usr/bin/convert -size 5x7 gradient:white-black", "image.jpg");

    const int32_t savedScale = g_TextureScale;
    // The scale is global, so it is put back below for whatever runs next. With the flag, 8 x 4
    // becomes 4 x 2; without it the width stays 8.
    g_TextureScale = 2;
    Result r = RunBody(ImageDecodeJob_PNG, png, true);
    EXPECT_TRUE(r.called);
    EXPECT_EQ(r.width, 4) << "the PNG job applies the global scale with the flag";
    EXPECT_EQ(r.height, 2);
    r = RunBody(ImageDecodeJob_PNG, png, false);
    EXPECT_EQ(r.width, 8);
    g_TextureScale = savedScale;

    r = RunBody(ImageDecodeJob_Packed, fioq, true);
    EXPECT_EQ(r.pixels, (Bytes{1, 2, 3, 255, 1, 2, 3, 255}));
    EXPECT_TRUE(r.flag);

    r = RunBody(ImageDecodeJob_GIF, gif, false);
    // Three pixels of four bytes. The middle one starts at byte 4, so byte 4 is its red and byte 7
    // its alpha.
    ASSERT_EQ(r.pixels.size(), 12u);
    EXPECT_EQ(r.pixels[7], 0) << "transparent";
    EXPECT_EQ(r.pixels[4], 255) << "the GIF job always bleeds: the neighbours' red";

    r = RunBody(ImageDecodeJob_JPEG, jpeg, false);
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.height, 7);
}

TEST(ImageDecodeJobs, FailuresCallBackWithNullAndMinusOne)
{
    const Bytes junk = {'G', 'I', 'F', '8', 0x89, 'P', 'N', 'G', 0xFF, 0xD8, 0xFF, 0, 'f', 'i', 'o', 'q'};
    for (auto body : {ImageDecodeJob_PNG, ImageDecodeJob_Packed, ImageDecodeJob_GIF, ImageDecodeJob_JPEG})
    {
        const Result r = RunBody(body, junk, false);
        EXPECT_TRUE(r.called);
        EXPECT_TRUE(r.null);
        // A Result starts with sizes of 0, so -1 proves that the body passed it.
        EXPECT_EQ(r.width, -1);
        EXPECT_EQ(r.height, -1);
    }
}

TEST(ImageDecodeJobs, QueueingRefusesMissingArguments)
{
    const Bytes data = {1, 2, 3, 4};
    Result r;
    // Each call lacks one thing: the data, its size, then the callback. A refusal is told by the
    // return value alone, without a callback.
    EXPECT_FALSE(PNG_DecodeAsync(nullptr, 4, Receive, &r, -1, false));
    EXPECT_FALSE(GIF_DecodeAsync(data.data(), 0, Receive, &r, -1, false));
    EXPECT_FALSE(JPEG_DecodeAsync(data.data(), 4, nullptr, &r, -1, false));
    EXPECT_FALSE(r.called);
}
