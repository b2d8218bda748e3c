// Surfaces drawn for real on the offscreen device: the table, the target
// stack and its limits, pixel reads per format, copies, drawing with
// surfaces, and PNG files read back by an independent decoder.
#include "graphics/backend/Graphics_ResourceCounts.h"
#include "graphics/backend/SurfaceDrawing.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/GraphicsQueries.h"
#include "graphics/backend/Primitives.h"
#include "graphics/drawing/Builtins_Surfaces.h"
#include "graphics/textures/TBitmap.h"
#include "graphics/textures/TexturePages.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "base/gamedata/GameData_Header.h"
#include "platform/window/MainWindow.h"
#include "base/window/MainWindowState.h"
#include "base/files/SaveArea.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/CallBuiltin.h"
#include "tests/graphics/backend/DrawingFixture.h"
#include "tests/support/CapturingConsole.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/support/ImageTools.h"
#include "tests/support/ValueTestSupport.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Colours are packed with red in the lowest byte and alpha in the highest. In memory on a
// little-endian machine that is the byte order R, G, B, A, which is why At can copy four bytes
// straight into one of these values: the bytes 11 22 33 80 compare as 0x80332211.
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
// The text for running out of stack entries. Running out of device levels has a message of its own
// that differs only in its small first letter, so the two cannot be swapped in an expectation.
constexpr const char* kStackFull =
    "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().";

// Calls a surface builtin by name; the table's argument count must match
// unless the builtin takes any number.
TestValue Call(const char* name, std::initializer_list<TestValue> args)
{
    for (const DrawingBuiltin& row : Builtins_SurfaceTable())
        if (std::strcmp(row.name, name) == 0)
        {
            if (row.argumentCount >= 0)
            {
                // Googletest's ASSERT macros return without a value and cannot be used in a
                // function that returns one, so a wrong count is recorded here and the call still
                // goes ahead.
                EXPECT_EQ(row.argumentCount, static_cast<int32_t>(args.size())) << name;
            }
            std::vector<RValue> raw;
            for (const TestValue& a : args)
                raw.push_back(a.v);
            // The extra element makes raw.data() point at a real RValue even when there are no
            // arguments; the count handed to the builtin stays args.size().
            raw.resize(raw.size() + 1);
            TestValue result = Undefined();
            // The current builtin's name is global state and a builtin may throw, so the outer
            // name is put back on both the normal and the throwing path. Without that, a call that
            // reports an error would leave its name set for whatever runs next.
            const char* outer = g_pCurrentBuiltinName;
            g_pCurrentBuiltinName = row.name;
            try
            {
                row.function(result.v, nullptr, nullptr, static_cast<int>(args.size()), raw.data());
            }
            catch (...)
            {
                g_pCurrentBuiltinName = outer;
                throw;
            }
            g_pCurrentBuiltinName = outer;
            return result;
        }
    // A name missing from the table fails the test but still returns an undefined value, so the
    // caller carries on.
    ADD_FAILURE() << "no builtin " << name;
    return Undefined();
}

// Reads the number field without looking at the value's kind, so it suits builtins known to answer
// with a real. Where the kind itself is in question, the tests check RValue_GetKind first.
double Real(const TestValue& v)
{
    return v->real;
}

// The helpers are static and work on the global graphics state: Filled makes known contents,
// ReadSurface copies them out and At picks one pixel.
class SurfacesTest : public DrawingFixture
{
protected:
    void TearDown() override
    {
        // A test may end with targets still set, either because an ASSERT returned early or, as in
        // the stack limit test, on purpose. They are unwound while their surfaces and the device
        // still exist.
        while (GR_Surface_GetStackDepth() > 0)
            GR_Surface_ResetTarget();
        // Drawing still queued is sent off before the textures it may use are freed.
        Graphics::Flush();
        Texture_FreeAll();
        DrawingFixture::TearDown();
    }

    // A surface cleared to one colour.
    static int32_t Filled(int32_t w, int32_t h, uint32_t colour, int32_t format = 6)
    {
        // An id of -1 asks for a fresh one. Passing the id of an existing surface remakes that
        // surface instead, as the application surface test does.
        const int32_t id = GR_Surface_Create(w, h, -1, format);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(GR_Surface_SetTarget(0, id));
        // Only the colour is selected for clearing, so the other two values play no part. The set
        // and reset around it leave the target stack as deep as it was.
        Graphics::Clear(colour, 1.0f, 0, CLEAR_COLOUR);
        EXPECT_TRUE(GR_Surface_ResetTarget());
        return id;
    }

    // Sizes the result at four bytes per pixel with no padding between rows, so it fits surfaces
    // of the 4-byte RGBA format. If the read gives no block the failure is recorded and the vector
    // comes back empty.
    static std::vector<uint8_t> ReadSurface(int32_t id)
    {
        const int32_t w = GR_Surface_GetWidth(id), h = GR_Surface_GetHeight(id);
        uint8_t* block = GR_Surface_Read(GR_Surface_GetTextureRecord(id), 0, 0, w, h);
        EXPECT_NE(block, nullptr);
        std::vector<uint8_t> pixels;
        if (block)
            pixels.assign(block, block + static_cast<size_t>(w) * h * 4);
        // The block belongs to the caller and must go back to MemoryManager, so the pixels are
        // copied out first.
        MemoryManager::Free(block);
        return pixels;
    }

    // Finds a pixel by row, then column: with width 8, the pixel (6, 5) is number 46 and starts at
    // byte 184. The vector's at() throws for a start past the end, so a short or empty read fails
    // the test instead of reading stray memory.
    static uint32_t At(const std::vector<uint8_t>& rgba, int width, int x, int y)
    {
        uint32_t p;
        std::memcpy(&p, &rgba.at(static_cast<size_t>(y * width + x) * 4), 4);
        return p;
    }
};

