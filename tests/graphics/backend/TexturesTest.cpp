/*
 * Checks how textures are created, filled, put on the GPU, bound, drawn with and freed. A record
 * starts with CPU-side data or an encoded image, and its device part appears only once
 * PrepareTexture, Graphics_EnsureTexture or a draw asks for it, so several tests look at the
 * record before and after that step. Results are judged by reading the CPU block, the record's
 * part, the captured console text, or the pixels of the render target. Stage 0, the target stack
 * and the error flags are global state, so tests that change them put them back, and textures are
 * freed by the test that made them.
 */
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/GraphicsFrame.h"
#include "tests/support/ImageTools.h"
#include "tests/graphics/backend/GraphicsFixture.h"

#include <sys/mman.h>
#include <unistd.h>

namespace
{
using TexturesTest = GraphicsFixture;

// Reads one pixel from the CPU block, whose rows are packed at 4 bytes a pixel with no padding: in
// a 16-wide texture, (15, 14) lies at byte (14 * 16 + 15) * 4 = 956. There is no bounds check, and
// only 4-byte formats give a meaningful result.
uint32_t Texel(const TextureRecord* t, int x, int y)
{
    uint32_t p;
    std::memcpy(&p, t->cpuBlock + (static_cast<size_t>(y) * t->width + x) * 4, 4);
    return p;
}

TEST_F(TexturesTest, SmallerImageRepeatsItsEdges)
{
    std::vector<uint32_t> image(15 * 15);
    // Each pixel encodes its own row and column, so an edge copied from the wrong place cannot
    // match by accident.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            image[y * 15 + x] = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    TextureRecord* t = Graphics::CreateTexture(16, 16, 0, 0, kTextureFormatRGBA8);
    ASSERT_TRUE(Graphics::CopySurface(t, 15, 15, image.data(), image.size() * 4, kTextureFormatRGBA8));
    for (int y = 0; y < 15; ++y)
        EXPECT_EQ(Texel(t, 15, y), Texel(t, 14, y)) << y;
    for (int x = 0; x < 15; ++x)
        EXPECT_EQ(Texel(t, x, 15), Texel(t, x, 14)) << x;
    // The corner lies outside the image both ways and must repeat its last pixel, index 224, which
    // holds 0xFF000E0E.
    EXPECT_EQ(Texel(t, 15, 15), image[14 * 15 + 14]);

    // 15 x 15 pixels of 4 bytes need 900 bytes, so a size of 100 must be refused.
    EXPECT_FALSE(Graphics::CopySurface(t, 15, 15, image.data(), 100, kTextureFormatRGBA8));
    EXPECT_NE(console.text.find("does not have enough data"), std::string::npos);
    // The size is sufficient this time, leaving the format, which differs from the texture's, as
    // the reason for refusal.
    EXPECT_FALSE(Graphics::CopySurface(t, 15, 15, image.data(), image.size() * 4, 11));
    EXPECT_NE(console.text.find("does not match format"), std::string::npos);
    Graphics::FreeTexture(t);
}

TEST_F(TexturesTest, ImageOverTheSizeLimitGetsNoDevicePart)
{
    // A header alone, without pixels, is enough here: creation only reads the size from it, and
    // the limit is enforced later, in PrepareTexture.
    const uint32_t header[4] = {0x20574152, 20000, 100, 0}; // "RAW "
    TextureDescription description{};
    TextureRecord* t = Graphics::CreateTextureFromImage(reinterpret_cast<const uint8_t*>(header), sizeof header,
                                                        &description, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(description.width, 20000);
    EXPECT_EQ(description.bitsPerPixel, 32);
    ::testing::internal::CaptureStderr(); // the message box of a headless run
    Graphics::PrepareTexture(t);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(t->part, nullptr);
    EXPECT_NE(shown.find("Attempting to create a texture of size 20000 x 100 in SetupD3DTexture, this is bigger than "
                         "the maximum allowable dimension (16384)\n"),
              std::string::npos)
        << shown;
    Graphics::FreeTexture(t);
}

TEST_F(TexturesTest, RawImageWithFormatOneIsSixteenBit)
{
    // A 16-byte header followed by 2 x 2 pixels of 2 bytes each.
    uint8_t raw[16 + 2 * 2 * 2] = {};
    const uint32_t header[4] = {0x20574152, 2, 2, 1};
    std::memcpy(raw, header, sizeof header);
    TextureDescription description{};
    TextureRecord* t = Graphics::CreateTextureFromImage(raw, sizeof raw, &description, true);
    EXPECT_EQ(t->format, 11);
    EXPECT_EQ(description.bitsPerPixel, 16);
    Graphics::PrepareTexture(t);
    ASSERT_NE(t->part, nullptr);
    EXPECT_EQ(t->part->desc.format, GpuFormat::B4G4R4A4_UNorm);
    Graphics::FreeTexture(t);
    // Data of no recognised kind yields no record at all, and a null description is accepted.
    EXPECT_EQ(Graphics::CreateTextureFromImage(reinterpret_cast<const uint8_t*>("nope"), 4, nullptr, true), nullptr);
}

TEST_F(TexturesTest, TruncatedRawImageGetsAPartWithoutReadingPastItsEnd)
{
    // The image ends where an inaccessible page begins, so a read past it faults.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* block =
        static_cast<uint8_t*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(block, MAP_FAILED);
    ASSERT_EQ(mprotect(block + page, page, PROT_NONE), 0);
    const uint32_t header[4] = {0x20574152, 64, 64, 0}; // "RAW ", 64 x 64 x 4 bytes promised
    // The 32 bytes handed over end exactly at block + page, while the header promises 64 * 64 * 4
    // = 16384 bytes of pixels.
    uint8_t* raw = block + page - 32;                   // 16 bytes of pixels given
    std::memcpy(raw, header, sizeof header);
    TextureRecord* t = Graphics::CreateTextureFromImage(raw, 32, nullptr, true);
    ASSERT_NE(t, nullptr);
    Graphics::PrepareTexture(t);
    EXPECT_NE(t->part, nullptr);
    Graphics::FreeTexture(t);
    munmap(block, 2 * page);
}

TEST_F(TexturesTest, OnlyTexturesBoundToAStageCountAsBinds)
{
    // Binding a known texture first makes the count independent of what stage 0 held before.
    Graphics::SetTexture(0, g_GraphicsDisplay.whiteTexture);
    const int32_t before = g_GraphicsFrameCounters.textureBinds;
    Graphics::SetTexture(0, nullptr);
    EXPECT_EQ(g_GraphicsFrameCounters.textureBinds, before) << "unbinding";
    Graphics::SetTexture(0, g_GraphicsDisplay.whiteTexture);
    EXPECT_EQ(g_GraphicsFrameCounters.textureBinds, before + 1);
    Graphics::SetTexture(0, g_GraphicsDisplay.whiteTexture);
    EXPECT_EQ(g_GraphicsFrameCounters.textureBinds, before + 1) << "the same texture again";
    Graphics::SetTexture(0, nullptr);
}

TEST_F(TexturesTest, EncodedImageIsSizedAtOnceAndDecodedWhenDrawn)
{
    ImageScratchDir dir;
    ASSERT_EQ(ImageTool_Run("convert -size 3x2 xc:red png32:" + dir.Path("red.png")), 0);
    std::vector<uint8_t> png;
    ASSERT_TRUE(ImageTool_ReadFile(dir.Path("red.png"), &png));
    // The record takes over a source it is handed in a block of the memory manager.
    auto* source = static_cast<uint8_t*>(MemoryManager::Alloc(png.size(), __FILE__, __LINE__, false));
    std::memcpy(source, png.data(), png.size());
    TextureDescription description{};
    TextureRecord* t = Graphics::CreateTextureFromImage(source, static_cast<uint32_t>(png.size()), &description, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->format, kTextureFormatRGBA8);
    EXPECT_EQ(t->part, nullptr); // nothing decoded yet
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, t, 24, 3));
    // All three corners sample the middle of the image, so the triangle is evenly red whatever the
    // filtering.
    v[0] = {0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 0}, v[1] = {0.5f, 0.5f, 0xFFFFFFFF, 8, 0, 0};
    v[2] = {0.5f, 0.5f, 0xFFFFFFFF, 0, 8, 0};
    const std::vector<uint8_t> pixels = ReadTarget();
    // Red sits in the lowest byte and alpha in the highest, so opaque red reads as 0xFF0000FF.
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFF0000FFu);
    EXPECT_TRUE(t->flags & TEX_RESIDENT);
    Graphics::SetTexture(0, nullptr);
    Graphics::FreeTexture(t);

    // Only the start of a PNG signature is right. Unlike unrecognised data, this still returns a
    // record, 1 pixel wide with format 0, and reports the error on the console, so the caller has
    // something to free.
    const uint8_t broken[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
    TextureRecord* bad = Graphics::CreateTextureFromImage(broken, sizeof broken, &description, true);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->width, 1);
    EXPECT_EQ(bad->format, 0);
    EXPECT_NE(console.text.find("an error occured"), std::string::npos);
    Graphics::FreeTexture(bad);
}

