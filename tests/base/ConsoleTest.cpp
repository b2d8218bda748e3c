/*
 * Checks what the console objects print to standard output and what they append to their log files
 * under chosen settings. The consoles are process globals steered by g_ConsoleSettings, so a
 * fixture saves that state, starts each test from defaults and puts it back afterwards. A test
 * changes the settings first, prints inside a stdout capture, then compares the captured text and
 * the log file read back as bytes. The last test drives a stream console alone and needs no
 * fixture.
 */
#include "base/console/Console.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps \r and \n as stored. A file that cannot be opened reads as an empty
    // string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps each test's console settings, debug console and log files its own.
class Console : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedSettings = g_ConsoleSettings;
        m_savedDebugConsole = g_pDebugConsole;
        // Each test starts as a process does: no log files, debug console silent.
        g_ConsoleSettings = ConsoleSettings{};
        g_pDebugConsole = &m_silentDebugConsole;
        m_dir = m_temp.Path();
    }

    void TearDown() override
    {
        // The global pointer must stop naming m_silentDebugConsole here, since that member dies
        // with the fixture.
        g_ConsoleSettings = m_savedSettings;
        g_pDebugConsole = m_savedDebugConsole;
    }

    // Runs print and returns what reached stdout meanwhile. GoogleTest allows one stdout capture
    // at a time, so print must not call Stdout itself.
    template <typename Print>
    static std::string Stdout(Print print)
    {
        ::testing::internal::CaptureStdout();
        print();
        return ::testing::internal::GetCapturedStdout();
    }

    std::filesystem::path m_dir;

private:
    ScopedTempDir m_temp;
    DummyConsole m_silentDebugConsole;
    ConsoleSettings m_savedSettings;
    tagIConsole* m_savedDebugConsole = nullptr;
};

TEST_F(Console, MainConsolesPrintToStdout)
{
    for (bool format2 : {false, true}) {
        g_ConsoleSettings.headerFormat2 = format2;
        for (tagIConsole* console : {g_pMainConsole, g_pSecondMainConsole}) {
            EXPECT_EQ(Stdout([&] { console->Output("unknown Chunk %s:%d\n", "ABCD", 12); }), "unknown Chunk ABCD:12\n");
            EXPECT_TRUE(console->IsEnabled());
        }
    }
}

TEST_F(Console, DebugConsoleIsSilentUntilEnabled)
{
    g_ConsoleSettings.debugOutputFile = (m_dir / "debug.log").string();
    EXPECT_EQ(Stdout([] { g_pDebugConsole->Output("Create Window\n"); }), "");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "debug.log"));

    Console_EnableDebugOutput();
    EXPECT_EQ(Stdout([] { g_pDebugConsole->Output("Process Chunk: %s\n", "GEN8"); }), "Process Chunk: GEN8\n");
    // Only the second line is in the file: text sent while the console was silent is dropped, not
    // kept for later.
    EXPECT_EQ(ReadFile(m_dir / "debug.log"), "Process Chunk: GEN8\n");
}

TEST_F(Console, OutputFileGetsEverySecondMainConsoleLine)
{
    const std::filesystem::path log = m_dir / "out.log";
    {
        std::ofstream earlier(log);
        earlier << "earlier turn\n"; // a restart turn appends to the same file
    }
    g_ConsoleSettings.outputFile = log.string();
    Stdout([] {
        g_pSecondMainConsole->Output("PrepareGame()\n");
        g_pSecondMainConsole->Output("Run_Start\n");
        g_pMainConsole->Output("main console line\n"); // goes to the -debugoutput file, not given here
    });
    EXPECT_EQ(ReadFile(log), "earlier turn\nPrepareGame()\nRun_Start\n");
}

struct NewlineCase
{
    bool format2;
    const char* text;
    const char* printed;
    friend std::ostream& operator<<(std::ostream& os, const NewlineCase& c)
    {
        return os << (c.format2 ? "format2 " : "format1 ") << ::testing::PrintToString(std::string(c.text));
    }
};

class ConsoleNewlines : public Console, public ::testing::WithParamInterface<NewlineCase> {};

TEST_P(ConsoleNewlines, PairsReducedToLineFeedInFormat2)
{
    const NewlineCase c = GetParam();
    g_ConsoleSettings.headerFormat2 = c.format2;
    g_ConsoleSettings.outputFile = (m_dir / "out.log").string();
    EXPECT_EQ(Stdout([&] { g_pSecondMainConsole->Output("%s", c.text); }), c.printed);
    EXPECT_EQ(ReadFile(m_dir / "out.log"), c.text); // the file keeps the text as given
}

// In format2 a pair in either order becomes one \n: a\n\rb\r\n\r\n holds three pairs and prints as
// a\nb\n\n. A lone \r stays, and without format2 the pair is printed unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleNewlines,
                         ::testing::Values(NewlineCase{true, "a\r\nb\n", "a\nb\n"},
                                           NewlineCase{true, "a\n\rb\r\n\r\n", "a\nb\n\n"},
                                           NewlineCase{true, "lone\rcr\n", "lone\rcr\n"},
                                           NewlineCase{false, "a\r\nb\n", "a\r\nb\n"}));

TEST(ErrStreamConsole, GrowsPastItsFirstBufferWithoutLosingText)
{
    TErrStreamConsole stream;
    std::string expected;
    // The loop stops at 204800 bytes or just above, twice the 102400 checked below. The i % 997
    // filler varies the line lengths, so writes meet a buffer's end at uneven offsets.
    for (int i = 0; expected.size() < 200 * 1024; ++i) {
        const std::string line = "line " + std::to_string(i) + ": " + std::string(static_cast<size_t>(i % 997), 'x') + "\n";
        stream.Output("%s", line.c_str());
        expected += line;
    }
    EXPECT_GT(stream.Length(), 102400u);
    EXPECT_EQ(stream.Length(), expected.size());
    EXPECT_EQ(std::string(stream.Text()), expected);
}

} // namespace