TEST_F(SurfacesTest, IdsAreTakenFromTheNextFreeOneAndQueriesAnswerPerSurface)
{
    const int32_t first = GR_Surface_Create(4, 3, -1, 6);
    // The first id depends on what ran earlier in the process, so all later ids are checked
    // relative to it.
    ASSERT_GE(first, 0);
    EXPECT_EQ(GR_Surface_Create(5, 6, -1, 10), first + 1);
    EXPECT_EQ(GR_Surface_Create(2, 2, -1, 6), first + 2);
    GR_Surface_Free(first + 1, false);
    EXPECT_FALSE(GR_Surface_Exists(first + 1));
    EXPECT_EQ(GR_Surface_Create(2, 2, -1, 6), first + 3) << "the search starts after the last id given";
    EXPECT_EQ(GR_Surface_GetWidth(first), 4);
    EXPECT_EQ(GR_Surface_GetHeight(first), 3);
    EXPECT_EQ(GR_Surface_GetFormat(first), 6);
    // A missing surface is answered without an error, but not by one common value: width and
    // texture give -1 while format gives 0.
    EXPECT_EQ(GR_Surface_GetWidth(first + 1), -1);
    EXPECT_EQ(GR_Surface_GetFormat(first + 1), 0);
    EXPECT_EQ(GR_Surface_GetTexture(first + 1), -1);
    EXPECT_EQ(GR_Surface_Create(8, 8, first + 100, 6), -1) << "an id that names no surface is not made";
    // Four surfaces were made, one was freed and the refused create added nothing, which leaves
    // first, first + 2 and first + 3. The exact count also needs the table to have been empty when
    // the test began.
    EXPECT_EQ(GR_Surface_Count(), 3);
    EXPECT_EQ(Surface_Count(), 3) << "the resource report counts the same surfaces";

    // Freeing everything forgets the application surface too.
    GR_Surface_SetApplicationSurface(first + 2);
    EXPECT_EQ(GR_Surface_GetApplicationSurface(), first + 2);
    GR_Surface_FreeAll();
    EXPECT_EQ(GR_Surface_Count(), 0);
    EXPECT_EQ(GR_Surface_GetApplicationSurface(), kNoApplicationSurface);

    // Format 7 stands for the unknown case, and the support check below is derived from that
    // number. Another unsupported format added here would need that expression changed too.
    const struct
    {
        int32_t format;
        const char* name;
    } names[] = {{6, "surface_rgba8unorm"},  {9, "surface_r16float"},   {10, "surface_r32float"},
                 {11, "surface_rgba4unorm"}, {12, "surface_r8unorm"},   {13, "surface_rg8unorm"},
                 {14, "surface_rgba16float"}, {15, "surface_rgba32float"}, {7, "surface_unknown"}};
    for (const auto& c : names)
    {
        EXPECT_STREQ(GR_Surface_FormatName(c.format), c.name);
        EXPECT_EQ(GR_Surface_FormatIsSupported(c.format), c.format != 7) << c.format;
    }
}

TEST_F(SurfacesTest, DrawingGoesIntoTheTargetAndTheViewComesBack)
{
    const int32_t id = GR_Surface_Create(16, 8, -1, 6);
    ASSERT_TRUE(GR_Surface_SetTarget(0, id));
    EXPECT_EQ(GR_Surface_GetTarget(), id);
    Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR);
    // The rectangle fills the last four columns, 12 to 15. Under the 32 x 32 view they would be
    // squeezed to columns 6 and 7 (12 * 16 / 32 = 6), and pixel 12 would stay black.
    GR_Draw_Rectangle(12, 0, 15, 7, false); // the surface's own 2D view
    ASSERT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(), -1);

    const std::vector<uint8_t> drawn = ReadSurface(id);
    EXPECT_EQ(At(drawn, 16, 11, 4), kBlack);
    EXPECT_EQ(At(drawn, 16, 12, 0), 0xFFFFFFFFu);
    EXPECT_EQ(At(drawn, 16, 15, 7), 0xFFFFFFFFu);

    // The fixture's 32 x 32 target and view are current again.
    GR_Draw_Rectangle(30, 30, 31, 31, false);
    const std::vector<uint8_t> target = ReadTarget();
    EXPECT_EQ(Pixel(target, 31, 31), 0xFFFFFFFFu);
    // This pixel was lit in the surface, so black here shows that the drawing did not reach the
    // fixture's target as well.
    EXPECT_EQ(Pixel(target, 12, 0), kBlack);
}

TEST_F(SurfacesTest, ARectangleDrawnIntoASurfaceCoversItsSpan)
{
    const int32_t id = Filled(16, 16, kBlack);
    ASSERT_TRUE(GR_Surface_SetTarget(0, id));
    GR_Draw_Rectangle(0, 0, 9, 9, false);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    // Both corners of the rectangle are included, so 9 is lit and 10 is not. Each number serves as
    // both x and y, and white reads as 0xFFFFFF because surface_getpixel drops the alpha.
    for (const auto& [x, lit] : {std::pair{0, true}, std::pair{9, true}, std::pair{10, false}})
        EXPECT_EQ(Real(Call("surface_getpixel", {Num(id), Num(x), Num(x)})), lit ? 0xFFFFFF : 0) << x;
}

TEST_F(SurfacesTest, TheStackPairsEachSetWithOneResetAndKeepsItsLimits)
{
    const int32_t a = Filled(4, 4, kRed), b = Filled(4, 4, kBlue);

    // The same surface twice: two entries, bound once.
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    // The device level is noted after the first set, so the repeat can be shown to add a stack
    // entry without using up a level.
    const int level = Graphics_GetTargetLevel();
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    EXPECT_EQ(GR_Surface_GetStackDepth(), 2);
    EXPECT_EQ(Graphics_GetTargetLevel(), level);
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(), a);
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(), -1);
    EXPECT_EQ(ReportedError([] { GR_Surface_ResetTarget(); }),
              "Unbalanced surface stack. you are trying to pop a surface that has not been set.");

    // Eight nested targets that change fill the device levels; the ninth
    // fails but leaves its entry for the next reset.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(GR_Surface_SetTarget(0, i % 2 ? b : a)) << i;
    // The loop alternates a and b because a repeat of the current target takes no device level. It
    // ends on i = 7 with b, so setting a is a real change and needs a ninth level.
    EXPECT_EQ(ReportedError([&] { GR_Surface_SetTarget(0, a); }),
              "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
    EXPECT_EQ(GR_Surface_GetStackDepth(), 9);
    EXPECT_EQ(GR_Surface_GetTarget(), b);
    // This reset only removes the entry the failed set left behind. A script that pairs each set
    // with a reset therefore stays balanced even after the error.
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(), b) << "the failed set changed no target";
    while (GR_Surface_GetStackDepth() > 0)
        ASSERT_TRUE(GR_Surface_ResetTarget());

    // Seventeen entries: every further set fails, on any slot.
    for (int i = 0; i < kSurfaceStackSize; ++i)
        ASSERT_TRUE(GR_Surface_SetTarget(0, a)) << i;
    // Setting the same surface over and over uses entries but only one device level, which is how
    // this loop gets past the limit of eight met above and reaches the limit on entries.
    EXPECT_EQ(ReportedError([&] { GR_Surface_SetTarget(0, a); }), kStackFull);
    // A set on slot 2 would add no entry of its own, yet it is refused as well while the stack is
    // full, and the slot stays empty.
    EXPECT_EQ(ReportedError([&] { GR_Surface_SetTarget(2, b); }), kStackFull);
    EXPECT_EQ(GR_Surface_GetTargetExt(2), -1);
}

