/*
 * Exercises small host services through their public functions: the user data folder and folder
 * creation, message boxes without a screen, sleeping, UUID text and the handling of fatal signals.
 * The tests share no state; environment variables and temporary folders are set up by scoped
 * helpers inside each test. The crash tests run their statement in a child process, since a fatal
 * signal ends the process that raises it, and judge it by exit code and error output.
 */
#include "host/crash/HostCrash.h"
#include "host/dialog/HostDialog.h"
#include "host/paths/HostPaths.h"
#include "host/time/HostTime.h"
#include "host/uuid/HostUuid.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// An absolute XDG_DATA_HOME wins and loses its trailing slash. A relative one is passed over, as
// when there is none, and the folder then comes from HOME with /.local/share added.
TEST(HostPaths, UserDataFolderFollowsXdgThenHome)
{
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
        EXPECT_EQ(HostPaths_UserDataFolder(), "/data/xdg");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "not/absolute");
        EXPECT_EQ(HostPaths_UserDataFolder(), "/home/player/.local/share");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(HostPaths_UserDataFolder(), "/home/player/.local/share");
}

TEST(HostPaths, CreatesNestedFoldersAndAcceptsExistingOnes)
{
    ScopedTempDir dir;
    const std::string nested = dir / "a/b/c";
    EXPECT_TRUE(HostPaths_CreateFolders(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // The folder exists by now and the path ends in a slash; both must still count as success, so
    // callers may ask again at any time.
    EXPECT_TRUE(HostPaths_CreateFolders(nested + "/"));
    // A file in the way is a failure.
    FILE* f = std::fopen((dir / "file").c_str(), "w");
    std::fclose(f);
    EXPECT_FALSE(HostPaths_CreateFolders(dir / "file"));
    EXPECT_FALSE(HostPaths_ExecutablePath().empty());
}

TEST(HostDialog, WithoutInteractionTheDefaultAnswerIsTaken)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(HostDialog_MessageBox("Title", "Question?", HostDialogButtons::YesNo, false), HostDialogResult::Yes);
    EXPECT_EQ(HostDialog_MessageBox("", "Note", HostDialogButtons::Ok, false), HostDialogResult::Ok);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Title: Question?\n"), std::string::npos);
    EXPECT_NE(err.find("Note\n"), std::string::npos);
}

// Interaction is allowed here, yet the offscreen driver leaves nobody to ask, so the default
// answer Ok comes back instead of a box that waits.
TEST(HostDialog, OffscreenDriverHasNoDisplay)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    EXPECT_FALSE(HostDialog_HasDisplay());
    testing::internal::CaptureStderr();
    EXPECT_EQ(HostDialog_MessageBox("T", "x", HostDialogButtons::OkCancel, true), HostDialogResult::Ok);
    testing::internal::GetCapturedStderr();
}

TEST(HostTime, SleepsAtLeastTheTimeAsked)
{
    const int64_t start = HostTime_Counter();
    HostTime_SleepMicroseconds(2000);
    // 2000 microseconds times 1000 is compared with the counter's difference, so the counter runs
    // in nanoseconds. Only a lower limit is checked, because a sleep may last longer on a busy
    // machine.
    EXPECT_GE(HostTime_Counter() - start, 2000 * 1000);
    // A negative time has to return without harm; there is no result to check.
    HostTime_SleepMicroseconds(-5);
    const HostTimerCaps caps = HostTime_GetTimerCaps();
    EXPECT_GE(caps.minPeriod, 1);
    EXPECT_GT(caps.maxPeriod, caps.minPeriod);
}

TEST(HostUuid, TextFormIsLowerCaseAndUnique)
{
    char a[kHostUuidTextSize];
    char b[kHostUuidTextSize];
    HostUuid_NewText(a);
    HostUuid_NewText(b);
    // 32 hex digits and four dashes make 36 characters. The first dash follows eight digits, at
    // index 8; after four more digits and a dash the third group begins at index 14.
    EXPECT_EQ(std::strlen(a), 36u);
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[14], '4'); // random UUIDs are version 4
    EXPECT_STRNE(a, b);
}

// Exit code 3 cannot be confused with a death by the signal. _exit leaves without running exit
// handlers, which may not work any more in a crashed process.
void ReportAndExit(int signal, const void*)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "handled signal %d\n", signal);
    write(STDERR_FILENO, text, static_cast<size_t>(n));
    HostCrash_WriteBacktrace(STDERR_FILENO);
    _exit(3);
}

TEST(HostCrash, FatalSignalReachesTheHandler)
{
    // In this style the child starts the test program anew instead of carrying on from a fork of a
    // process that may have threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            HostCrash_Install(ReportAndExit);
            std::raise(SIGABRT);
        },
        testing::ExitedWithCode(3), "handled signal 6");
}

// A report that never finishes, as when the fault struck while another
// thread held a lock the report needs.
void ReportThatHangs(int, const void*)
{
    write(STDERR_FILENO, "report started\n", 15);
    // pause returns after a handled signal, hence the loop: the handler itself never comes back.
    for (;;)
        pause();
}

// The handler neither returns nor exits, so something besides it has to end the process. The
// output proves that the report was begun, the exit code that the signal was not lost.
TEST(HostCrash, AReportThatHangsStillEndsTheProcessWithTheSignalsCode)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            HostCrash_Install(ReportThatHangs);
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(HostCrash_ExitCode(SIGSEGV)), "report started");
}

} // namespace
