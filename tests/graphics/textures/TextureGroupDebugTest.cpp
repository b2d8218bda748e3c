/*
 * Checks the status word that debug code shows for a texture group, and the overlay that lists the
 * groups on screen. SetUp swaps the fixture's target for a 512 x 256 one and loads three groups
 * from a game file built in memory. The status test then writes the group bytes and queues
 * requests by hand, while the overlay test draws one picture through the overlay and one through
 * explicit text calls and compares them byte for byte.
 */
#include "graphics/textures/TextureGroupDebug.h"

#include "graphics/debug/DebugDraw.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tests/support/ScopedTempDir.h"

#include <functional>

namespace
{
using gamedata::TexturePageDesc;
using gamedata::TextureGroupDesc;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kWholeText = 0x7FFFFFFF;
constexpr int kWidth = 512;
constexpr int kHeight = 256;
// Thirty characters: wider than the 200-pixel least column with the margin.
constexpr const char kLongName[] = "backgrounds_of_the_harbour_lvl";

TexturePageDesc ExternalPage()
{
    TexturePageDesc page;
    page.width = page.height = 2;
    return page;
}

TextureGroupDesc Group(const char* name, const ScopedTempDir& dir, std::vector<int32_t> pages)
{
    TextureGroupDesc g;
    g.name = name;
    g.directory = dir.Path().string();
    g.extension = ".png";
    g.loadType = 2;
    g.pages = std::move(pages);
    return g;
}

// Groups "level", "__Zq__ui" (the runner's own) and a long-named one, each
// with one page file that is not there (nothing here needs it loaded).
class TextureGroupDebugTest : public GameDataGraphicsFixture
{
protected:
    void SetUp() override
    {
        GameDataGraphicsFixture::SetUp();
        // Pending draws go out and the old target is unbound before it is freed, so nothing still
        // refers to it when the larger one takes its place.
        Graphics::Flush();
        Graphics_SetTarget(0, nullptr);
        Graphics::FreeTexture(target);
        target = GraphicsTest_NewTarget(kWidth, kHeight);
        gamedata::GameDataWriter w;
        gamedata::WriteTexturePages(w, {ExternalPage(), ExternalPage(), ExternalPage()});
        gamedata::WriteTextureGroups(w, {Group("level", dir, {0}), Group("__Zq__ui", dir, {1}),
                                         Group(kLongName, dir, {2})});
        ASSERT_TRUE(Load(w));
    }

    std::vector<uint8_t> Fresh(const std::function<void()>& draw)
    {
        return GraphicsTest_DrawFresh(gpu, target, draw);
    }

    static uint32_t At(const std::vector<uint8_t>& rgba, int x, int y)
    {
        // The offset is (y * 512 + x) * 4, so (10, 142) starts at byte 290856. There is no bounds
        // check: x must stay below kWidth and y below kHeight.
        uint32_t p;
        std::memcpy(&p, &rgba[static_cast<size_t>(y * kWidth + x) * 4], 4);
        return p;
    }

    ScopedTempDir dir;
};

TEST_F(TextureGroupDebugTest, StatusWordsFollowTheGroupBytesAndPendingRequests)
{
    TextureGroup& g = g_TextureGroups[0];
    struct Case
    {
        uint8_t loaded, fetched;
        bool pending;
        const char* status;
    };
    // A pending request shows only while both bytes are 0: {0, 0, true} gives "Loading", but {1,
    // 0, true} still gives "Loaded".
    const Case cases[] = {
        {0, 0, false, "Unloaded"}, {1, 0, false, "Loaded"}, {1, 1, false, "Fetched"},
        {0, 0, true, "Loading"},   {1, 0, true, "Loaded"},  {1, 1, true, "Fetched"},
    };
    for (const Case& c : cases)
    {
        // The request of the case before must be gone first, or it would count for this case too.
        manager->CancelGroupRequests(0, true);
        ASSERT_TRUE(RunFramesUntil([&] { return manager->PendingGroupRequests() == 0; }));
        if (c.pending)
        {
            // The request is queued while the group counts as unloaded, and the case's bytes are
            // written afterwards. No frame runs before the status is read, so the request is still
            // pending then.
            g.loaded = g.fetched = 0;
            manager->LoadGroup(0, false, true);
            ASSERT_NE(manager->FindGroupRequest(0, false), -1);
        }
        g.loaded = c.loaded;
        g.fetched = c.fetched;
        EXPECT_STREQ(TextureGroup_DebugStatus(0), c.status) << int(c.loaded) << int(c.fetched) << c.pending;
    }
    // The file has groups 0 to 2, so 3 is the first index past the end.
    EXPECT_STREQ(TextureGroup_DebugStatus(3), "Unknown");
    EXPECT_STREQ(TextureGroup_DebugStatus(-1), "Unknown");
}

// The overlay is the Part-given lines in the outlined debug text: a heading,
// the column titles two lines below it, then each group but the runner's own
// with its status in a column as wide as the longest name needs.
TEST_F(TextureGroupDebugTest, OverlayListsTheGameGroupsWithTheirStatusInAColumn)
{
    g_TextureGroups[2].loaded = g_TextureGroups[2].fetched = 1;
    const float column = static_cast<float>(DebugFont_StringWidth(kLongName, kWholeText) + 20) + 10.0f;
    ASSERT_GT(column, 210.0f) << "the long name widens the column";

    const auto drawn = Fresh([] { TextureGroup_DrawDebugInfo(); });
    // Lines are 14 pixels apart: the heading at 100, the titles at 128, the groups at 142 and 156.
    // The runner's own group sits between the two in the file but leaves no empty line.
    const auto expected = Fresh([&] {
        DebugDraw_TextOutlined(10, 100, kBlack, kWhite, "Texture Group Info");
        DebugDraw_TextOutlined(10, 128, kBlack, kWhite, "Name:");
        DebugDraw_TextOutlined(column, 128, kBlack, kWhite, "Status:");
        DebugDraw_TextOutlined(10, 142, kBlack, kWhite, "level");
        DebugDraw_TextOutlined(column, 142, kBlack, kWhite, "Unloaded");
        DebugDraw_TextOutlined(10, 156, kBlack, kWhite, kLongName);
        DebugDraw_TextOutlined(column, 156, kBlack, kWhite, "Fetched");
    });
    EXPECT_TRUE(drawn == expected);

    // Two blank pictures would also be equal, so these counts ask for real pixels in the status
    // column of the "level" line.
    int statusPixels = 0, lowest = 0;
    for (int y = 142; y < 156; ++y)
        for (int x = static_cast<int>(column); x < static_cast<int>(column) + 72; ++x)
            statusPixels += At(drawn, x, y) != kBlack;
    // Rows are scanned downwards, so the last hit is the lowest drawn row. A third group line
    // would start at 170.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (At(drawn, x, y) != kBlack)
                lowest = y;
    EXPECT_GT(statusPixels, 0);
    EXPECT_LT(lowest, 156 + 20) << "three lines of groups would reach lower";
}
} // namespace
