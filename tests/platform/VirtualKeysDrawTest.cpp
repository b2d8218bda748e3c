// Visible virtual keys are drawn over the frame as opaque white rectangles;
// hidden ones are not drawn.
#include "base/window/MainWindowState.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/MainWindow.h"
#include "tests/graphics/backend/GraphicsFixture.h"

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
        Window_Destroy(g_MainWindow.handle);
        g_MainWindow = MainWindowState{};
        GraphicsFixture::TearDown();
    }
};

TEST_F(VirtualKeysDrawTest, VisibleKeysAreWhiteAndHiddenKeysAreNotDrawn)
{
    ASSERT_EQ(Window_GetWidth(), kSize);
    const int32_t left = VirtualKeys_Add(0, 0, kSize / 2, kSize, 65);
    VirtualKeys_Add(kSize / 2, 0, kSize / 2, kSize, 66);
    VirtualKeys_Get(left)->flags |= kVirtualKeyVisible;
    VirtualKeys_Draw();
    const std::vector<uint8_t> pixels = ReadTarget();
    for (int y = 0; y < kSize; ++y) {
        EXPECT_EQ(Pixel(pixels, 0, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(Pixel(pixels, kSize / 2 - 1, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(Pixel(pixels, kSize / 2, y), 0xFF000000u) << y;
        EXPECT_EQ(Pixel(pixels, kSize - 1, y), 0xFF000000u) << y;
    }
}