TEST_F(SurfacesTest, FreeingEverythingUnwindsTheTargetStack)
{
    const int32_t a = Filled(4, 4, kRed), b = Filled(4, 4, kBlue);
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    ASSERT_TRUE(GR_Surface_SetTarget(0, b));
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    // An empty string means no error was reported. Freeing everything is allowed with targets set,
    // whereas surface_free on a single surface in use is an error.
    EXPECT_EQ(ReportedError([] { GR_Surface_FreeAll(); }), "");
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0);
    EXPECT_EQ(GR_Surface_GetTarget(), -1);
    EXPECT_FALSE(GR_Surface_Exists(a));
    GR_Draw_Rectangle(0, 0, 1, 1, false);
    EXPECT_EQ(Pixel(ReadTarget(), 1, 1), 0xFFFFFFFFu) << "the fixture's target is current again";
}

TEST_F(SurfacesTest, TargetSetsRefuseWhatCannotBeATarget)
{
    // The slots run from 0 to 3. A slot outside that range is answered with false alone, while a
    // surface that does not exist is reported as an error.
    EXPECT_FALSE(GR_Surface_SetTarget(4, 0));
    EXPECT_FALSE(GR_Surface_SetTarget(-1, 0));
    EXPECT_EQ(GR_Surface_GetTargetExt(4), -1);
    EXPECT_EQ(ReportedError([] { GR_Surface_SetTarget(0, 5); }), "Trying to set a surface target that does not exist.");
    // A missing surface is refused before anything is pushed, unlike the ninth nested target,
    // whose entry stays on the stack.
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0);

    // Slots 1..3 push nothing; they come back with the slot-0 reset.
    const int32_t a = Filled(4, 4, kRed), b = Filled(4, 4, kBlue);
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    ASSERT_TRUE(GR_Surface_SetTarget(1, b));
    EXPECT_EQ(GR_Surface_GetStackDepth(), 1);
    EXPECT_EQ(GR_Surface_GetTargetExt(1), b);
    // Being bound to slot 1 counts as use even though b has no stack entry. The slot-0 reset below
    // empties the slot and so ends that use.
    EXPECT_TRUE(GR_Surface_IsInUse(b));
    ASSERT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTargetExt(1), -1);
    EXPECT_FALSE(GR_Surface_IsInUse(b));

    // Without a device nothing changes.
    GpuDevice* device = g_GraphicsDisplay.device;
    // The device is put back straight after the one call. The check between is an EXPECT, not an
    // ASSERT, so a failure cannot return early and leave the teardown without a device.
    g_GraphicsDisplay.device = nullptr;
    EXPECT_FALSE(GR_Surface_SetTarget(0, a));
    g_GraphicsDisplay.device = device;
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0);
}

TEST_F(SurfacesTest, SurfacesInUseAreNeitherFreedNorResized)
{
    const int32_t a = Filled(4, 4, kRed), b = Filled(4, 4, kBlue);
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    ASSERT_TRUE(GR_Surface_SetTarget(0, b)); // a is saved in the stack, b current
    for (int32_t id : {a, b})
    {
        // The refusal covers b, the current target, and also a, which only waits in the stack. If
        // a could be freed or resized now, the next reset would have to go back to a surface that
        // is gone or changed.
        EXPECT_EQ(ReportedError([&] { Call("surface_free", {Num(id)}); }),
                  "Surface in use via surface_set_target(). It can not be freed until it has been removed from the "
                  "surface stack.");
        EXPECT_EQ(ReportedError([&] { Call("surface_resize", {Num(id), Num(8), Num(8)}); }),
                  "Surface in use via surface_set_target(). It can not be resized until it has been removed from the "
                  "surface stack.");
        EXPECT_TRUE(GR_Surface_Exists(id));
    }
    ASSERT_TRUE(GR_Surface_ResetTarget());
    ASSERT_TRUE(GR_Surface_ResetTarget());
    Call("surface_free", {Num(b)});
    EXPECT_FALSE(GR_Surface_Exists(b));
    Call("surface_free", {Num(-3)}); // nothing
}

TEST_F(SurfacesTest, ResizeMakesAnRgbaSurfaceAndAFailedOneLeavesTheTable)
{
    const int32_t id = GR_Surface_Create(4, 4, -1, 10);
    ASSERT_EQ(GR_Surface_GetFormat(id), 10);
    // Resizing remakes the surface in format 6 whatever it had before: the single-channel float
    // surface made above does not keep format 10.
    EXPECT_EQ(Real(Call("surface_resize", {Num(id), Num(6), Num(5)})), 1.0);
    EXPECT_EQ(GR_Surface_GetFormat(id), 6);
    EXPECT_EQ(GR_Surface_GetWidth(id), 6);
    EXPECT_EQ(GR_Surface_GetHeight(id), 5);

    // The builtin checks the size itself, so 0 and 8193 are turned down before the surface is
    // touched and id remains usable for the checks that follow.
    for (const auto& size : {std::pair{0, 4}, std::pair{4, 8193}})
        EXPECT_EQ(ReportedError([&] { Call("surface_resize", {Num(id), Num(size.first), Num(size.second)}); }),
                  "Invalid surface dimensions");
    // Ids are given out in rising order and id is the latest, so id + 1 names nothing yet.
    EXPECT_EQ(ReportedError([&] { Call("surface_resize", {Num(id + 1), Num(4), Num(4)}); }), "Surface does not exist");

    // A texture the device cannot make takes the surface out of the table.
    EXPECT_FALSE(GR_Surface_Resize(id, 16385, 1));
    EXPECT_EQ(GR_Surface_Get(id), nullptr);
    EXPECT_EQ(GR_Surface_GetWidth(id), -1);
}

