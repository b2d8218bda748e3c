// The run_game_frames tool on the demo game, as a user runs it: pictures at
// several frames each under its own prefix, and a test script from a file.
#include "game/Module/GameAssets.h"
#include "tests/game/DemoRoom.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Starts the built run_game_frames program as a child process and judges it by its exit code, its
// printed text and the pictures it leaves. SetUp puts the demo game and its fonts in a temporary
// directory that belongs to one test, so the cases share no files. Each test names its files
// through In and hands them to Run.
class RunGameFramesTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so the tool is not run without
        // its game.
        ASSERT_TRUE(DemoGame_Write(Game()));
        DemoRoom_CopyFonts(m_dir.Path());
    }

    std::string Game() const { return (m_dir.Path() / "data.win").string(); }
    std::string In(const char* name) const { return (m_dir.Path() / name).string(); }

    // Runs the tool with the arguments after GAME; its exit code and output.
    int Run(std::vector<std::string> args, std::string& output)
    {
        args.insert(args.begin(), {std::string(BM_BINARY_DIR) + "/tools/run_game_frames", Game()});
        const ChildProcess child = SpawnChild(args, m_dir.Path().string());
        // EXPECT rather than ASSERT, since ASSERT needs a function returning void.
        EXPECT_GT(child.pid, 0);
        return WaitForExit(child, output);
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool starts.
    void WriteScript(const char* name, const char* text) const { std::ofstream(In(name)) << text; }

    ScopedTempDir m_dir;
};

TEST_F(RunGameFramesTool, EveryPngOptionKeepsItsOwnPrefix)
{
    std::string output;
    ASSERT_EQ(Run({"3", "-png", "1", In("first"), "-png", "3", In("last")}, output), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(In("first1.png"))) << output;
    EXPECT_TRUE(std::filesystem::exists(In("last3.png"))) << output;
    EXPECT_NE(output.find("wrote " + In("first1.png") + "\nwrote " + In("last3.png") + "\n"), std::string::npos)
        << output;
}

TEST_F(RunGameFramesTool, AScriptFileDrivesTheRunAndCountsTowardItsFrames)
{
    WriteScript("stage.txt", "room r_stage3b\n"
                             "step\n"
                             "press right\n"
                             "step 3\n"
                             "get global keyboard_key room\n");
    std::string output;
    ASSERT_EQ(Run({"6", "-script", In("stage.txt"), "-png", "6", In("end")}, output), 0) << output;
    // The script steps 1 + 3 = 4 frames, the number that opens the get line; two more make the 6
    // asked for.
    EXPECT_NE(output.find("frames 6 room " + std::to_string(ROOM_r_stage3b) + "\n4 global keyboard_key=39 room=" +
                          std::to_string(ROOM_r_stage3b) + "\n"),
              std::string::npos)
        << output;
    EXPECT_TRUE(std::filesystem::exists(In("end6.png"))) << "the run went on after the script";
}

TEST_F(RunGameFramesTool, AFaultyScriptIsReportedWithItsLineAndFails)
{
    WriteScript("bad.txt", "step\nwalk right\n");
    std::string output;
    EXPECT_EQ(Run({"2", "-script", In("bad.txt")}, output), 1);
    EXPECT_NE(output.find("run_game_frames: script line 2: unknown command \"walk\"\n"), std::string::npos) << output;
    // This file is never written: an unreadable script exits with 2, a faulty command with 1.
    EXPECT_EQ(Run({"2", "-script", In("missing.txt")}, output), 2);
    EXPECT_NE(output.find("cannot read the script"), std::string::npos) << output;
}

} // namespace