TEST_F(TexturesTest, MipModeRebuildsThePartWhenItNoLongerFits)
{
    TextureRecord* t = Graphics::CreateTexture(8, 8, 0, 0, kTextureFormatRGBA8);
    std::vector<uint32_t> image(64, 0xFFFFFFFF);
    Graphics::CopySurface(t, 8, 8, image.data(), 256, kTextureFormatRGBA8);
    Graphics_EnsureTexture(t, false, 2, nullptr, 0, 0); // not marked for mips: one level
    ASSERT_NE(t->part, nullptr);
    EXPECT_EQ(t->part->desc.mipLevels, 1u);
    // The one-level part cannot hold the full chain of 8, 4, 2 and 1, hence four levels. The part
    // is read through t again because a pointer kept from before the call could be stale.
    Graphics_EnsureTexture(t, false, 1, nullptr, 0, 0);
    EXPECT_EQ(t->part->desc.mipLevels, 4u);
    EXPECT_TRUE(t->part->flags & TEXPART_HAS_MIPS);
    Graphics::FreeTexture(t);
}

TEST_F(TexturesTest, SurfaceBoundAsTargetIsNotSampled)
{
    TextureRecord* surface = Graphics::CreateTexture(kSize, kSize, 1, TEXCREATE_RENDER_TARGET, kTextureFormatRGBA8);
    Graphics::SetTexture(0, g_GraphicsDisplay.whiteTexture);
    ASSERT_TRUE(Graphics_PushTargets());
    Graphics_SetTarget(0, surface);
    Graphics::SetTexture(0, surface);
    // The refused call leaves the earlier binding in place, which is why a different texture was
    // bound to stage 0 first.
    EXPECT_EQ(console.text, "Trying to set texture that is also bound as surface - bailing...\n");
    EXPECT_EQ(Graphics_GetDeviceStageTexture(0), g_GraphicsDisplay.whiteTexture);

    // Freeing the current target is refused until the target is reset.
    const uint8_t wasSilenced = g_ErrorsSilenced;
    g_ErrorsSilenced = 1;
    // Cleared so that a value of 1 afterwards can only come from the FreeTexture call below.
    g_ErrorRaised = 0;
    Graphics::FreeTexture(surface);
    EXPECT_EQ(g_ErrorRaised, 1);
    g_ErrorsSilenced = wasSilenced;
    Graphics_PopTargets();
    Graphics::FreeTexture(surface);
    EXPECT_EQ(Graphics_GetTargetLevel(), 0);
}

