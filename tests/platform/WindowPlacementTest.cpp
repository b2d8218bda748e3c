// Where the main window goes on a desktop and where the picture goes in full
// screen, as plain geometry.
#include "graphics/backend/AppSurface_State.h"
#include "platform/window/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, ASizeLargerThanTheUsableAreaShrinksKeepingItsShape)
{
    const struct
    {
        int32_t width, height;
        WindowArea area;
        WindowFrame frame;
        WindowSize fitted;
    } cases[] = {
        {960, 720, {0, 0, 1920, 1050}, {30, 0, 0, 0}, {960, 720}},    // fits as asked
        {960, 720, {0, 0, 800, 600}, {30, 0, 0, 0}, {760, 570}},      // the title bar's height is kept free
        {1280, 960, {0, 0, 800, 600}, {0, 0, 0, 0}, {800, 600}},      // F4 on a small screen
        {1280, 960, {0, 24, 1366, 744}, {28, 2, 2, 2}, {952, 714}},   // a panel above, a frame all round
        {320, 240, {0, 0, 800, 600}, {30, 0, 0, 0}, {320, 240}},      // F1
        {960, 720, {0, 0, 0, 0}, {30, 0, 0, 0}, {960, 720}},          // no area read: as asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.area.width) +
                     "x" + std::to_string(c.area.height));
        const WindowSize size = Window_FitToArea(c.width, c.height, c.area, c.frame);
        EXPECT_EQ(size.width, c.fitted.width);
        EXPECT_EQ(size.height, c.fitted.height);
    }
}

TEST(WindowPlacement, TheWindowIsCentredWithItsTitleBarOnTheScreen)
{
    const struct
    {
        WindowSize client;
        WindowArea area;
        WindowFrame frame;
        WindowOrigin at;
    } cases[] = {
        {{960, 720}, {0, 0, 1920, 1080}, {30, 0, 0, 0}, {480, 195}},
        {{760, 570}, {0, 0, 800, 600}, {30, 0, 0, 0}, {20, 30}},
        {{960, 720}, {0, 0, 800, 600}, {30, 0, 0, 0}, {0, 30}},      // larger than the area: top left
        {{800, 600}, {1920, 24, 1366, 744}, {28, 2, 2, 2}, {2203, 109}}, // a second display, a panel above
    };
    for (const auto& c : cases) {
        const WindowOrigin at = Window_CentreInArea(c.client, c.area, c.frame);
        EXPECT_EQ(at.x, c.at.x) << c.client.width << " in " << c.area.width;
        EXPECT_EQ(at.y, c.at.y) << c.client.width << " in " << c.area.width;
    }
}

TEST(WindowPlacement, AWindowThatGrowsMovesBackInsideTheArea)
{
    const WindowArea area{0, 0, 800, 600};
    const WindowFrame frame{30, 0, 0, 0};
    const struct
    {
        WindowOrigin at;
        WindowSize size;
        WindowOrigin kept;
    } cases[] = {
        {{240, 210}, {320, 240}, {240, 210}}, // inside: stays
        {{240, 210}, {760, 570}, {40, 30}},   // grown by F4: back inside
        {{-50, 5}, {320, 240}, {0, 30}},      // title bar above the screen
        {{700, 500}, {960, 720}, {0, 30}},    // larger than the area: its top left
    };
    for (const auto& c : cases) {
        const WindowOrigin kept = Window_KeepInArea(c.at, c.size, area, frame);
        EXPECT_EQ(kept.x, c.kept.x) << c.at.x << "," << c.at.y << " " << c.size.width;
        EXPECT_EQ(kept.y, c.kept.y) << c.at.x << "," << c.at.y << " " << c.size.width;
    }
}

TEST(AppSurfaceFullscreen, ThePictureTakesTheLargestWholeScaleThatFitsInTheMiddle)
{
    const struct
    {
        int32_t width, height, surfaceWidth, surfaceHeight;
        AppSurfaceRect rect;
    } cases[] = {
        {1920, 1080, 960, 720, {480, 180, 1440, 900}},  // once: twice would be 1440 high
        {2560, 1440, 960, 720, {320, 0, 2240, 1440}},   // twice
        {1280, 1024, 960, 720, {160, 152, 1120, 872}},
        {3840, 2160, 320, 240, {480, 0, 3360, 2160}},   // nine times
        {800, 600, 960, 720, {0, 0, 800, 600}},         // larger than the screen: scaled down, same shape
        {1024, 600, 960, 720, {112, 0, 912, 600}},
        {1920, 1080, 0, 0, {0, 0, 1920, 1080}},         // no surface: the whole screen
    };
    for (const auto& c : cases) {
        const AppSurfaceRect r = AppSurface_FullscreenRect(c.width, c.height, c.surfaceWidth, c.surfaceHeight);
        SCOPED_TRACE(std::to_string(c.surfaceWidth) + " on " + std::to_string(c.width));
        EXPECT_EQ(r.x1, c.rect.x1);
        EXPECT_EQ(r.y1, c.rect.y1);
        EXPECT_EQ(r.x2, c.rect.x2);
        EXPECT_EQ(r.y2, c.rect.y2);
    }
}

} // namespace
