// Whole runs of the demo game through the test interface: the first room
// opens and draws, chosen instances are dumped, the application surface is
// written at chosen frames, and a run with the same seed repeats itself.
#include "base/test/TestHooks.h"
#include "game/Module/GameAssets.h"
#include "graphics/textures/ImagePNG.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/demogame/DemoGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

TestRunPlan DemoPlan(const ScopedTempDir& dir)
{
    TestRunPlan plan;
    plan.gameFile = (dir.Path() / "data.win").string();
    EXPECT_TRUE(DemoGame_Write(plan.gameFile));
    plan.seed = 1234;
    plan.frames = 5;
    plan.dumpObjects = {OBJ_o_logo, OBJ_o_view};
    plan.dumpVariables = {"x", "y", "persistent"};
    plan.dumpFrames = {1, 5};
    plan.pictures = {{5, (dir.Path() / "frame").string()}};
    return plan;
}

TEST(DemoRunTest, TheFirstRoomOpensAndIsRecorded)
{
    ScopedTempDir dir;
    const TestRunResult run = TestHooks_RunGame(DemoPlan(dir));
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.framesRun, 5);
    EXPECT_EQ(run.room, ROOM_r_logo);
    // o_view stands at the room's left edge, the logo in the middle lowered
    // to its line; o_view is persistent.
    const std::string logo = " " + std::to_string(OBJ_o_logo) + " x=160 y=48 persistent=0\n";
    const std::string view = " " + std::to_string(OBJ_o_view) + " x=0 y=0 persistent=1\n";
    EXPECT_NE(run.dump.find(logo), std::string::npos) << run.dump;
    EXPECT_NE(run.dump.find(view), std::string::npos) << run.dump;
    EXPECT_EQ(run.dump.rfind("1 ", 0), 0u) << run.dump;
    EXPECT_NE(run.dump.find("\n5 "), std::string::npos) << run.dump;
    ASSERT_EQ(run.pngFiles.size(), 1u);
    std::ifstream png(run.pngFiles[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // The presented picture of the game's 960 x 720 window.
    int width = 0, height = 0;
    ASSERT_TRUE(PNG_GetSize(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                            &width, &height));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 720);
}

TEST(DemoRunTest, TheSameSeedGivesTheSameRun)
{
    ScopedTempDir dir;
    TestRunPlan plan = DemoPlan(dir);
    plan.pictures.clear();
    const TestRunResult first = TestHooks_RunGame(plan);
    const TestRunResult second = TestHooks_RunGame(plan);
    ASSERT_TRUE(first.started);
    EXPECT_EQ(first.dump, second.dump);
}

} // namespace
