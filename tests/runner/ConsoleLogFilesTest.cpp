#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "runner/startup/CommandLine.h"

#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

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
    EXPECT_EQ(ReadFile(output), "second two\n");
    EXPECT_EQ(ReadFile(debugOutput), "main 1\ndebug 3\n");

    g_ConsoleSettings = savedSettings;
    g_pDebugConsole = savedDebugConsole;
    g_RunnerSettings = savedRunner;
}

} // namespace