TEST_F(TexturesTest, DrawIntoASurfaceAndSampleIt)
{
    TextureRecord* surface = Graphics::CreateTexture(kSize, kSize, 1, TEXCREATE_RENDER_TARGET, kTextureFormatRGBA8);
    ASSERT_TRUE(Graphics_PushTargets());
    Graphics_SetTarget(0, surface);
    Graphics::Clear(0xFF00FF00, 1.0f, 0, CLEAR_COLOUR);
    // The surface must stop being the target before it is drawn with, since binding a current
    // target as a texture is refused.
    Graphics_PopTargets();
    // Copy the surface onto the target's left half with a textured quad.
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, surface, 24, 6));
    const float quad[6][2] = {{0, 0}, {4, 0}, {0, 8}, {4, 0}, {4, 8}, {0, 8}};
    for (int i = 0; i < 6; ++i)
        v[i] = {quad[i][0] / 4, quad[i][1] / 8, 0xFFFFFFFF, quad[i][0], quad[i][1], 0};
    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(pixels, 3, 7), 0xFF00FF00u);
    // Column 4 is the first one right of the quad and keeps the background's opaque black.
    EXPECT_EQ(Pixel(pixels, 4, 0), 0xFF000000u);
    Graphics::FreeTexture(surface);
}

TEST_F(TexturesTest, TopLeftOfTheRoomIsRowZero)
{
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 3));
    // The small triangle covers the centre of pixel (0, 0), at (0.5, 0.5), and stays far from row
    // 7, so a vertically flipped target would fail both checks.
    v[0] = {0, 0, 0, 0xFF0000FF}, v[1] = {2, 0, 0, 0xFF0000FF}, v[2] = {0, 2, 0, 0xFF0000FF};
    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(pixels, 0, 7), 0xFF000000u);
}
} // namespace
