/*
 * Checks the bitmap classes through a table of named closures, which a single test runs in order.
 * Most cases go from words to words: MakeTBitmap or Image builds a picture from a list of 32-bit
 * pixels, an operation runs on it, and PixelsOf reads the result back as a list to compare. The
 * cases share no state, so one can be added or removed as a row of its own.
 */
#include "base/memory/MemoryManager.h"
#include "graphics/textures/BitmapBlock.h"
#include "graphics/textures/BitmapLoader.h"
#include "graphics/textures/CBitmap32.h"
#include "graphics/textures/TBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using Words = std::vector<uint32_t>;

constexpr uint32_t T = 0x00000000; // transparent black
constexpr uint32_t RED = 0xFF0000FF; // red in the low byte, opaque

// A format-7 TBitmap holding the words row by row.
std::unique_ptr<TBitmap> MakeTBitmap(int width, int height, const Words& words)
{
    // The format is not set here, so this relies on a new TBitmap starting out as format 7, which
    // is 32-bit.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    int pitch = 0;
    // Locked only after both sizes are set, because the block has to fit them.
    uint8_t* rows = bitmap->Lock(0, nullptr, &pitch);
    // The source list is packed while the block's rows lie pitch bytes apart, so rows are copied
    // one at a time.
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + y * pitch, &words[size_t(y) * width], size_t(width) * 4);
    return bitmap;
}

// An image without pixels gives an empty list, so it fails a comparison with expected words
// instead of being read through null.
Words PixelsOf(const CBitmap32& image)
{
    if (image.GetData() == nullptr)
        return {};
    return Words(image.GetData(), image.GetData() + size_t(image.GetWidth()) * image.GetHeight());
}

// The final 1 asks for the direct copy, which keeps alpha; the cases about bounds and smoothing
// need that. The source bitmap is destroyed on return, so the image must hold its own pixels.
CBitmap32 Image(int width, int height, const Words& words)
{
    auto bitmap = MakeTBitmap(width, height, words);
    return CBitmap32(bitmap.get(), false, false, 1);
}

struct BitmapCase
{
    const char* name;
    std::function<void()> check;
};

