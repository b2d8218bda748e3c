/*
 * Feeds command-line texts to ParseCommandLine and checks the words it stores, the global settings
 * it changes and the warnings it prints. Settings live in globals that outlast a call, so the
 * tests go through ResetSettings before parsing; otherwise a value left by one case could satisfy
 * the next. Mostly the cases sit in tables of a text and its expected effect, with a trace naming
 * the text that failed. The last tests cover what survives from one parse to the next and the
 * round trip from an argument array to text and back.
 */
#include "base/console/Console.h"
#include "base/options/CommandLine_Words.h"
#include "base/options/RunnerSettings.h"
#include "runner/startup/CommandLine.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Puts back the values the expectations are measured against, such as a sleep margin of 10 and
// errors shown. The word list needs its own clearing because parsing an empty text leaves it as it
// was. The debug console pointer is not touched here, so a test that changes it must restore it.
void ResetSettings()
{
    g_RunnerSettings = RunnerSettings{};
    g_ConsoleSettings = ConsoleSettings{};
    g_fShowErrors = 1;
    g_fInAWindow = 0;
    g_SleepMargin = 10;
    g_fSleepMarginFromCommandLine = 0;
    g_fDebugMode = 0;
    g_DebugFlags = 0;
    g_fTrace = 0;
    g_fStorePlatform = 0;
    g_CommandLineWords.words.clear();
}

struct TokenCase
{
    std::string text;
    std::vector<std::string> words;
};

