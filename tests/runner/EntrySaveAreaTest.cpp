/*
 * Checks where a game's saves go, which folder it runs from, what a crash leaves behind and how a
 * headless message box behaves. The save tests swap the project name in the global header and
 * clear the cached prefix around each case. The crash tests run inside death-test children: the
 * child sets up the report and raises SIGABRT, while the parent matches the exit code and the
 * text, and in one case also reads the dump folder afterwards.
 */
#include "base/console/MessageBox.h"
#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "runner/process/CrashReport.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/StackTrace.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps the global project name and the cached save prefix from leaking between tests. Only the
// pointer to the name is saved, not the text.
class EntrySaveArea : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedProject = g_GameHeader.projectName;
        g_GameHeader.projectName = "Brawlmark Plus";
        // Without this, a prefix cached by an earlier test would be returned under the new project
        // name.
        SaveArea_Reset();
    }
    void TearDown() override
    {
        g_GameHeader.projectName = m_savedProject;
        SaveArea_Reset();
    }

private:
    const char* m_savedProject = nullptr;
};

TEST_F(EntrySaveArea, UsesXdgDataHomeThenHome)
{
    ScopedTempDir home;
    ScopedTempDir data;
    ScopedEnv homeEnv("HOME", home.Path().c_str());
    {
        // The variable already ends in a slash here, and the expected prefix shows that no second
        // one is added.
        ScopedEnv xdg("XDG_DATA_HOME", (data.Path().string() + "/").c_str());
        EXPECT_EQ(GetSavePrePend(), data.Path().string() + "/Brawlmark Plus/");
    }
    // The prefix is cached until a relaunch forgets it.
    EXPECT_EQ(GetSavePrePend(), data.Path().string() + "/Brawlmark Plus/");
    // Needed before each change of environment, since the cached prefix would hide the new value.
    SaveArea_Reset();
    {
        // A relative path is passed over, so the result falls back to .local/share under HOME.
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(GetSavePrePend(), home.Path().string() + "/.local/share/Brawlmark Plus/");
    }
    SaveArea_Reset();
    ScopedEnv unset("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(GetSavePrePend(), home.Path().string() + "/.local/share/Brawlmark Plus/");
}

TEST_F(EntrySaveArea, EmptyProjectNameGivesNoPrefix)
{
    g_GameHeader.projectName = "";
    EXPECT_EQ(GetSavePrePend(), "");
    g_GameHeader.projectName = nullptr;
    EXPECT_EQ(GetSavePrePend(), "");
}

TEST_F(EntrySaveArea, ProjectNameStaysOneFolder)
{
    EXPECT_EQ(SaveArea_FolderName("Brawlmark Plus"), "Brawlmark Plus");
    // Each separator becomes an underscore while the dots stay, so the name can no longer climb
    // out of the data folder.
    EXPECT_EQ(SaveArea_FolderName("../../etc"), ".._.._etc");
    // Two dots alone would still mean the parent folder, so the whole name is replaced.
    EXPECT_EQ(SaveArea_FolderName(".."), "_");
    EXPECT_EQ(SaveArea_FolderName("a\\b/c"), "a_b_c");

    ScopedTempDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.Path().c_str());
    g_GameHeader.projectName = "..";
    EXPECT_EQ(GetSavePrePend(), data.Path().string() + "/_/");
}

TEST(EntryGameFile, WorkingDirectoryIsTheGameFilesFolderOncePerTurn)
{
    // Init keeps its first folder until Free is called, so a value left from before would win over
    // this one.
    WorkingDirectory_Free();
    WorkingDirectory_Init("/games/brawl/data.win");
    EXPECT_EQ(WorkingDirectory_Get(), "/games/brawl/");
    WorkingDirectory_Init("/elsewhere/data.win");
    EXPECT_EQ(WorkingDirectory_Get(), "/games/brawl/") << "set once per start-up turn";
    WorkingDirectory_Free();
    WorkingDirectory_Init("C:\\games\\x\\data.win");
    EXPECT_EQ(WorkingDirectory_Get(), "C:\\games\\x\\") << "a relaunch takes its own game's folder";
    WorkingDirectory_Free();
    // With no separator in the path there is no folder part, and the result is empty rather than
    // "./".
    WorkingDirectory_Init("data.win");
    EXPECT_EQ(WorkingDirectory_Get(), "");
    WorkingDirectory_Free();
}