const BitmapCase kCases[] = {
    {"a size below 1 is raised to 1 x 1 of the script colour as 0xFFRRGGBB",
        [] {
            // The outer bytes swap places: 0x33 moves from the low byte up to bits 16 to 23, 0x11
            // comes down, and alpha is set to 0xFF.
            CBitmap32 image(0, -5, 0x112233);
            EXPECT_TRUE(image.IsValid());
            EXPECT_EQ(image.GetWidth(), 1);
            EXPECT_EQ(image.GetHeight(), 1);
            EXPECT_EQ(PixelsOf(image), Words{0xFF332211});
        }},
    {"background removal clears every pixel of the bottom-left colour, connected or not, and fills their colour",
        [] {
            const uint32_t G = 0xFF00FF00;
            // The bottom-left pixel is word 6, which is RED. The four RED pixels touch only at
            // corners, so a fill spreading through their sides would clear just one of them. Each
            // ends with alpha 0 and the green of its neighbours.
            auto bitmap = MakeTBitmap(3, 3, {RED, G, RED, G, RED, G, RED, G, G});
            CBitmap32 image(bitmap.get(), true, false, 1);
            EXPECT_EQ(PixelsOf(image), (Words{0x0000FF00, G, 0x0000FF00, G, 0x0000FF00, G, 0x0000FF00, G, G}));
        }},
    {"converting copy drops the source alpha; the direct copy keeps it",
        [] {
            auto bitmap = MakeTBitmap(2, 1, {0x10ABCDEF, 0x00123456});
            EXPECT_EQ(PixelsOf(CBitmap32(bitmap.get(), false, false, 0)), (Words{0xFFABCDEF, 0xFF123456}));
            EXPECT_EQ(PixelsOf(CBitmap32(bitmap.get(), false, false, 1)), (Words{0x10ABCDEF, 0x00123456}));
        }},
    {"converting copy reads 24-bit rows three bytes a pixel",
        [] {
            TBitmap bitmap;
            bitmap.SetWidth(2);
            bitmap.SetHeight(1);
            // The answer 2 is not the byte pitch of a 24-bit row; Lock reports that one as 2 * 3 =
            // 6, with no padding.
            EXPECT_EQ(bitmap.SetFormat(6), 2) << "format 6 answers the width";
            int pitch = 0;
            uint8_t* row = bitmap.Lock(0, nullptr, &pitch);
            EXPECT_EQ(pitch, 6);
            const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
            std::memcpy(row, bytes, 6);
            // The first byte of each three lands in the low byte: 1, 2, 3 become 0xFF030201.
            EXPECT_EQ(PixelsOf(CBitmap32(&bitmap, false, false, 0)), (Words{0xFF030201, 0xFF060504}));
            EXPECT_FALSE(CBitmap32(&bitmap, false, false, 1).IsValid()) << "direct copy is for 32-bit only";
        }},
    {"a part reaching past the right edge is invalid and empty; one inside copies its rows",
        [] {
            const CBitmap32 source = Image(3, 2, {1, 2, 3, 4, 5, 6});
            // Columns 1 to 3 are asked of a source whose last column is 2. The valid part further
            // down ends exactly at the edge, 1 + 2 = 3.
            const CBitmap32 outside(source, 1, 0, 3, 1);
            EXPECT_FALSE(outside.IsValid());
            EXPECT_EQ(outside.GetData(), nullptr);
            EXPECT_FALSE(CBitmap32(source, -1, 0, 1, 1).IsValid());
            EXPECT_EQ(PixelsOf(CBitmap32(source, 1, 0, 2, 2)), (Words{2, 3, 5, 6}));
        }},
    {"opaque bounds of a fully transparent image report left = width - 1 and right = 0",
        [] {
            // With nothing opaque, left lies beyond right (3 and 0) and top beyond bottom (2 and
            // 0), which is how a caller can tell an empty result at this size.
            const CBitmap32Bounds b = Image(4, 3, Words(12, T)).OpaqueBounds();
            EXPECT_EQ(b.left, 3);
            EXPECT_EQ(b.top, 2);
            EXPECT_EQ(b.right, 0);
            EXPECT_EQ(b.bottom, 0);
        }},
    {"opaque bounds enclose the pixels with alpha",
        [] {
            // Words 5 and 6 are the pixels (1, 1) and (2, 1). Right and bottom are inclusive, and
            // an alpha of 1 is enough to count.
            const CBitmap32Bounds b = Image(4, 3, {T, T, T, T, T, RED, 0x01000000, T, T, T, T, T}).OpaqueBounds();
            EXPECT_EQ(b.left, 1);
            EXPECT_EQ(b.top, 1);
            EXPECT_EQ(b.right, 2);
            EXPECT_EQ(b.bottom, 1);
        }},
    {"smoothing takes 0x20 of alpha for each transparent neighbour",
        [] {
            CBitmap32 image = Image(3, 1, {0xFF000001, T, 0x30000001});
            // Each outer pixel has one transparent neighbour, the middle one: 0xFF - 0x20 = 0xDF
            // and 0x30 - 0x20 = 0x10. Positions outside the image do not count as transparent, or
            // the ends would lose more.
            image.Smooth();
            EXPECT_EQ(PixelsOf(image), (Words{0xDF000001, T, 0x10000001}));
        }},
    {"alpha from another image takes the mean of its colour bytes where lower",
        [] {
            CBitmap32 image = Image(2, 1, {0xFF112233, 0x10112233});
            // The first mean is (0x30 + 0x60 + 0x90) / 3 = 0x60, below 0xFF, so it is taken. The
            // second is 0xFF, above 0x10, so the old alpha stays. The other image's third column
            // has no counterpart and is ignored.
            image.AlphaFrom(Image(3, 1, {0xFF306090, 0xFFFFFFFF, 0}));
            EXPECT_EQ(PixelsOf(image), (Words{0x60112233, 0x10112233}));
        }},
    {"resize picks the nearest source pixel",
        [] {
            CBitmap32 image = Image(2, 2, {1, 2, 3, 4});
            // Target columns 0 to 3 map to source columns 0, 0, 1, 1, and the single row comes
            // from source row 0.
            image.Resize(4, 1);
            EXPECT_EQ(image.GetWidth(), 4);
            EXPECT_EQ(PixelsOf(image), (Words{1, 1, 2, 2}));
        }},
    {"a bitmap made from the image holds the same words; the loader hands out copies",
        [] {
            const CBitmap32 image = Image(2, 2, {5, 6, 7, 8});
            std::unique_ptr<TBitmap> bitmap(image.ToTBitmap());
            EXPECT_EQ(bitmap->GetFormat(), 7);
            EXPECT_EQ(PixelsOf(CBitmap32(bitmap.get(), false, false, 1)), (Words{5, 6, 7, 8}));

            const uint32_t pixels[2] = {0xAABBCCDD, 0x11223344};
            BitmapLoader loader(reinterpret_cast<const uint8_t*>(pixels), 2, 1);
            EXPECT_EQ(loader.GetBitmapCount(), 1);
            EXPECT_EQ(loader.GetBitmap(1), nullptr);
            std::unique_ptr<IBitmap> loaded(loader.GetBitmap(0));
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->GetWidth(), 2);
            EXPECT_EQ(PixelsOf(CBitmap32(loaded.get(), false, false, 1)), (Words{0xAABBCCDD, 0x11223344}));
        }},
    {"copying a bitmap takes its rows from the stored pixel offset and its format from the bit count",
        [] {
            auto source = MakeTBitmap(2, 1, {0x01020304, 0x05060708});
            TBitmap copy;
            copy.CopyFrom(source.get());
            EXPECT_EQ(copy.GetFormat(), 7);
            EXPECT_EQ(PixelsOf(CBitmap32(&copy, false, false, 1)), (Words{0x01020304, 0x05060708}));

            // A source that never got a block leaves the target without one as well.
            TBitmap empty, target;
            target.CopyFrom(&empty);
            EXPECT_EQ(target.Block(), nullptr);
        }},
    {"setters answer the pitch of the format table and count changes",
        [] {
            TBitmap bitmap;
            // The count starts at -1 and each of the four setter calls below adds one, which gives
            // 3. The pitches are for 16 pixels at 32, 1, 4 and 16 bits: 64, 2, 8 and 32 bytes.
            EXPECT_EQ(bitmap.ChangeCount(), -1);
            EXPECT_EQ(bitmap.SetWidth(16), 64);
            EXPECT_EQ(bitmap.SetFormat(1), 2);
            EXPECT_EQ(bitmap.SetFormat(2), 8);
            EXPECT_EQ(bitmap.SetFormat(5), 32);
            EXPECT_EQ(bitmap.ChangeCount(), 3);
        }},
    {"a lock after the size grew gives a block large enough for the new size",
        [] {
            TBitmap bitmap;
            bitmap.SetWidth(1);
            bitmap.SetHeight(1);
            bitmap.Lock(0, nullptr, nullptr);
            bitmap.SetWidth(64);
            bitmap.SetHeight(64);
            uint8_t* last = nullptr;
            int pitch = 0;
            // The earlier lock made a block for a single pixel, so this one must replace it with
            // at least 64 * 64 * 4 = 16384 bytes of rows. Filling the last row then touches the
            // far end of the block.
            ASSERT_NE(bitmap.Lock(63, &last, &pitch), nullptr);
            ASSERT_NE(last, nullptr);
            std::memset(last, 0xEE, size_t(pitch));
            EXPECT_GE(bitmap.BlockSize(), kBitmapHeaderSize + 64u * 64u * 4u);
            bitmap.Lock(64, &last, nullptr);
            EXPECT_EQ(last, nullptr) << "no row pointer past the last row";
        }},
    {"attaching a block whose header promises more rows than it holds keeps no pixels",
        [] {
            // The header claims 100 x 100 pixels of 32 bits, 40000 bytes, while the size given to
            // Attach leaves room for 16.
            uint8_t* block = BitmapBlock_Create(100, 100, 32, 16);
            TBitmap bitmap;
            bitmap.Attach(block, kBitmapHeaderSize + 16);
            EXPECT_EQ(bitmap.Block(), nullptr);
        }},
};

} // namespace

TEST(Bitmap, Cases)
{
    for (const BitmapCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a case returns from its closure only, so the remaining cases
        // still run.
        c.check();
    }
}
