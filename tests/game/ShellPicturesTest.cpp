// The title, character select and between-stage screens of the demo game,
// drawn for real and kept as reference pictures.
#include "base/test/TestHooks.h"
#include "graphics/textures/ImagePNG.h"
#include "tests/game/DemoPicture.h"
#include "tests/game/DemoRoom.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/demogame/DemoScreenArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSurfaceWidth = 960;
constexpr int kSurfaceHeight = 720;

// Each hero's portrait box on the select (Tarren's, Kesh's and Brulo's
// rows) is filled with the colour the hero has in play, and holds neither
// of the others'.
void ExpectPortraitsInTheHeroesColours(const std::vector<uint8_t>& rgba)
{
    const char* heroes[] = {"Tarren", "Kesh", "Brulo"};
    for (int row = 0; row < 3; ++row) {
        const int top = 52 + 57 * row + 4;
        for (int hero = 0; hero < 3; ++hero) {
            const DemoRgb c = DEMO_HERO_COLOURS[hero];
            const int view = DemoPicture_Count(rgba, 58, top, 98, top + 40, c.r, c.g, c.b) / 9;
            if (hero == row)
                EXPECT_GT(view, 1200) << heroes[row] << "'s portrait in " << heroes[hero] << "'s colour";
            else
                EXPECT_EQ(view, 0) << heroes[row] << "'s portrait in " << heroes[hero] << "'s colour";
        }
    }
}

// The main menu after the prompt, the select with player 1's frame lit, and
// the map before stage 4.
void DrawScreens()
{
    ScopedTempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
    TestRunPlan plan;
    plan.gameFile = (dir.Path() / "data.win").string();
    ASSERT_TRUE(DemoGame_Write(plan.gameFile));
    DemoRoom_CopyFonts(dir.Path());
    plan.seed = 1;
    plan.frames = 140;
    const std::string out = dir.Path().string() + "/";
    plan.script = "room r_title\nstep 45\npress enter\nstep\nrelease enter\nstep 45\npng " + out +
                  "title\nroom r_select\nstep 5\npng " + out +
                  "select\nset global stage 3\nroom r_between\nstep 5\npng " + out + "between\n";
    const TestRunResult run = TestHooks_RunGame(plan);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.error.empty()) << run.error;
    // The script names each picture it writes.
    std::vector<std::string> written;
    std::istringstream lines(run.dump);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("wrote ", 0) == 0)
            written.push_back(line.substr(6));
    ASSERT_EQ(written.size(), 3u) << run.dump;
    const char* names[] = {"game/shell_title_menu.png", "game/shell_select.png", "game/shell_between.png"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        std::ifstream file(written[i], std::ios::binary);
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> rgba(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight * 4);
        int width = 0, height = 0;
        ASSERT_TRUE(PNG_DecodeInto(png.data(), static_cast<uint32_t>(png.size()), rgba.data(), rgba.size(), &width,
                                   &height, false));
        for (size_t a = 3; a < rgba.size(); a += 4)
            rgba[a] = 255;
        ExpectMatchesReference(rgba, width, height, names[i], 8);
        if (i == 1)
            ExpectPortraitsInTheHeroesColours(rgba);
    }
}

// In a process of its own: the glyphs' edges depend on what earlier runs
// in the same process left in the font caches.
TEST(ShellPicturesDeathTest, TitleMenuSelectAndBetweenStage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DrawScreens();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