TEST_F(SurfacesTest, ApplicationSurfaceResizeWaitsForTheRoomDrawing)
{
    const int32_t id = GR_Surface_Create(4, 4, -1, 6);
    GR_Surface_SetApplicationSurface(id);
    // Creating with the application surface's own id takes effect at once, in contrast to
    // surface_resize below, which reports success but only records the new size.
    EXPECT_EQ(GR_Surface_Create(20, 10, id, 6), id);
    EXPECT_EQ(GR_Surface_GetWidth(id), 20);
    EXPECT_EQ(Real(Call("surface_resize", {Num(id), Num(12), Num(9)})), 1.0);
    EXPECT_EQ(GR_Surface_GetWidth(id), 20) << "not yet applied";
    int32_t w = 0, h = 0;
    ASSERT_TRUE(GR_Surface_TakePendingAppSurfaceSize(&w, &h));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 9);
    // Taking the size also clears it, so a second take finds nothing and one request is applied
    // once. Whoever takes it has to carry out the resize, as the next line does.
    EXPECT_FALSE(GR_Surface_TakePendingAppSurfaceSize(&w, &h));
    ASSERT_TRUE(GR_Surface_Resize(id, w, h));
    EXPECT_EQ(GR_Surface_GetWidth(id), 12);

    // Unforced frees leave the application surface alone.
    GR_Surface_Free(id, false);
    EXPECT_TRUE(GR_Surface_Exists(id));
    GR_Surface_Free(id, true);
    EXPECT_FALSE(GR_Surface_Exists(id));
}

TEST_F(SurfacesTest, GetPixelConvertsEachFormat)
{
    // One format's raw pixel bytes and the results expected with and without alpha. Integer
    // formats answer with a single number; float formats answer with an array of four numbers for
    // the ext form and three for the plain one.
    struct Case
    {
        int32_t format;
        std::vector<uint8_t> pixel;
        std::vector<double> ext;  // one number, or the array
        std::vector<double> plain;
    };
    // Splits a 16-bit half float into bytes, low byte first. For example 0xC500 becomes 00 C5 and
    // means -5.0: sign set, exponent 17 - 15 = 2, fraction 1.25, and 4 * 1.25 = 5.
    auto half = [](uint16_t h) { return std::vector<uint8_t>{static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)}; };
    auto floats = [](std::initializer_list<float> f) {
        std::vector<uint8_t> bytes(f.size() * 4);
        std::memcpy(bytes.data(), std::data(f), bytes.size());
        return bytes;
    };
    std::vector<uint8_t> rgba16 = half(0x3C00); // 1.0, -2.0, 0.5, 0.0
    for (uint16_t h : {uint16_t{0xC000}, uint16_t{0x3800}, uint16_t{0}})
        for (uint8_t b : half(h))
            rgba16.push_back(b);
    // In the 4-bit row the bytes 21 F3 form 0xF321, whose digits from the lowest up are blue 1,
    // green 2, red 3 and alpha 15. Red becomes 3 * 17 = 0x33 in the lowest byte, giving
    // 0xFF112233. The float rows use values that are exact in their formats, so plain equality
    // works.
    const Case cases[] = {
        {6, {0x11, 0x22, 0x33, 0x80}, {0x80332211}, {0x332211}},
        {11, {0x21, 0xF3}, {0xFF112233}, {0x112233}}, // b 1, g 2, r 3, a 15, each times 17
        {12, {0xAB}, {0xAB}, {0xAB}},
        {13, {0x34, 0x12}, {0x1234}, {0x1234}},
        {9, half(0xC500), {-5.0, 0, 0, 0}, {-5.0, 0, 0}},
        {10, floats({0.25f}), {0.25, 0, 0, 0}, {0.25, 0, 0}},
        {14, rgba16, {1.0, -2.0, 0.5, 0.0}, {1.0, -2.0, 0.5}},
        {15, floats({1.5f, 2.5f, -3.0f, 0.75f}), {1.5, 2.5, -3.0, 0.75}, {1.5, 2.5, -3.0}},
    };
    for (const Case& c : cases)
    {
        const int32_t id = GR_Surface_Create(3, 2, -1, c.format);
        ASSERT_GE(id, 0) << c.format;
        // The pixel goes to (2, 1), the last one of a 3 x 2 surface. With unequal sides and
        // coordinates, mixing up x and y or using a wrong row length would miss it.
        GR_Surface_WriteRect(c.pixel.data(), GR_Surface_GetTextureRecord(id), 2, 1, 1, 1);
        for (const bool ext : {true, false})
        {
            TestValue v = Call(ext ? "surface_getpixel_ext" : "surface_getpixel", {Num(id), Num(2), Num(1)});
            const std::vector<double>& expected = ext ? c.ext : c.plain;
            if (expected.size() == 1)
            {
                ASSERT_EQ(RValue_GetKind(v.get()), VALUE_REAL) << c.format;
                EXPECT_EQ(v->real, expected[0]) << c.format << (ext ? " ext" : "");
                continue;
            }
            // Kind and length are asserted, not just expected, because pArray means something only
            // for an array and the loop below reads one element per expected number.
            ASSERT_EQ(RValue_GetKind(v.get()), VALUE_ARRAY) << c.format;
            ASSERT_EQ(v->pArray->Length(), static_cast<int32_t>(expected.size())) << c.format;
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(v->pArray->ElementAt(static_cast<int32_t>(i))->real, expected[i]) << c.format << " " << i;
        }
    }
    EXPECT_EQ(ReportedError([] { Call("surface_getpixel", {Num(99), Num(0), Num(0)}); }),
              "Trying to use non-existing surface.");
}

TEST_F(SurfacesTest, ReadRectCoversTheRequestAndZeroesWhatLiesOutside)
{
    const int32_t id = Filled(4, 4, kRed);
    int32_t w = 0, h = 0;
    // The request spans columns -1 to 1 and rows 2 to 5 of a 4 x 4 surface. Columns 0 and 1 and
    // rows 2 and 3 exist, so w and h report 2 x 2, while the block still has the full 3 x 4 pixels
    // asked for.
    uint8_t* block = GR_Surface_ReadRect(GR_Surface_GetTextureRecord(id), -1, 2, 3, 4, &w, &h);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    const std::vector<uint8_t> rgba(block, block + 3 * 4 * 4);
    MemoryManager::Free(block);
    // Block column x is surface column x - 1 and block row y is surface row y + 2, so red is
    // expected from column 1 on and in the first two rows.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(rgba, 3, x, y), x >= 1 && y < 2 ? kRed : 0u) << x << "," << y;
    // Column 4 is the first one past the edge. With no overlap there is no zeroed block, only
    // null, and the same goes for the empty width below.
    EXPECT_EQ(GR_Surface_Read(GR_Surface_GetTextureRecord(id), 4, 0, 2, 2), nullptr) << "wholly outside";
    EXPECT_EQ(GR_Surface_Read(GR_Surface_GetTextureRecord(id), 0, 0, 0, 2), nullptr);
}

