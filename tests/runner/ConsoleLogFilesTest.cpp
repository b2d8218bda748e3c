/*
 * Each test gives ParseCommandLine a log option, writes through the global console objects, and
 * compares captured terminal output with what landed in files. The options must be parsed before
 * the first Output call, because parsing is what ties a console to its file. Consoles and settings
 * are process-wide, so each test copies the ones it changes at the start and puts them back at the
 * end for the tests that follow.
 */
#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "runner/startup/CommandLine.h"

#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the bytes exactly as written. A file that cannot be opened yields an empty
// string, so a missing log shows up as a failed comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "-output" and "-debugoutput" given on the command line: every console line
// reaches standard output and the file of its console.
TEST(ConsoleLogFiles, CommandLineFilesReceiveTheirConsolesLines)
{
    const ConsoleSettings savedSettings = g_ConsoleSettings;
    // Saved apart from the settings because -debugoutput can put another console object behind
    // this pointer.
    tagIConsole* const savedDebugConsole = g_pDebugConsole;
    const RunnerSettings savedRunner = g_RunnerSettings;
    ScopedTempDir dir;
    const std::string output = dir / "out.log";
    const std::string debugOutput = dir / "debug.log";
    ParseCommandLine(("runner -output \"" + output + "\" -debugoutput \"" + debugOutput + "\"").c_str());

    ::testing::internal::CaptureStdout();
    g_pMainConsole->Output("main %d\n", 1);
    g_pSecondMainConsole->Output("second %s\n", "two");
    g_pDebugConsole->Output("debug %c\n", '3');
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "main 1\nsecond two\ndebug 3\n");
    // Only the second main console feeds the -output file; the main console's line goes to the
    // debug file instead.
    EXPECT_EQ(ReadFile(output), "second two\n");
    EXPECT_EQ(ReadFile(debugOutput), "main 1\ndebug 3\n");

    g_ConsoleSettings = savedSettings;
    g_pDebugConsole = savedDebugConsole;
    g_RunnerSettings = savedRunner;
}

// A log file that cannot be opened (its folder is missing) or written (its
// disk is full): standard error says so once, naming the file, and the lines
// still reach the terminal.
TEST(ConsoleLogFiles, ALogFileThatCannotBeWrittenIsToldOnce)
{
    const ConsoleSettings savedSettings = g_ConsoleSettings;
    const RunnerSettings savedRunner = g_RunnerSettings;
    ScopedTempDir dir;
    const struct
    {
        std::string output;
        std::string reason;
        std::string advice;
    } cases[] = {
        {dir / "missing/out.log", "No such file or directory", "Name a file in a folder that exists"},
        {"/dev/full", "No space left on device", "Free space on its disk or name another file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        ParseCommandLine(("runner -output \"" + c.output + "\"").c_str());

        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        g_pSecondMainConsole->Output("first\n");
        g_pSecondMainConsole->Output("second\n");
        const std::string errors = ::testing::internal::GetCapturedStderr();
        const std::string printed = ::testing::internal::GetCapturedStdout();

        EXPECT_EQ(printed, "first\nsecond\n");
        const std::string told = "Cannot append the log to " + c.output + " (" + c.reason + ")";
        const size_t at = errors.find(told);
        EXPECT_NE(at, std::string::npos) << errors;
        // If the message was not found, at + 1 wraps round to 0 and the whole text is searched
        // again, so only the check above fails.
        EXPECT_EQ(errors.find(told, at + 1), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.advice), std::string::npos) << errors;
    }

    g_ConsoleSettings = savedSettings;
    g_RunnerSettings = savedRunner;
}

} // namespace