// In a death test's child: the report, written to standard output, goes to
// standard error, which the death test reads.
void InstallCrashReport(uint8_t headless, const std::string& dumpDir)
{
    dup2(STDERR_FILENO, STDOUT_FILENO);
    g_RunnerSettings.headless = headless;
    g_RunnerSettings.minidumpEnabled = 1;
    g_RunnerSettings.minidumpDir = dumpDir;
    CrashReport_Install();
}

TEST(EntryCrash, DumpPathWithAndWithoutTrailingSeparator)
{
    EXPECT_EQ(CrashReport_DumpPath("/tmp/dumps/", "id"), "/tmp/dumps/id.dmp");
    EXPECT_EQ(CrashReport_DumpPath("/tmp/dumps", "id"), "/tmp/dumps/id.dmp");
    EXPECT_EQ(CrashReport_DumpPath("C:\\dumps\\", "id"), "C:\\dumps\\id.dmp");
    // An empty folder gets no separator; adding one would turn the path into "/id.dmp" at the
    // root.
    EXPECT_EQ(CrashReport_DumpPath("", "id"), "id.dmp");
}

TEST(EntryCrash, FatalSignalWritesAReportAndExitsWithCodeOne)
{
    // The forked child writes into the folder this process made.
    testing::FLAGS_gtest_death_test_style = "fast";
    const struct
    {
        uint8_t headless;
        const char* heading; // the report's first line, on standard output
    } cases[] = {{0, "\nException detected!\nTSL stack frame is!\n"},
                 {1, "\nException detected during headless!\nTSL stack frame is!\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        ScopedTempDir dumps;
        // The settings change only in the forked child. Exit code 1, rather than death by SIGABRT,
        // shows that the handler ends the process itself. The two patterns don't overlap: the
        // headless heading has no "detected!" in it.
        EXPECT_EXIT(
            {
                InstallCrashReport(c.headless, dumps.Path().string() + "/nested");
                std::raise(SIGABRT);
            },
            testing::ExitedWithCode(1), c.headless ? "during headless" : "Exception detected!\n");
        int reports = 0;
        // The "nested" folder didn't exist before the crash, so the report has to create it;
        // iterating a missing folder would throw.
        for (const fs::directory_entry& entry : fs::directory_iterator(dumps.Path() / "nested")) {
            ++reports;
            EXPECT_EQ(entry.path().extension(), ".dmp");
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            EXPECT_NE(text.str().find("signal 6"), std::string::npos);
        }
        EXPECT_EQ(reports, 1);
    }
}

TEST(EntryCrash, ReportListsTheScriptCallStackAndTheFailingBuiltin)
{
    testing::FLAGS_gtest_death_test_style = "fast";
    ScopedTempDir dumps;
    EXPECT_EXIT(
        {
            InstallCrashReport(1, dumps.Path().string());
            // An event that called a script, which crashed inside a builtin;
            // the event's frame has no line.
            StackTraceScope event("tsl_Object_player_Step_0", -1);
            StackTraceScope script("tsl_Script_jump", 3);
            g_pCurrentBuiltinName = "ds_list_add";
            std::raise(SIGABRT);
        },
        testing::ExitedWithCode(1),
        "TSL stack frame is!\ntsl_Script_jump:4\ntsl_Object_player_Step_0\nFailing function is\nds_list_add\n");
}

TEST(EntryCrash, ReportRunsToItsEndWhileAnotherThreadHoldsStandardOutput)
{
    testing::FLAGS_gtest_death_test_style = "fast";
    ScopedTempDir dumps;
    // The other thread never gives the stdout lock back, so a handler that waited for that lock
    // would hang here. Matching the exception code after the minidump line proves that the report
    // got past its dump step.
    EXPECT_EXIT(
        {
            InstallCrashReport(0, dumps.Path().string());
            std::atomic<bool> held{false};
            std::thread([&held] {
                flockfile(stdout);
                // Set only after the lock is taken, so the main thread can't raise the signal too
                // early.
                held = true;
                pause();
            }).detach();
            while (!held)
                sched_yield();
            std::raise(SIGABRT);
        },
        testing::ExitedWithCode(1), "Minidump created\\..*Exception happened code=00000006");
}

TEST(EntryMessageBox, HeadlessRunsPrintInsteadOfAsking)
{
    g_RunnerSettings.headless = 1;
    testing::internal::CaptureStderr();
    // The call returns 1 at once, with the text sent to standard error.
    EXPECT_EQ(ShowMessageBox("Failed to load the game"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to load the game"), std::string::npos);
    g_RunnerSettings.headless = 0;
}

} // namespace