TEST_F(SurfacesTest, CameraViewsComeBackUnlessTheCameraWasDestroyed)
{
    const int32_t id = Filled(4, 4, kRed);
    // The flag is global, so its value is kept and put back at the end of the test.
    const bool savedFormat = g_fFormat2;
    g_fFormat2 = true;
    Camera_CreateDefault();
    CCameraManager& cameras = CameraManager();
    CCamera* room = cameras.CreateCamera();
    const int32_t roomId = room->m_id;
    CCamera_SetupView2D(8, 4, 16, 16, 0, room);
    cameras.SetActive(roomId);

    ASSERT_TRUE(GR_Surface_SetTarget(0, id));
    ASSERT_NE(cameras.Active(), nullptr);
    EXPECT_EQ(cameras.Active()->m_id, g_DefaultCameraId) << "the surface is drawn through the default camera";
    // The default camera's view takes the surface's own width, 4, not the 16 of the room camera
    // that was active before the set.
    EXPECT_EQ(cameras.Active()->m_viewWidth, 4.0f);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(cameras.Active(), room);
    // The view shows 16 units across 32 pixels starting at (8, 4), so one unit is two pixels.
    // Units 8 to 9 land on pixels 0 to 3, which is why (3, 3) is lit and (4, 4) is not.
    GR_Draw_Rectangle(8, 4, 9, 5, false); // the room camera's view over the 32 x 32 target
    const std::vector<uint8_t> drawn = ReadTarget();
    EXPECT_EQ(Pixel(drawn, 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(drawn, 4, 4), kBlack);

    // A destroyed camera is not brought back: its view goes onto the current one.
    ASSERT_TRUE(GR_Surface_SetTarget(0, id));
    cameras.DestroyCamera(roomId);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    ASSERT_NE(cameras.Active(), nullptr);
    EXPECT_EQ(cameras.Active()->m_id, g_DefaultCameraId);
    // The stack entry still knows the destroyed camera's view, x 8 and width 16, and the default
    // camera now carries those numbers in place of the surface's.
    EXPECT_EQ(cameras.Active()->m_viewX, 8.0f);
    EXPECT_EQ(cameras.Active()->m_viewWidth, 16.0f);

    // Cameras and the default camera id are global. The id is set to -1 along with destroying
    // them, so no later test starts out with the id of a camera that is gone.
    cameras.DestroyAll();
    g_DefaultCameraId = -1;
    g_fFormat2 = savedFormat;
}

TEST_F(SurfacesTest, BuffersTakeAndGiveSurfacePixels)
{
    const int32_t id = Filled(2, 2, kRed);
    // Sixteen bytes hold exactly the 2 x 2 pixels at four bytes each.
    IBuffer buffer(16, BUFFER_FIXED, 1);
    buffer.GetSurface(id);
    uint32_t pixels[4];
    std::memcpy(pixels, buffer.m_pData, sizeof pixels);
    for (uint32_t p : pixels)
        EXPECT_EQ(p, kRed);
    // Entry 3 is the pixel (1, 1), since 1 * 2 + 1 = 3. Changing only that one shows that the
    // buffer is written back in the same order as it was filled.
    pixels[3] = kGreen;
    std::memcpy(buffer.m_pData, pixels, sizeof pixels);
    buffer.SetSurface(id, 0);
    const std::vector<uint8_t> back = ReadSurface(id);
    EXPECT_EQ(At(back, 2, 1, 1), kGreen);
    EXPECT_EQ(At(back, 2, 0, 1), kRed);
}

TEST_F(SurfacesTest, DrawGetPixelReadsTheScreenTexture)
{
    TextureRecord* screen = g_GraphicsDisplay.screenTexture;
    // The screen texture is bound on the device directly, without the surface stack, so the
    // viewport has to be set by hand and the fixture's target bound again afterwards.
    Graphics_SetTarget(0, screen);
    Graphics::SetViewport(0, 0, 64, 64);
    Graphics::Clear(0x80563412u, 1.0f, 0, CLEAR_COLOUR);
    Graphics_SetTarget(0, target);
    // Without views a room position is the pixel itself.
    EXPECT_EQ(Real(Call("draw_getpixel_ext", {Num(3), Num(5)})), static_cast<double>(0x80563412u));
    EXPECT_EQ(Real(Call("draw_getpixel", {Num(3), Num(5)})), static_cast<double>(0x563412));
    EXPECT_EQ(Real(Call("draw_getpixel", {Num(64), Num(5)})), 0.0) << "outside the screen";
}

TEST_F(SurfacesTest, ReadPixelReadsTheCurrentTarget)
{
    const int32_t id = Filled(4, 4, 0x80563412u);
    RValue value{};
    ASSERT_TRUE(GR_Surface_SetTarget(0, id));
    ASSERT_TRUE(Graphics_ReadPixel(3, 3, &value));
    EXPECT_EQ(value.real, static_cast<double>(0x80563412u));
    // Column 4 is one past the edge. The value still holds the colour from the read before, so the
    // zero checked next shows that a failed read writes its result too.
    EXPECT_FALSE(Graphics_ReadPixel(4, 0, &value));
    EXPECT_EQ(value.real, 0.0);
    ASSERT_TRUE(GR_Surface_ResetTarget());
}

TEST_F(SurfacesTest, CopyReplacesTheDestinationRectangle)
{
    const int32_t source = Filled(8, 8, kRed), dest = Filled(8, 8, kBlue);
    ASSERT_TRUE(GR_Surface_SetTarget(0, source));
    GR_Draw_Set_Colour(0x00FF00);
    GR_Draw_Rectangle(2, 2, 3, 3, false);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    // Copies source columns 1 to 3 and rows 1 to 2 to (5, 4), a shift of 4 across and 3 down. The
    // green square at 2 to 3 is caught only in row 2, so it arrives at columns 6 and 7 of row 5,
    // with red around it.
    Call("surface_copy_part", {Num(dest), Num(5), Num(4), Num(source), Num(1), Num(1), Num(3), Num(2)});
    const std::vector<uint8_t> copied = ReadSurface(dest);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint32_t expected = kBlue;
            if (x >= 5 && y >= 4 && y < 6)
                expected = (x == 6 || x == 7) && y >= 5 ? kGreen : kRed;
            EXPECT_EQ(At(copied, 8, x, y), expected) << x << "," << y;
        }
    // The copy leaves no target of its own on the stack.
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0);

    Call("surface_copy", {Num(dest), Num(0), Num(0), Num(source)});
    // Both surfaces are 8 x 8, so a copy to (0, 0) must leave them equal in every byte, with
    // nothing of the earlier part copy showing.
    EXPECT_EQ(ReadSurface(dest), ReadSurface(source));
    // Ids are handed out in turn: one this far up names no surface, whatever
    // the tests before made.
    EXPECT_EQ(ReportedError([&] { Call("surface_copy", {Num(dest), Num(0), Num(0), Num(1 << 30)}); }),
              "Trying to use non-existing surface.");
}