TEST(EntryCommandLine, SplitsWordsWithQuotesAndSeparators)
{
    // Long enough to reveal a fixed-size word buffer, which would cut or split it; the words on
    // either side must also survive.
    const std::string longWord(10000, 'x');
    const std::vector<TokenCase> cases = {
        {"brawlmark -game \"/tmp/my game/data.win\"", {"brawlmark", "-game", "/tmp/my game/data.win"}},
        {"   a    b   ", {"a", "b"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"\"unterminated quote", {"unterminated quote"}},
        {"x\t\ty\r\nz", {"x", "y", "z"}},
        // Bytes above 127 belong to words: an unquoted UTF-8 path stays whole.
        {"-game /tmp/spi\xC3\xA9l/data.win", {"-game", "/tmp/spi\xC3\xA9l/data.win"}},
        {"head " + longWord + " tail", {"head", longWord, "tail"}},
    };
    for (const TokenCase& c : cases) {
        ResetSettings();
        ParseCommandLine(c.text.c_str());
        // Quotes join text to the word around them, so a"b c"d is the one word ab cd, while a pair
        // of quotes alone still makes an empty word. The failure message is cut to 60 characters
        // because of the long word.
        EXPECT_EQ(g_CommandLineWords.words, c.words) << c.text.substr(0, 60);
    }
}

TEST(EntryCommandLine, KeepsEveryWordOfALongCommandLine)
{
    ResetSettings();
    std::string text = "prog";
    for (int i = 0; i < 250; ++i)
        text += " w" + std::to_string(i);
    text += " -game last.win";
    ParseCommandLine(text.c_str());
    // One program name, 250 numbered words and the two words of -game make 253. The name takes
    // index 0, so word 250 is w249, and valid indexes end at 252; an index outside the range gives
    // null.
    ASSERT_EQ(CommandLine_WordCount(), 253);
    EXPECT_STREQ(CommandLine_Word(0), "prog");
    EXPECT_STREQ(CommandLine_Word(250), "w249");
    EXPECT_EQ(CommandLine_Word(253), nullptr);
    EXPECT_EQ(CommandLine_Word(-1), nullptr);
    EXPECT_EQ(g_RunnerSettings.gameFile, "last.win");
}

TEST(EntryCommandLine, NextTokenAtTheEndAddsNothing)
{
    ResetSettings();
    std::string token = "old";
    const char* text = "a   ";
    size_t pos = CommandLine_NextToken(text, 0, token);
    EXPECT_EQ(token, "a");
    // Only blanks are left, so this call runs to the end of the text at position 4, empties the
    // token and stores no word. The list therefore still holds just the "a" of the first call.
    pos = CommandLine_NextToken(text, pos, token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(pos, 4u);
    EXPECT_EQ(g_CommandLineWords.words.size(), 1u);
}

struct OptionCase
{
    const char* text;
    // Runs after the text is parsed and reads only globals, so the lambdas need no captures.
    std::function<void()> check;
};

TEST(EntryCommandLine, EachOptionReachesItsSetting)
{
    ScopedTempDir temp;
    const std::string debugLog = temp / "debug.log";
    // Some rows pin down order and fallback. -debug after -audiodebug leaves the flags at 2, not
    // 0x12, so -debug replaces flags set before it. With -game given twice the later file wins, a
    // sleep margin that is no number becomes 0, and a missing value leaves the setting empty.
    const std::vector<OptionCase> cases = {
        {"p -debug -audiodebug", [] { EXPECT_EQ(g_DebugFlags, 0x12); EXPECT_EQ(g_fDebugMode, 1); }},
        {"p -audiodebug -debug", [] { EXPECT_EQ(g_DebugFlags, 2); }},
        {"p -trace", [] { EXPECT_EQ(g_fTrace, 1); }},
        {"p -vmtrace", [] { EXPECT_EQ(g_RunnerSettings.vmTrace, 1); }},
        {"p -ext", [] { EXPECT_EQ(g_RunnerSettings.extensionTrace, 1); }},
        {"p -noerrors", [] { EXPECT_EQ(g_fShowErrors, 0); EXPECT_EQ(g_RunnerSettings.noErrors, 1); }},
        {"p -oldexec", [] { EXPECT_EQ(g_RunnerSettings.executionMode, 0); }},
        {"p -noaudio", [] { EXPECT_EQ(g_RunnerSettings.noAudio, 1); }},
        {"p -inawindow", [] { EXPECT_EQ(g_fInAWindow, 1); }},
        {"p -minidump", [] { EXPECT_EQ(g_RunnerSettings.minidumpEnabled, 1); EXPECT_EQ(g_RunnerSettings.minidumpFullMemory, 0); }},
        {"p -fullminidump", [] { EXPECT_EQ(g_RunnerSettings.minidumpEnabled, 1); EXPECT_EQ(g_RunnerSettings.minidumpFullMemory, 1); }},
        {"p -outputdebugstring", [] { EXPECT_TRUE(g_ConsoleSettings.outputDebugString); }},
        {"p -minidumpdir /tmp/dumps", [] { EXPECT_EQ(g_RunnerSettings.minidumpDir, "/tmp/dumps"); }},
        {"p -game a.win -game b.win", [] { EXPECT_EQ(g_RunnerSettings.gameFile, "b.win"); }},
        {"p -game", [] { EXPECT_EQ(g_RunnerSettings.gameFile, ""); }},
        {"p -exit next.win", [] { EXPECT_EQ(g_RunnerSettings.exitTarget, "next.win"); }},
        {"p -dir d -zqdebugpath z", [] { EXPECT_EQ(g_RunnerSettings.dir, "d"); EXPECT_EQ(g_RunnerSettings.zqDebugPath, "z"); }},
        {"p -record in.rec", [] { EXPECT_EQ(g_RunnerSettings.record, 1); EXPECT_EQ(g_RunnerSettings.inputRecordFile, "in.rec"); }},
        {"p -playback in.rec", [] { EXPECT_EQ(g_RunnerSettings.playback, 1); EXPECT_EQ(g_RunnerSettings.inputRecordFile, "in.rec"); }},
        {"p -steam", [] { EXPECT_EQ(g_fStorePlatform, 1); }},
        {"p -software -intel -vanillaGFX -compresstextures -runTest", [] {
             // Six settings from five options: -intel must switch on both intel and intelSecond.
             EXPECT_EQ(g_RunnerSettings.software, 1);
             EXPECT_EQ(g_RunnerSettings.intel, 1);
             EXPECT_EQ(g_RunnerSettings.intelSecond, 1);
             EXPECT_EQ(g_RunnerSettings.vanillaGfx, 1);
             EXPECT_EQ(g_RunnerSettings.compressTextures, 1);
             EXPECT_EQ(g_RunnerSettings.runTest, 1);
         }},
        {"p -networkdebug", [] { EXPECT_EQ(g_RunnerSettings.networkDebug, 1); }},
        {"p -output /tmp/out.log", [] { EXPECT_EQ(g_ConsoleSettings.outputFile, "/tmp/out.log"); }},
        {"p -headless", [] {
             // Headless brings other settings with it: crash dumps on, in their small form, and
             // garbage collection off.
             EXPECT_EQ(g_RunnerSettings.headless, 1);
             EXPECT_EQ(g_RunnerSettings.minidumpEnabled, 1);
             EXPECT_EQ(g_RunnerSettings.minidumpFullMemory, 0);
             EXPECT_EQ(g_RunnerSettings.gcEnabled, 0);
         }},
        {"p -profiledump prof.txt 30", [] { EXPECT_EQ(g_RunnerSettings.profileDumpFile, "prof.txt"); EXPECT_EQ(g_RunnerSettings.profileDumpInterval, 30); }},
        {"p -profiledump prof.txt", [] { EXPECT_EQ(g_RunnerSettings.profileDumpFile, "prof.txt"); EXPECT_EQ(g_RunnerSettings.profileDumpInterval, 0); }},
        {"p -sleepmargin 4", [] { EXPECT_EQ(g_SleepMargin, 4); EXPECT_EQ(g_fSleepMarginFromCommandLine, 1); }},
        {"p -sleepmargin fast", [] { EXPECT_EQ(g_SleepMargin, 0); }},
        {"p -multivb", [] { EXPECT_EQ(g_RunnerSettings.singleVertexBuffer, 0); EXPECT_EQ(g_RunnerSettings.vertexBufferMethodFromCommandLine, 1); }},
        {"p -novb", [] { EXPECT_EQ(g_RunnerSettings.noVertexBuffers, 1); EXPECT_EQ(g_RunnerSettings.vertexBufferMethodFromCommandLine, 1); }},
        {"p -manualvsync", [] { EXPECT_EQ(g_RunnerSettings.manualVSync, 1); EXPECT_EQ(g_RunnerSettings.manualVSyncFromCommandLine, 1); }},
        {"p -nodirectinput", [] { EXPECT_EQ(g_RunnerSettings.noDirectInput, 1); }},
        {"p -wallpaper", [] { EXPECT_EQ(g_RunnerSettings.wallpaper, 1); }},
        {"p -monitor 2", [] { EXPECT_EQ(g_RunnerSettings.monitorMode, MONITOR_INDEX); EXPECT_EQ(g_RunnerSettings.monitorIndex, 2); }},
        {"p -monitor span", [] { EXPECT_EQ(g_RunnerSettings.monitorMode, MONITOR_SPAN); EXPECT_EQ(g_RunnerSettings.monitorIndex, -1); }},
        {"p -monitor main", [] { EXPECT_EQ(g_RunnerSettings.monitorMode, MONITOR_MAIN); }},
        // Names are compared exactly and case-sensitively; other words are skipped.
        {"p -DEBUG -Headless data.win", [] { EXPECT_EQ(g_fDebugMode, 0); EXPECT_EQ(g_RunnerSettings.headless, 0); }},
    };
    for (const OptionCase& c : cases) {
        ResetSettings();
        ParseCommandLine(c.text);
        SCOPED_TRACE(c.text);
        c.check();
    }

    // Kept out of the table because -debugoutput also replaces the debug console, which
    // ResetSettings does not undo.
    ResetSettings();
    tagIConsole* const saved = g_pDebugConsole;
    DummyConsole silent;
    // A console at a known address makes the replacement visible. It lives on the stack, so the
    // saved pointer must be back in place before the test returns.
    g_pDebugConsole = &silent;
    ParseCommandLine(("p -debugoutput " + debugLog).c_str());
    EXPECT_EQ(g_ConsoleSettings.debugOutputFile, debugLog);
    EXPECT_NE(g_pDebugConsole, &silent);
    // Later tests run with the debug console and log files as they were.
    g_pDebugConsole = saved;
    ResetSettings();
}

TEST(EntryCommandLine, UnknownOptionsAndMissingValuesAreReported)
{
    const struct
    {
        // The whole of standard error is compared, so an empty warning demands complete silence. A
        // leading '-' alone does not make a word an option: -1 is accepted as a sleep margin,
        // while -game after -exit counts as a missing value. Port 65536 is the first number past
        // the allowed range.
        const char* text;
        const char* warning; // on standard error; empty: none
    } cases[] = {
        {"p -headles -game g.win", "Unknown option -headles (ignored)\n"},
        {"p -game", "Option -game needs a value\n"},
        {"p -minidumpdir   ", "Option -minidumpdir needs a value\n"},
        {"p -exit -game g.win", "Option -exit needs a value\n"},
        {"p -game \"\"", ""},                 // an empty value is still a value
        {"p -game g.win data.win extra", ""}, // words that are no options stay silent
        {"p -sleepmargin -1", ""},            // a value that starts with '-'
        {"p -profiledump prof.txt", ""},      // the interval may be left out
        {"p -debugger 80x", "Option -debugger takes a port from 0 to 65535 (0 picks a free one), not \"80x\": no "
                            "debugger is served\n"},
        {"p -debugger 65536", "Option -debugger takes a port from 0 to 65535 (0 picks a free one), not \"65536\": no "
                              "debugger is served\n"},
        {"p -debugger 0", ""},
        {"p -debug -game g.win", ""},
        {"p -game g.win -debug", "Option -debug is ignored once the game file is known: give it before -game\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ResetSettings();
        testing::internal::CaptureStderr();
        ParseCommandLine(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    }
    ResetSettings();
}

// A value left out before the next option does not swallow that option.
TEST(EntryCommandLine, AnOptionInTheValuesPlaceIsStillTaken)
{
    ResetSettings();
    ParseCommandLine("p -exit -game g.win");
    EXPECT_EQ(g_RunnerSettings.exitTarget, "");
    EXPECT_EQ(g_RunnerSettings.gameFile, "g.win");
    ResetSettings();
    ParseCommandLine("p -profiledump prof.txt -headless");
    // The interval is optional, so -headless in its place leaves it at 0 and is then handled as an
    // option of its own.
    EXPECT_EQ(g_RunnerSettings.profileDumpInterval, 0);
    EXPECT_EQ(g_RunnerSettings.headless, 1);
    ResetSettings();
}

TEST(EntryCommandLine, DebugIsIgnoredOnceAGameFileIsKnown)
{
    ResetSettings();
    // Set directly rather than through -game, which shows that the rule looks at the stored game
    // file and not at the order of words in this text.
    g_RunnerSettings.gameFile = "/games/data.win";
    ParseCommandLine("p -debug");
    EXPECT_EQ(g_fDebugMode, 0);
    EXPECT_EQ(g_DebugFlags, 0);
}

TEST(EntryCommandLine, EveryTurnStartsWithoutTheTurnFlags)
{
    ResetSettings();
    ParseCommandLine("p -noaudio -inawindow -oldexec -debug -ext -record r -game g.win");
    // Even an empty text clears the flags that belong to one turn, such as -noaudio and -record,
    // and returns executionMode to 1. Without this, a second turn in the same process would
    // inherit them.
    ParseCommandLine("");
    EXPECT_EQ(g_RunnerSettings.noAudio, 0);
    EXPECT_EQ(g_fInAWindow, 0);
    EXPECT_EQ(g_RunnerSettings.executionMode, 1);
    EXPECT_EQ(g_fDebugMode, 0);
    EXPECT_EQ(g_RunnerSettings.extensionTrace, 0);
    EXPECT_EQ(g_RunnerSettings.record, 0);
    // An empty command line leaves the words and the other settings alone.
    EXPECT_EQ(g_RunnerSettings.gameFile, "g.win");
    // The ten words are those of the first text, from p to g.win, with r and g.win counted as
    // words of their own. A null text must keep them just as an empty one does.
    EXPECT_EQ(CommandLine_WordCount(), 10);
    ParseCommandLine(nullptr);
    EXPECT_EQ(CommandLine_WordCount(), 10);
}

TEST(EntryCommandLine, ArgumentsJoinIntoTextThatSplitsBack)
{
    // The cases that joining could lose: a space in the program path, an empty argument, a tab and
    // UTF-8 bytes. The accented literal is split in two because a hex escape takes every hex digit
    // after it, and the c of "cial" would be read as one.
    const char* const argv[] = {"/opt/brawl mark/brawlmark", "-game", "", "plain", "sp\xC3\xA9" "cial", "tab\there"};
    const std::string text = CommandLine_FromArguments(6, argv);
    ResetSettings();
    ParseCommandLine(text.c_str());
    const std::vector<std::string> expected(std::begin(argv), std::end(argv));
    EXPECT_EQ(g_CommandLineWords.words, expected);
    // The empty argument remains the value of -game; had it vanished in joining, "plain" would
    // have been taken as the game file.
    EXPECT_EQ(g_RunnerSettings.gameFile, "");
}

} // namespace
