// Visible virtual keys are drawn over the frame as opaque white rectangles;
// hidden ones are not drawn.
#include "base/window/MainWindowState.h"
#include "graphics/drawing/Display_Gui.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/MainWindow.h"
#include "tests/graphics/backend/GraphicsFixture.h"

// Draws virtual keys into the fixture's target and reads the pixels back to check their place and
// colour. SetUp makes the window kSize square, so with no GUI size set one key unit is one pixel,
// and starts the key table once the window exists. TearDown frees the keys first, then clears the
// GUI size and the window record so that neither carries over into another test.
class VirtualKeysDrawTest : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(HostVideo_Init()) << HostVideo_LastError();
        g_MainWindow.handle = HostWindow_Create("keys", 0, 0, kSize, kSize, HostWindowStyle{true, false}, nullptr);
        ASSERT_NE(g_MainWindow.handle, nullptr) << HostVideo_LastError();
        VirtualKeys_Init();
    }

    void TearDown() override
    {
        VirtualKeys_Free();
        GUI_ResetSettings();
        Window_Destroy(g_MainWindow.handle);
        g_MainWindow = MainWindowState{};
        GraphicsFixture::TearDown();
    }
};

TEST_F(VirtualKeysDrawTest, VisibleKeysAreWhiteAndHiddenKeysAreNotDrawn)
{
    // The expected columns assume one key unit per pixel, so a window of another width ends the
    // test here.
    ASSERT_EQ(Window_GetWidth(), kSize);
    const int32_t left = VirtualKeys_Add(0, 0, kSize / 2, kSize, 65);
    // This key fills the right half but never gets the visible flag, so the black left there shows
    // that the flag decides.
    VirtualKeys_Add(kSize / 2, 0, kSize / 2, kSize, 66);
    VirtualKeys_Get(left)->flags |= kVirtualKeyVisible;
    VirtualKeys_Draw();
    const std::vector<uint8_t> pixels = ReadTarget();
    for (int y = 0; y < kSize; ++y) {
        // Each key is probed at its first and last column, so an edge that is off by one pixel
        // fails.
        EXPECT_EQ(Pixel(pixels, 0, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(Pixel(pixels, kSize / 2 - 1, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(Pixel(pixels, kSize / 2, y), 0xFF000000u) << y;
        EXPECT_EQ(Pixel(pixels, kSize - 1, y), 0xFF000000u) << y;
    }
}

// Keys are laid out in GUI units: a key is drawn where the pointer mapping
// through the GUI size makes it respond, whatever the window size.
TEST_F(VirtualKeysDrawTest, KeysAreScaledByTheGuiSizeNotTheWindowSize)
{
    struct Case
    {
        int32_t guiW, guiH; // 0: none set
        int32_t x, y, w, h;
        int left, top, right, bottom; // the window pixels covered, exclusive ends
    };
    // A GUI twice the window's size halves lengths: a key at kSize with size kSize covers kSize /
    // 2 to kSize. A GUI of half the size doubles them, and the last row halves x but not y, so
    // each axis needs its own scale.
    const Case cases[] = {
        {0, 0, 0, 0, kSize, kSize, 0, 0, kSize, kSize},
        {2 * kSize, 2 * kSize, 0, 0, kSize, kSize, 0, 0, kSize / 2, kSize / 2},
        {2 * kSize, 2 * kSize, kSize, kSize, kSize, kSize, kSize / 2, kSize / 2, kSize, kSize},
        {kSize / 2, kSize / 2, 0, 0, kSize / 4, kSize / 4, 0, 0, kSize / 2, kSize / 2},
        {2 * kSize, kSize, 0, 0, kSize, kSize, 0, 0, kSize / 2, kSize},
    };
    for (const Case& c : cases) {
        // The GUI size, the keys and the pixels of the previous row all have to go, or they would
        // show up in this one.
        GUI_ResetSettings();
        if (c.guiW != 0)
            Display_SetGuiSize(c.guiW, c.guiH);
        VirtualKeys_Reset();
        Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
        VirtualKeys_Get(VirtualKeys_Add(c.x, c.y, c.w, c.h, 65))->flags |= kVirtualKeyVisible;
        VirtualKeys_Draw();
        const std::vector<uint8_t> pixels = ReadTarget();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool inside = c.left <= x && x < c.right && c.top <= y && y < c.bottom;
                EXPECT_EQ(Pixel(pixels, x, y), inside ? 0xFFFFFFFFu : 0xFF000000u)
                    << "gui " << c.guiW << "x" << c.guiH << " key at " << c.x << "," << c.y << " pixel " << x << ","
                    << y;
            }
    }
}