TEST_F(SurfacesTest, DrawFormsPlaceTheSurfaceImage)
{
    // A 4 x 4 surface: red with a blue top-left texel and a green bottom-right one.
    const int32_t id = Filled(4, 4, kRed);
    const uint32_t corners[2] = {kBlue, kGreen};
    GR_Surface_WriteRect(reinterpret_cast<const uint8_t*>(&corners[0]), GR_Surface_GetTextureRecord(id), 0, 0, 1, 1);
    GR_Surface_WriteRect(reinterpret_cast<const uint8_t*>(&corners[1]), GR_Surface_GetTextureRecord(id), 3, 3, 1, 1);

    // Drawn unscaled at (1, 1), the image covers pixels 1 to 4, putting the blue corner on (1, 1)
    // and the green one on (4, 4).
    Call("draw_surface", {Num(id), Num(1), Num(1)});
    // Four columns are stretched over eight, so the blue texel takes columns 8 and 9 and red
    // starts at 10.
    Call("draw_surface_stretched", {Num(id), Num(8), Num(1), Num(8), Num(4)});
    Call("draw_surface_stretched", {Num(id), Num(8), Num(8), Num(0), Num(4)}); // nothing
    Call("draw_surface_ext", {Num(id), Num(24), Num(1), Num(1), Num(1), Num(90), Num(0xFFFFFF), Num(1)});
    // The part begins at texel (2, 2), so the green texel (3, 3) lands at (27, 2) and the red
    // texel (2, 2) at (26, 1).
    Call("draw_surface_part", {Num(id), Num(2), Num(2), Num(2), Num(2), Num(26), Num(1)});
    Call("draw_surface_part_ext",
         {Num(id), Num(0), Num(0), Num(2), Num(2), Num(1), Num(8), Num(2), Num(2), Num(0xFFFFFF), Num(1)});
    // Scaled by 2, the 4 x 4 image becomes 8 x 8 at (8, 8). Of the four corner colours only the
    // second is not white, so a mix-up in their order changes the picture.
    Call("draw_surface_general", {Num(id), Num(0), Num(0), Num(4), Num(4), Num(8), Num(8), Num(2), Num(2), Num(0),
                                  Num(0xFFFFFF), Num(0x00FFFF), Num(0xFFFFFF), Num(0xFFFFFF), Num(1)});
    Call("draw_surface_stretched_ext", {Num(id), Num(1), Num(20), Num(12), Num(8), Num(0x808080), Num(1)});
    const std::vector<uint8_t> drawn = ReadTarget();

    EXPECT_EQ(Pixel(drawn, 1, 1), kBlue);
    EXPECT_EQ(Pixel(drawn, 4, 4), kGreen);
    EXPECT_EQ(Pixel(drawn, 0, 0), kBlack);
    EXPECT_EQ(Pixel(drawn, 8, 1), kBlue); // stretched 2 x 1
    EXPECT_EQ(Pixel(drawn, 9, 1), kBlue);
    EXPECT_EQ(Pixel(drawn, 10, 1), kRed);
    EXPECT_EQ(Pixel(drawn, 26, 1), kRed); // the part's bottom-right quarter
    EXPECT_EQ(Pixel(drawn, 27, 2), kGreen);
    // Ids count up through the process: one far past this test's surface was never made.
    const int32_t missing = id + 1000;
    EXPECT_EQ(ReportedError([&] {
                  Call("draw_surface_part", {Num(missing), Num(0), Num(0), Num(1), Num(1), Num(0), Num(0)});
              }),
              "Trying to use non-existing surface.");
    EXPECT_EQ(ReportedError([&] { Call("draw_surface", {Num(missing), Num(0), Num(0)}); }),
              "Trying to use non-existing surface.");
    // The pixel checks above cover the plain, stretched and part forms. The rotated, scaled part,
    // general and tinted ones are checked by this stored picture alone.
    ExpectMatchesReference(drawn, kSize, kSize, "surfaces/draw_forms.png");
}

TEST_F(SurfacesTest, TiledSurfacesCoverTheRoomOnlyWhileOneIsCurrent)
{
    const int32_t id = Filled(4, 4, 0xFFFFFFFFu);
    // The current room is a global pointer, and further down it points at a local CRoom. The old
    // value is put back right after drawing, before that room goes out of scope.
    CRoom* saved = Run_CurrentRoom;
    Run_CurrentRoom = nullptr;
    Call("draw_surface_tiled", {Num(id), Num(1), Num(1)});
    EXPECT_EQ(Pixel(ReadTarget(), 10, 10), kBlack) << "no room, no tiles";

    CRoom room;
    room.m_width = kSize;
    room.m_height = kSize;
    Run_CurrentRoom = &room;
    // The surface is white so that the green tint comes out as pure kGreen. Tiling starts from (1,
    // 1), yet (0, 0) must be covered too, so tiles have to run to the left and upwards as well.
    Call("draw_surface_tiled_ext", {Num(id), Num(1), Num(1), Num(1), Num(1), Num(0x00FF00), Num(1)});
    Run_CurrentRoom = saved;
    const std::vector<uint8_t> drawn = ReadTarget();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{13, 2}, std::pair{31, 31}})
        EXPECT_EQ(Pixel(drawn, x, y), kGreen) << x << "," << y;
}

TEST_F(SurfacesTest, ScreenshotPartMakesABitmapOfRgbaSurfacesOnly)
{
    const int32_t id = Filled(4, 4, kRed);
    // Row 2 has columns 2 and 3 inside the 4 x 4 surface and column 4 outside, so the first two of
    // the three pixels are red and the third is zero.
    TBitmap* bitmap = GR_Surface_Screenshot_Part(id, 2, 2, 3, 1);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 3);
    EXPECT_EQ(bitmap->GetHeight(), 1);
    // Bitmaps number their formats differently from surfaces: this one comes from a format 6
    // surface, and 7 is a number that surfaces report as unknown.
    EXPECT_EQ(bitmap->GetFormat(), 7);
    uint8_t* row = nullptr;
    bitmap->Lock(0, &row, nullptr);
    uint32_t pixels[3];
    std::memcpy(pixels, row, sizeof pixels);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[2], 0u) << "outside the surface";
    // Reaching past the edge is logged but still gives a bitmap. Null is returned for a surface of
    // another format or one that does not exist.
    EXPECT_NE(console.text.find("Trying to grab data from outside surface bounds: x = 2, y = 2, w = 3, h = 1"),
              std::string::npos);
    delete bitmap;

    const int32_t floats = GR_Surface_Create(2, 2, -1, 15);
    EXPECT_EQ(GR_Surface_Screenshot_Part(floats, 0, 0, 2, 2), nullptr);
    EXPECT_NE(console.text.find("GR_Surface_Screenshot_Part - can't add surface with format surface_rgba32float, must "
                                "be surface_rgba8unorm"),
              std::string::npos);
    EXPECT_EQ(GR_Surface_Screenshot_Part(77, 0, 0, 2, 2), nullptr);
}

