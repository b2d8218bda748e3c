// GIF recordings of surfaces drawn on the offscreen device, encoded into
// buffers and files and decoded back by giflib's own reader.
#include "base/console/Console.h"
#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "library/builtins/Gif_ColourCube.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "tests/graphics/backend/DrawingFixture.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/CapturingConsole.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The packed colours are 0xAABBGGRR, red in the low byte, which is the packing Decoded::Colour
// builds, so a decoded pixel can be compared with them directly.
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A read position over bytes it only points at: the vector has to outlive the reader, and `at`
// stays between 0 and its size.
struct MemoryReader
{
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// giflib's input callback. It copies what was asked or what is left, whichever is less, so a
// truncated file gives a short count instead of a read past the end. With 10 bytes, `at` 8 and a
// request for 5, it copies 2 and leaves `at` at 10.
int ReadMemory(GifFileType* file, GifByteType* out, int length)
{
    auto* reader = static_cast<MemoryReader*>(file->UserData);
    const size_t n = std::min(static_cast<size_t>(length), reader->bytes->size() - reader->at);
    std::memcpy(out, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// The whole file as giflib reads it; closed when the test ends.
struct Decoded
{
    // Keeps a pointer to the caller's bytes and hands giflib the address of its own `reader`.
    // gtest's ASSERT macros return from the function, which a constructor does not allow, so a
    // failed open is only recorded here and the test has to check `file` for null before using it.
    explicit Decoded(const std::vector<uint8_t>& bytes) : reader{&bytes}
    {
        int error = 0;
        file = DGifOpen(&reader, ReadMemory, &error);
        EXPECT_NE(file, nullptr);
        if (file)
        {
            // Slurping decodes all frames and their extension blocks into SavedImages, which the
            // tests then read at random.
            EXPECT_EQ(DGifSlurp(file), GIF_OK);
        }
    }
    ~Decoded()
    {
        int error = 0;
        if (file)
            DGifCloseFile(file, &error);
    }
    // A copy would close the same giflib handle twice, and the handle would still point at the
    // first object's reader.
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;

    // Palette index of a pixel. Rows follow each other without padding, so in a frame 5 wide (2,
    // 1) is raster byte 1 * 5 + 2 = 7. Frame and position are not checked.
    uint8_t Index(int frame, int x, int y) const
    {
        const SavedImage& image = file->SavedImages[frame];
        return image.RasterBits[y * image.ImageDesc.Width + x];
    }
    // The colour (red in the low byte, opaque) of a frame pixel.
    uint32_t Colour(int frame, int x, int y) const
    {
        // The palette is the frame's own, not the file's global one, so the frame must carry a
        // colour map.
        const GifColorType c = file->SavedImages[frame].ImageDesc.ColorMap->Colors[Index(frame, x, y)];
        // For (40, 200, 90) this gives 0xFF5AC828: blue 0x5A shifted by 16, green 0xC8 by 8, red
        // 0x28 in the low byte.
        return 0xFF000000u | (uint32_t{c.Blue} << 16) | (uint32_t{c.Green} << 8) | c.Red;
    }

    MemoryReader reader;
    GifFileType* file = nullptr;
};

class GifRecordingTest : public SizedDrawingFixture<32>
{
protected:
    // The surfaces go and the batch is flushed before the base fixture takes down what it set up,
    // so its TearDown has to stay last.
    void TearDown() override
    {
        for (int32_t id : m_surfaces)
            GR_Surface_Free(id, true);
        Graphics::Flush();
        SizedDrawingFixture<32>::TearDown();
    }

    // A surface of the given pixels (row order), in rgba8unorm unless asked.
    int32_t Surface(int32_t width, int32_t height, const std::vector<uint32_t>& pixels, int32_t format = 6)
    {
        const int32_t id = GR_Surface_Create(width, height, -1, format);
        EXPECT_GE(id, 0);
        // Remembered so that TearDown frees it, also when an assertion ends the test early.
        m_surfaces.push_back(id);
        // The pixels are four bytes each, which fits this format only; a surface of another format
        // is left unwritten, and its caller may pass an empty list. Here the list must hold width
        // * height values.
        if (format == 6)
            GR_Surface_WriteRect(reinterpret_cast<const uint8_t*>(pixels.data()), GR_Surface_GetTextureRecord(id), 0,
                                 0, width, height);
        return id;
    }

    // The bytes of a finished recording; the buffer is freed.
    static std::vector<uint8_t> SaveToBytes(int32_t id)
    {
        // The builtin gives the buffer's id back as a real. Saving also ends the recording, so its
        // id is free for the next gif_open.
        const int32_t buffer = static_cast<int32_t>(CallReal("gif_save_buffer", {Num(id)}));
        IBuffer* bytes = BufferManager_Get(buffer);
        EXPECT_NE(bytes, nullptr);
        std::vector<uint8_t> out;
        if (bytes)
            out.assign(bytes->m_pData, bytes->m_pData + bytes->m_usedSize);
        // The bytes were copied out above, so the buffer can go before they are decoded.
        BufferManager_Free(buffer);
        return out;
    }

    const FormatAndStore m_format{true, 0};
    LibraryTable m_table;
    std::vector<int32_t> m_surfaces;
};

TEST(GifColourCube, CornersAndLevelsOfTheFixedPalette)
{
    EXPECT_EQ(Gif_CubeIndex(255, 255, 255), 255);
    EXPECT_EQ(Gif_CubeIndex(0, 0, 0), 0);
    // Red sits in the low byte of an engine colour: red level 7, green and blue 0 make 7 * 32 =
    // 224.
    EXPECT_EQ(Gif_CubeIndexOf(0x0000FF), 224) << "engine colour red";
    // Red 31 is still level 0, green 32 is the first value of level 1 and blue 63 the last of
    // level 0: 0 * 32 + 1 * 4 + 0 = 4.
    EXPECT_EQ(Gif_CubeIndex(31, 32, 63), 4) << "cell edges";
    // Each level is shown as the middle of its cell. Red and green cells are 32 wide, so level n
    // is 32n + 15, up to 239; blue cells are 64 wide, so level n is 64n + 31, up to 223. White
    // therefore does not decode to pure white from the cube.
    const int redGreen[8] = {15, 47, 79, 111, 143, 175, 207, 239};
    const int blue[4] = {31, 95, 159, 223};
    const GifColorType* cube = Gif_CubeColours();
    for (int level = 0; level < 8; ++level)
    {
        // An index is red * 32 + green * 4 + blue, so steps of 32 walk the red levels, steps of 4
        // the green ones and steps of 1 the blue ones.
        EXPECT_EQ(cube[level * 32].Red, redGreen[level]);
        EXPECT_EQ(cube[level * 4].Green, redGreen[level]);
    }
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(cube[level].Blue, blue[level]);
}

TEST_F(GifRecordingTest, IdsAreReusedAfterSavingAndBadCallsFail)
{
    EXPECT_EQ(CallReal("gif_open", {Num(8), Num(8)}), 0.0);
    EXPECT_EQ(CallReal("gif_open", {Num(8), Num(8)}), 1.0);
    SaveToBytes(0);
    // Saving recording 0 freed its slot, and the lowest free slot is handed out first. The next
    // open finds 0 and 1 taken and gets 2.
    EXPECT_EQ(CallReal("gif_open", {Num(8), Num(8)}), 0.0);
    EXPECT_EQ(CallReal("gif_open", {Num(8), Num(8)}), 2.0) << "the table doubled";
    EXPECT_EQ(CallReal("gif_save_buffer", {Num(5)}), -1.0);
    EXPECT_EQ(CallReal("gif_save", {Num(-1), Str("x.gif")}), -1.0);
    const int32_t surface = Surface(2, 2, {kRed, kRed, kRed, kRed});
    // Either a bad recording or a bad surface makes the call return -1 without a script error; the
    // missing dimension below does raise one.
    EXPECT_EQ(CallReal("gif_add_surface", {Num(7), Num(surface), Num(1)}), -1.0);
    EXPECT_EQ(CallReal("gif_add_surface", {Num(0), Num(surface + 50), Num(1)}), -1.0);
    EXPECT_EQ(ReportedError([] { CallBuiltin("gif_open", {Num(8)}); }), "gif_open: must specify dimensions for gif");
    // None of the three has a frame, yet each still saves to a buffer. This also empties the
    // table, and the next test counts on getting id 0.
    for (int id : {0, 1, 2})
        SaveToBytes(id);
}

TEST_F(GifRecordingTest, CubeFramesDecodeToTheirIndicesWithLoopAndDelayBlocks)
{
    // 3 x 2 surface; the 5 x 3 frame takes it from column 1 (first frame)
    // and from column -2 (second); the rest is the red background.
    const int32_t surface = Surface(3, 2, {kGreen, kBlue, kWhite, kBlack, kWhite, kGreen});
    const int32_t id = static_cast<int32_t>(CallReal("gif_open", {Num(5), Num(3), Num(0x0000FF)}));
    ASSERT_EQ(id, 0);
    // After the delay come the surface column and row that land at the frame's top left, then the
    // quality, where 0 picks the fixed cube. With column 1, frame pixel (0, 0) is the blue texel
    // and (2, 0) falls on column 3, outside the surface, so it is background.
    EXPECT_EQ(CallReal("gif_add_surface", {Num(id), Num(surface), Num(4), Num(1), Num(0), Num(0)}), 0.0);
    // With column -2 and row 1, frame pixel (2, 0) takes surface texel (0, 1), which is black, and
    // the rows below lie outside the surface.
    EXPECT_EQ(CallReal("gif_add_surface", {Num(id), Num(surface), Num(300), Num(-2), Num(1), Num(0)}), 0.0);
    const std::vector<uint8_t> bytes = SaveToBytes(id);
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    // 0x3B is the GIF trailer, so the file was finished and nothing follows it.
    EXPECT_EQ(bytes.back(), 0x3B);

    const Decoded gif(bytes);
    ASSERT_NE(gif.file, nullptr);
    ASSERT_EQ(gif.file->ImageCount, 2);
    EXPECT_EQ(gif.file->SWidth, 5);
    EXPECT_EQ(gif.file->SHeight, 3);
    EXPECT_EQ(gif.file->SBackGroundColor, 224);
    // The cube indices: red 7 * 32 = 224, green 7 * 4 = 28, blue 3, and white the sum of the
    // three, 255.
    const uint8_t bg = 224, green = 28, blue = 3, white = 255, black = 0;
    const uint8_t first[3][5] = {{blue, white, bg, bg, bg}, {white, green, bg, bg, bg}, {bg, bg, bg, bg, bg}};
    const uint8_t second[3][5] = {{bg, bg, black, white, green}, {bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            EXPECT_EQ(gif.Index(0, x, y), first[y][x]) << x << "," << y;
            EXPECT_EQ(gif.Index(1, x, y), second[y][x]) << x << "," << y;
        }
    for (int frame = 0; frame < 2; ++frame)
    {
        const SavedImage& image = gif.file->SavedImages[frame];
        ASSERT_NE(image.ImageDesc.ColorMap, nullptr);
        EXPECT_EQ(image.ImageDesc.ColorMap->ColorCount, 256);
        EXPECT_EQ(std::memcmp(image.ImageDesc.ColorMap->Colors, Gif_CubeColours(), 256 * sizeof(GifColorType)), 0);
        // giflib lists a continuation sub-block as a block of its own, so the loop extension takes
        // entries 0 and 1 and the graphics control block is entry 2.
        ASSERT_EQ(image.ExtensionBlockCount, 3);
        EXPECT_EQ(image.ExtensionBlocks[0].Function, APPLICATION_EXT_FUNC_CODE);
        // The block's bytes have no terminating zero, so the length of 11 is given.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(image.ExtensionBlocks[0].Bytes), 11), "NETSCAPE2.0");
        EXPECT_EQ(image.ExtensionBlocks[1].Function, CONTINUE_EXT_FUNC_CODE);
        EXPECT_EQ(image.ExtensionBlocks[1].Bytes[0], 1);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifExtensionToGCB(image.ExtensionBlocks[2].ByteCount, image.ExtensionBlocks[2].Bytes, &control),
                  GIF_OK);
        // The delay passes through unchanged, in hundredths of a second. 300 does not fit in one
        // byte, so both bytes of the field are tested.
        EXPECT_EQ(control.DelayTime, frame == 0 ? 4 : 300);
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
        EXPECT_EQ(control.DisposalMode, DISPOSAL_UNSPECIFIED);
    }
}

// Black, white and the first sampled colour are kept exactly by the learned
// palette; a fourth colour is learned closely. Sample factor 30 on 1,024
// pixels also covers frames too small for a per-cycle schedule.
TEST_F(GifRecordingTest, LearnedPalettesKeepReservedColoursAndLearnTheRest)
{
    constexpr int32_t kSide = 32;
    constexpr uint32_t kTeal = 0xFF5AC828u; // (40, 200, 90)
    std::vector<uint32_t> pixels(kSide * kSide);
    // Four quadrants of 16 x 16: red and black above, white and teal below. The checks at 3 and 20
    // fall well inside them, and the first pixel is red.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[y * kSide + x] = y < 16 ? (x < 16 ? kRed : kBlack) : (x < 16 ? kWhite : kTeal);
    const int32_t surface = Surface(kSide, kSide, pixels);
    // The tolerance is per channel: at quality 3, teal's red of 40 may decode as 34 to 46.
    const struct
    {
        double quality;
        int tealTolerance;
    } cases[] = {{1, 40}, {2, 12}, {3, 6}, {7, 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.quality);
        const double id = CallReal("gif_open", {Num(kSide), Num(kSide)});
        EXPECT_EQ(CallReal("gif_add_surface", {Num(id), Num(surface), Num(2), Num(0), Num(0), Num(c.quality)}), 0.0);
        const std::vector<uint8_t> bytes = SaveToBytes(static_cast<int32_t>(id));
        const Decoded gif(bytes);
        ASSERT_NE(gif.file, nullptr);
        ASSERT_EQ(gif.file->ImageCount, 1);
        EXPECT_EQ(gif.Colour(0, 3, 3), kRed);
        EXPECT_EQ(gif.Colour(0, 20, 3), kBlack);
        EXPECT_EQ(gif.Colour(0, 3, 20), kWhite);
        const uint32_t teal = gif.Colour(0, 20, 20);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((teal >> shift) & 0xFF), static_cast<int>((kTeal >> shift) & 0xFF),
                        c.tealTolerance)
                << shift;
        // The sort moves the reserved colours to places that depend on the others, so the checks
        // above compare colours, not indices. Equal greens are allowed, as for red and black,
        // which both have 0.
        const GifColorType* map = gif.file->SavedImages[0].ImageDesc.ColorMap->Colors;
        for (int i = 1; i < 256; ++i)
            EXPECT_LE(map[i - 1].Green, map[i].Green) << "sorted by green at " << i;
    }
}

TEST_F(GifRecordingTest, SmallLearnedFramesAndOtherFormatsAreRefused)
{
    const int32_t surface = Surface(4, 4, std::vector<uint32_t>(16, kBlue));
    // With the quality left out, the palette is learned, and 500 pixels are too few for that; the
    // same frame is accepted with quality 0.
    const double small = CallReal("gif_open", {Num(20), Num(25)}); // 500 pixels
    EXPECT_EQ(ReportedError([&] { CallBuiltin("gif_add_surface", {Num(small), Num(surface), Num(1)}); }),
              "Gif too small");
    EXPECT_EQ(CallReal("gif_add_surface", {Num(small), Num(surface), Num(1), Num(0), Num(0), Num(0)}), 0.0)
        << "the cube needs no learning";

    const int32_t floats = Surface(4, 4, {}, 9);
    {
        // The capture ends with this block, so only the refused call's message is compared.
        const ConsoleCapture console(g_pMainConsole);
        EXPECT_EQ(CallReal("gif_add_surface", {Num(small), Num(floats), Num(1), Num(0), Num(0), Num(0)}), -1.0);
        EXPECT_EQ(console.Text(), std::string("gif_add_surface - can't add surface with format ") +
                                      GR_Surface_FormatName(9) + ", must be surface_rgba8unorm\n");
    }
    const std::vector<uint8_t> bytes = SaveToBytes(static_cast<int32_t>(small));
    const Decoded gif(bytes);
    ASSERT_NE(gif.file, nullptr);
    EXPECT_EQ(gif.file->ImageCount, 1) << "only the cube frame was added";
}

TEST_F(GifRecordingTest, SaveWritesTheFileIntoTheSaveArea)
{
    // The save path depends on the project name, so the save area is reset after the name is
    // changed and again after it is put back.
    const char* savedProject = g_GameHeader.projectName;
    g_GameHeader.projectName = "GifRecording";
    SaveArea_Reset();
    const int32_t surface = Surface(2, 1, {kWhite, kBlack});
    const double id = CallReal("gif_open", {Num(2), Num(1)});
    CallReal("gif_add_surface", {Num(id), Num(surface), Num(1), Num(0), Num(0), Num(0)});
    int32_t highest = 0, capacity = 0;
    // Counted while the recording is open and holds its output buffer, so a save that frees it
    // leaves one fewer.
    const int32_t buffers = BufferManager_Count(&highest, &capacity);
    EXPECT_EQ(CallReal("gif_save", {Num(id), Str("clip.gif")}), 0.0);
    EXPECT_EQ(BufferManager_Count(&highest, &capacity), buffers - 1) << "the output buffer is gone";
    const std::string path = GetSavePrePend() + "clip.gif";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The file's bytes are already in memory, so it is removed before the checks and a failing one
    // leaves nothing on disk.
    std::remove(path.c_str());
    const Decoded gif(bytes);
    ASSERT_NE(gif.file, nullptr);
    ASSERT_EQ(gif.file->ImageCount, 1);
    EXPECT_EQ(gif.Index(0, 0, 0), 255);
    EXPECT_EQ(gif.Index(0, 1, 0), 0);
    EXPECT_EQ(CallReal("gif_open", {Num(2), Num(1)}), id) << "the slot is free again";
    // Ends the recording opened just above, which would otherwise keep its slot.
    SaveToBytes(static_cast<int32_t>(id));
    g_GameHeader.projectName = savedProject;
    SaveArea_Reset();
}
} // namespace