TEST_F(SurfacesTest, BuiltinsCreateCheckTheirArgumentsAndReport)
{
    const double a = Real(Call("surface_create", {Num(4), Num(2)}));
    // The optional third argument is the format. Left out, as in the call above, it is 6.
    const double b = Real(Call("surface_create", {Num(4), Num(2), Num(13)}));
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(Real(Call("surface_get_format", {Num(a)})), 6.0);
    EXPECT_EQ(Real(Call("surface_get_format", {Num(b)})), 13.0);
    EXPECT_EQ(Real(Call("surface_get_width", {Num(a)})), 4.0);
    EXPECT_EQ(Real(Call("surface_get_height", {Num(a)})), 2.0);
    EXPECT_EQ(Real(Call("surface_exists", {Num(b)})), 1.0);
    EXPECT_EQ(Real(Call("surface_exists", {Num(b + 1)})), 0.0);
    // The texture comes back as a pointer kind, so its number is read from v64 and not through
    // Real. A missing surface gives -1 in the same field.
    TestValue texture = Call("surface_get_texture", {Num(a)});
    EXPECT_EQ(RValue_GetKind(texture.get()), VALUE_PTR);
    EXPECT_EQ(texture->v64, GR_Surface_GetTexture(static_cast<int32_t>(a)));
    EXPECT_EQ(Call("surface_get_texture", {Num(b + 1)})->v64, -1);
    EXPECT_EQ(Real(Call("surface_format_is_supported", {Num(11)})), 1.0);
    EXPECT_EQ(Real(Call("surface_format_is_supported", {Num(8)})), 0.0);

    EXPECT_EQ(ReportedError([] { Call("surface_create", {Num(0), Num(2)}); }),
              "Can't create a surface with either a width or height with a value less than or equal to zero");
    // The line break at the end belongs to the message and has to be matched. Format 7 is unknown
    // altogether, while format 11 below is known but not offered, which gives a different text.
    EXPECT_EQ(ReportedError([] { Call("surface_create", {Num(2), Num(2), Num(7)}); }),
              "Surface can't be created with format 7\n");
    GpuDevice* device = g_GraphicsDisplay.device;
    g_GraphicsDisplay.device = nullptr; // without a device the 4-bit format is not offered
    EXPECT_EQ(ReportedError([] { Call("surface_create", {Num(2), Num(2), Num(11)}); }),
              "Platform doesn't support surface created with format 11\n");
    EXPECT_EQ(Real(Call("surface_format_is_supported", {Num(11)})), 0.0);
    g_GraphicsDisplay.device = device;
    EXPECT_EQ(ReportedError([] { Call("surface_create_ext", {Str("x"), Num(2), Num(2)}); }),
              "surface_create_ext() not supported");

    EXPECT_EQ(Real(Call("surface_set_target", {Num(a)})), 1.0);
    EXPECT_EQ(Real(Call("surface_set_target_ext", {Num(1), Num(b)})), 1.0);
    EXPECT_EQ(Real(Call("surface_get_target", {})), a);
    EXPECT_EQ(Real(Call("surface_get_target_ext", {Num(1)})), b);
    EXPECT_EQ(Real(Call("surface_get_target_ext", {Num(9)})), -1.0);
    // One reset undoes both sets: b went to slot 1, which has no stack entry and is emptied along
    // with slot 0.
    EXPECT_EQ(Real(Call("surface_reset_target", {})), 1.0);

    Call("surface_depth_disable", {Num(1)});
    EXPECT_EQ(Real(Call("surface_get_depth_disable", {})), 1.0);
    const int32_t flat = GR_Surface_Create(2, 2, -1, 6);
    // The setting is looked at when a surface is made: this one has no depth view, and the one
    // made after switching back has one. It is global, so it must be back at 0 for later tests.
    EXPECT_EQ(GR_Surface_GetTextureRecord(flat)->part->depthView, nullptr);
    Call("surface_depth_disable", {Num(0)});
    EXPECT_EQ(Real(Call("surface_get_depth_disable", {})), 0.0);
    const int32_t deep = GR_Surface_Create(2, 2, -1, 6);
    EXPECT_NE(GR_Surface_GetTextureRecord(deep)->part->depthView, nullptr);
}

// PNG files of the save area, decoded by netpbm's pngtopam.
class SurfaceFilesTest : public SurfacesTest
{
protected:
    void SetUp() override
    {
        SurfacesTest::SetUp();
        m_savedProject = g_GameHeader.projectName;
        g_GameHeader.projectName = "SurfaceFiles";
        // The save area is reset after each change of the project name, here and in the teardown,
        // so that no path worked out from the earlier name stays in use.
        SaveArea_Reset();
    }
    void TearDown() override
    {
        // Only a test that opened a window has a handle. The window is destroyed before the state
        // is cleared, since clearing it first would lose the handle.
        if (g_MainWindow.handle)
            Window_Destroy(g_MainWindow.handle);
        g_MainWindow = MainWindowState{};
        g_GameHeader.projectName = m_savedProject;
        SaveArea_Reset();
        SurfacesTest::TearDown();
    }

    // The saved file's pixels as an independent decoder reads them.
    std::vector<uint8_t> Decoded(const char* name, int* width, int* height)
    {
        const std::string pam = m_scratch.Path("out.pam");
        // The save area path ends in a separator, so the name is appended directly. The quotes
        // keep the shell from splitting the paths, and -alphapam puts the alpha channel into the
        // same output as the colours.
        EXPECT_EQ(ImageTool_Run("pngtopam -alphapam '" + GetSavePrePend() + name + "' > '" + pam + "'"), 0);
        ImageToolPicture picture;
        EXPECT_TRUE(ImageTool_ReadNetpbm(pam, &picture));
        *width = picture.width;
        *height = picture.height;
        return ImageTool_ToRGBA8(picture);
    }

    const char* m_savedProject = nullptr;
    ImageScratchDir m_scratch;
};

TEST_F(SurfaceFilesTest, SurfaceSaveWritesWhatTheSurfaceHolds)
{
    // The colour is half transparent with three different channel values, so a file that loses
    // alpha, multiplies it in or swaps red and blue does not compare equal.
    const int32_t id = Filled(5, 3, 0x80FF8040u);
    GR_Surface_WriteRect(reinterpret_cast<const uint8_t*>(&kGreen), GR_Surface_GetTextureRecord(id), 4, 2, 1, 1);
    // The name includes a folder the test does not make itself, so saving has to create it.
    Call("surface_save", {Num(id), Str("shots/whole.png")});
    int w = 0, h = 0;
    const std::vector<uint8_t> whole = Decoded("shots/whole.png", &w, &h);
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    EXPECT_EQ(whole, ReadSurface(id));
    EXPECT_EQ(At(whole, 5, 4, 2), kGreen);
    EXPECT_EQ(At(whole, 5, 0, 0), 0x80FF8040u);

    // A part reaching past the surface keeps its size, zero outside.
    Call("surface_save_part", {Num(id), Str("part.png"), Num(3), Num(1), Num(4), Num(3)});
    const std::vector<uint8_t> part = Decoded("part.png", &w, &h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t expected = x >= 2 || y >= 2 ? 0u : (x == 1 && y == 1 ? kGreen : 0x80FF8040u);
            EXPECT_EQ(At(part, 4, x, y), expected) << x << "," << y;
        }

    const int32_t floats = GR_Surface_Create(2, 2, -1, 10);
    EXPECT_EQ(ReportedError([&] { Call("surface_save", {Num(floats), Str("f.png")}); }),
              "F_SurfaceSave: surface format is surface_r32float but must be surface_rgba8unorm");
    EXPECT_EQ(ReportedError([&] { Call("surface_save_part", {Num(floats), Str("f.png"), Num(0), Num(0), Num(1), Num(1)}); }),
              "F_SurfaceSavePart: surface format is surface_r32float but must be surface_rgba8unorm");
}

// The script learns nothing when an image cannot be saved, so the log says it.
TEST_F(SurfaceFilesTest, AnImageThatCannotBeSavedIsNamedInTheLogWithItsReason)
{
    // A file where the save area's folder belongs: nothing can be made in it.
    const std::string area = GetSavePrePend();
    // The trailing separator is cut off so that the path names the folder itself, and a plain file
    // can be made in its place.
    const std::string blocked = area.substr(0, area.size() - 1);
    std::filesystem::remove_all(blocked);
    std::filesystem::create_directories(std::filesystem::path(blocked).parent_path());
    std::ofstream(blocked) << "in the way";
    const int32_t id = Filled(4, 4, kGreen);
    const auto whole = [id] { Call("surface_save", {Num(id), Str("whole.png")}); };
    const auto part = [id] { Call("surface_save_part", {Num(id), Str("part.png"), Num(1), Num(1), Num(2), Num(2)}); };
    const struct
    {
        const char* file;
        std::function<void()> save;
    } cases[] = {{"whole.png", whole}, {"part.png", part}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new capture for each case keeps one save's message from satisfying the check for the
        // other.
        ConsoleCapture console(g_pMainConsole);
        c.save();
        const std::string& log = console.Text();
        // The reason in brackets is the system's own text for a path that runs through something
        // other than a folder, here the plain file put in the way.
        EXPECT_NE(log.find("WARNING: " + area + c.file + " could not be saved (Not a directory)"), std::string::npos)
            << log;
    }
    // The blocking file is removed so that the folder can be made again by later tests.
    std::filesystem::remove(blocked);
}

TEST_F(SurfaceFilesTest, ScreenSavePartClipsToTheWindowAndSavesOpaquePixels)
{
    ASSERT_TRUE(HostVideo_Init()) << HostVideo_LastError();
    g_MainWindow.handle = HostWindow_Create("screen", 0, 0, 128, 64, HostWindowStyle{true, false}, nullptr);
    ASSERT_NE(g_MainWindow.handle, nullptr) << HostVideo_LastError();
    ASSERT_EQ(Window_GetWidth(), 128);
    // The width has to be set before the screen texture is remade from it, and the texture record
    // is fetched only after that, so the drawing goes into the new 128-wide one.
    g_GraphicsDisplay.windowWidth = 128;
    Graphics_RecreateScreenTexture();

    // The screen texture: half-transparent blue, red from column 64 on.
    TextureRecord* screen = g_GraphicsDisplay.screenTexture;
    Graphics_SetTarget(0, screen);
    Graphics::SetViewport(0, 0, 128, 64);
    Graphics::Clear(0x40FF0000u, 1.0f, 0, CLEAR_COLOUR);
    Graphics_SetView2D(0, 0, 128, 64, 0);
    GR_Draw_Set_Colour(0x0000FF);
    GR_Draw_Rectangle(64, 0, 127, 63, false);
    // The rectangle must be sent off while the screen texture is still bound; left in the queue,
    // it could end up in the fixture's target.
    Graphics::Flush();
    Graphics_SetTarget(0, target);

    // Columns -10 to 89 are cut to 0 to 89, which makes 90, and rows 60 to 69 are cut to 60 to 63,
    // which makes 4. Saved column 0 is screen column 0, so red still starts at 64.
    Call("screen_save_part", {Str("screen.png"), Num(-10), Num(60), Num(100), Num(10)});
    int w = 0, h = 0;
    const std::vector<uint8_t> saved = Decoded("screen.png", &w, &h);
    EXPECT_EQ(w, 90) << "from column 0, 10 fewer";
    EXPECT_EQ(h, 4) << "cut to the window";
    // The screen was cleared with an alpha of 0x40, so matching kBlue means the file holds 0xFF in
    // its place with the colour itself unchanged.
    EXPECT_EQ(At(saved, w, 0, 0), kBlue) << "alpha made opaque";
    EXPECT_EQ(At(saved, w, 63, 3), kBlue);
    EXPECT_EQ(At(saved, w, 64, 3), kRed);

    Call("screen_save_part", {Str("narrow.png"), Num(-10), Num(0), Num(40), Num(2)});
    const std::vector<uint8_t> narrow = Decoded("narrow.png", &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 2);

    Call("screen_save", {Str("full.png")});
    Decoded("full.png", &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
}
} // namespace
