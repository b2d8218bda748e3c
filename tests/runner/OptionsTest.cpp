/*
 * Checks how runner options reach process-wide globals from two sources: a game data image built
 * in memory, and the text of an options.ini file. The data tests fill a descriptor, write it after
 * a header, load the built image and compare g_Options. The ini tests hand text straight to
 * Options_ApplyText or IniFile, except the last one, which puts real files on disk and goes
 * through RunnerLoadGame. Because the settings outlive a test, TearDown and some of the tests put
 * them back by hand.
 */
#include "platform/window/GameWindow.h"
#include "base/options/RunnerSettings.h"
#include "runner/options/Option_File.h"
#include "base/files/IniFile.h"
#include "tests/runner/GameDataFixture.h"
#include "tests/support/ScopedTempDir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace gamedata;

class OptionsTest : public GameDataTest
{
protected:
    // These globals are changed by ini text and live outside the fixture, so without this a
    // Debug=1 or a sleep margin of 3 would carry over into the next test.
    void TearDown() override
    {
        GameDataTest::TearDown();
        g_Orientation = OrientationOptions{};
        g_fDebugMode = 0;
        g_DebugFlags = 0;
        g_fTrace = 0;
        g_SleepMargin = 10;
    }

    // Returns the result of Load instead of asserting it, so the caller decides how a failed load
    // counts.
    bool LoadOptions(const OptionsDesc& o)
    {
        GameDataWriter w;
        WriteHeader(w, HeaderDesc{});
        WriteOptions(w, o);
        return Load(w.Build());
    }

    static void ApplyIni(const std::string& text) { Options_ApplyText(text.data(), static_cast<uint32_t>(text.size())); }
};

TEST_F(OptionsTest, CurrentLayoutFlagBits)
{
    OptionsDesc o;
    // Six bits are set and six fields below are expected to be 1. Bits left clear must read as 0.
    o.flags = 1u << 2 | 1u << 15 | 1u << 21 | 1u << 27 | 1u << 28 | 1u << 29; // show cursor (bit 4) clear
    o.scaleValue = 50;
    o.windowColour = 0x123456;
    o.valueS = 7;
    o.textQ = "q";
    ASSERT_TRUE(LoadOptions(o));
    EXPECT_EQ(g_Options.audioOption, 1);
    EXPECT_EQ(g_Options.pauseWhenInactive, 1);
    EXPECT_EQ(g_Options.abortOnError, 1);
    EXPECT_EQ(g_Options.wholePixelBoundingBoxes, 1);
    EXPECT_EQ(g_Options.freeFileAccess, 1);
    EXPECT_EQ(g_Options.arrayCopyOnWrite, 1);
    // Options_Reset leaves this field at 1, so a 0 here shows that the clear bit was really read.
    EXPECT_EQ(g_Options.showCursor, 0);
    EXPECT_EQ(g_Options.switchFullScreenAltEnter, 0);
    EXPECT_EQ(g_Options.scaleValue, 50);
    EXPECT_EQ(g_Options.windowColour, 0x123456u);
    EXPECT_EQ(Window_GetColour(), 0x123456u);
    // The 7 written above comes back as 1: the field keeps only whether the stored number was
    // nonzero.
    EXPECT_EQ(g_Options.valueS, 1);
    EXPECT_STREQ(g_Options.textQ, "q");
}

TEST_F(OptionsTest, InAWindowKeepsFullScreenOff)
{
    OptionsDesc o;
    o.flags = 1;
    g_fInAWindow = 1;
    ASSERT_TRUE(LoadOptions(o));
    EXPECT_EQ(g_Options.fullScreen, 0);
    // The same data is loaded again with only this global changed, so the window setting alone
    // decides whether bit 0 turns full screen on.
    g_fInAWindow = 0;
    ASSERT_TRUE(LoadOptions(o));
    EXPECT_EQ(g_Options.fullScreen, 1);
}

TEST_F(OptionsTest, OtherLayoutNumberIsIgnoredAndTheLoadSucceeds)
{
    OptionsDesc o;
    o.layout = 3;
    o.scaleValue = 5;
    EXPECT_TRUE(LoadOptions(o));
    // The 5 in the data must not arrive; the field still holds 100 although Load reported success.
    EXPECT_EQ(g_Options.scaleValue, 100);
}

TEST_F(OptionsTest, SpecialConstantsAreTakenOutOfTheList)
{
    OptionsDesc o;
    o.constants = {{"@@DrawColour", "0xFF0000"}, {"VersionMajor", "3"}, {"@@SleepMargin", "4"},
                   {"VersionMinor", "12"}, {"Other", "x"}};
    // Pretends that the command line chose the margin of 20. The constant still replaces it with
    // 4, unlike the SleepMargin key of an ini file, which yields to this flag.
    g_fSleepMarginFromCommandLine = 1;
    g_SleepMargin = 20;
    ASSERT_TRUE(LoadOptions(o));
    g_fSleepMarginFromCommandLine = 0;
    EXPECT_EQ(g_DrawColour, 0xFF0000u);
    EXPECT_EQ(g_DefaultDrawColour, 0xFF0000u);
    EXPECT_EQ(g_SleepMargin, 4); // overrides "-sleepmargin"
    // Five constants went in and the two with the @@ prefix were consumed, leaving three in their
    // old order. The version constants are both read as numbers and kept in the list.
    ASSERT_EQ(g_Options.constantCount, 3);
    EXPECT_STREQ(g_Options.constantNames[0], "VersionMajor");
    EXPECT_STREQ(g_Options.constantNames[2], "Other");
    EXPECT_STREQ(g_Options.constantValues[2], "x");
    EXPECT_EQ(g_Options.versionMajor, 3);
    EXPECT_EQ(g_Options.versionMinor, 12);
}

TEST_F(OptionsTest, OlderLayoutWords)
{
    OldOptionsDesc o;
    // Here each option is a whole word at a byte offset, not a bit in one flags value. Words that
    // are not set read as 0, as showCursor shows below.
    o.Set(0x58, 1);   // pause when inactive
    o.Set(0x14, 75);  // scale value
    o.Set(0x70, 9);   // value S
    o.textQ = "older";
    o.constants = {{"VersionMinor", "2"}};
    GameDataWriter w;
    WriteHeader(w, HeaderDesc{});
    WriteOldOptions(w, o);
    ASSERT_TRUE(Load(w.Build()));
    EXPECT_EQ(g_Options.pauseWhenInactive, 1);
    EXPECT_EQ(g_Options.optionN, 0);
    EXPECT_EQ(g_Options.scaleValue, 75);
    EXPECT_EQ(g_Options.valueS, 1);
    EXPECT_EQ(g_Options.showCursor, 0);
    EXPECT_STREQ(g_Options.textQ, "older");
    EXPECT_EQ(g_Options.versionMinor, 2);
}

TEST_F(OptionsTest, ResetRestoresStartValuesAndShowErrors)
{
    OptionsDesc o;
    o.flags = 1u << 15;
    o.constants = {{"A", "1"}};
    ASSERT_TRUE(LoadOptions(o));
    g_fShowErrors = 0; // "-noerrors"
    Options_Reset();
    EXPECT_EQ(g_fShowErrors, 1);
    EXPECT_EQ(g_Options.pauseWhenInactive, 0);
    EXPECT_EQ(g_Options.showCursor, 1);
    // A load stored 1 for nonzero input in the tests above, so 255 can be told apart from such a
    // loaded value.
    EXPECT_EQ(g_Options.valueS, 255);
    EXPECT_EQ(g_Options.constantCount, 0);
}

TEST_F(OptionsTest, OptionsFileName)
{
    EXPECT_EQ(Options_FileName("/games/brawl/data.win"), "/games/brawl/options.ini");
    // The folder ends at the last separator of either kind, but the file name is always joined
    // with a forward slash.
    EXPECT_EQ(Options_FileName("C:\\games\\data.win"), "C:\\games/options.ini");
    EXPECT_EQ(Options_FileName("data.win"), "");
}

TEST_F(OptionsTest, DefaultSectionKeys)
{
    // Both spellings of a switch are covered: the words True and False, and numbers, where any
    // nonzero value such as 2 is stored as 1.
    ApplyIni("[DEFAULT]\nOrientLandscape=True\nOrientLandscapeFlipped=False\nOrientPortrait=2\n"
             "OrientPortraitFlipped=0\nDebug=0\nTrace=1\n");
    EXPECT_EQ(g_Orientation.landscape, 1);
    EXPECT_EQ(g_Orientation.landscapeFlipped, 0);
    EXPECT_EQ(g_Orientation.portrait, 1);
    EXPECT_EQ(g_Orientation.portraitFlipped, 0);
    EXPECT_EQ(g_fDebugMode, 0);
    EXPECT_EQ(g_fTrace, 1);
    ApplyIni("[DEFAULT]\nDebug=1\n");
    EXPECT_EQ(g_fDebugMode, 1);
    EXPECT_EQ(g_DebugFlags, 2);
}

TEST_F(OptionsTest, IniParseRules)
{
    // The byte order mark and the text before the first section must be skipped without harming
    // [A]. That section appears twice, so the lookup has to choose between them.
    const std::string text = "\xEF\xBB\xBF"
                             "junk before\n"
                             "[A]\n"
                             "key = value  ; comment\n"
                             "quoted = \" spaced \" trailing\n"
                             "empty =\n"
                             "next = 1\n"
                             "# comment = 2\n"
                             "[B]\nkey=b\n"
                             "[A]\nkey=later\nkey=last\n";
    IniFile ini;
    ini.LoadFromString(text.c_str());
    // Gives null for a missing key, so absence can be told from an empty value. The pointer refers
    // to text held by the entry, so the IniFile must outlive it.
    const auto value = [](const IniFile& file, const char* section, const char* key) {
        const IniEntry* entry = file.Find(section, key);
        return entry != nullptr ? entry->value.c_str() : nullptr;
    };
    EXPECT_STREQ(value(ini, "A", "key"), "last");     // the last section of a name, its last key
    EXPECT_EQ(value(ini, "A", "quoted"), nullptr);    // earlier sections of that name are not searched
    EXPECT_STREQ(value(ini, "B", "key"), "b");
    EXPECT_EQ(value(ini, "C", "key"), nullptr);

    // A file with a single [S] section is needed for the value rules, because the later [A] above
    // hides the keys of the earlier one.
    const std::string first = "[S]\nkey = value  ; comment\nq = \" spaced \" x\nempty =\nnext = 1\n# c = 2\n";
    IniFile s;
    s.LoadFromString(first.c_str());
    EXPECT_STREQ(value(s, "S", "key"), "value");
    EXPECT_STREQ(value(s, "S", "q"), " spaced ");
    // A key without a value makes no entry, and the line after it is not taken as its value: next
    // still reads 1.
    EXPECT_EQ(value(s, "S", "empty"), nullptr);
    EXPECT_STREQ(value(s, "S", "next"), "1");
    EXPECT_EQ(value(s, "S", "# c"), nullptr);
}

TEST_F(OptionsTest, RunnerKeysOfTheWindowsSectionYieldToTheCommandLine)
{
    const RunnerSettings saved = g_RunnerSettings;
    struct Case
    {
        const char* text;
        uint8_t single, none, manualVSync;
        int32_t sleepMargin;
    };
    const Case cases[] = {
        {"[Windows]\nVertexBufferMethod=0\n", 1, 0, 0, 10},
        {"[Windows]\nVertexBufferMethod=1\n", 0, 0, 0, 10},
        {"[Windows]\nVertexBufferMethod=2\n", 1, 1, 0, 10},
        {"[Windows]\nVertexBufferMethod=7\n", 1, 0, 0, 10},
        {"[Windows]\nAlternateSyncMethod=1\nSleepMargin=-4\n", 1, 0, 1, 0},
        {"[Windows]\nAlternateSyncMethod=0\nSleepMargin=3\n", 1, 0, 0, 3},
        {"[Other]\nSleepMargin=3\nVertexBufferMethod=2\n", 1, 0, 0, 10},
    };
    for (const Case& c : cases)
    {
        // Each case starts from the saved settings; otherwise the noVertexBuffers set by method 2
        // would still be there when method 7 is tried. The unknown 7 is expected to give the same
        // flags as 0, and the margin of -4 is raised to 0.
        g_RunnerSettings = saved;
        g_SleepMargin = 10;
        ApplyIni(c.text);
        EXPECT_EQ(g_RunnerSettings.singleVertexBuffer, c.single) << c.text;
        EXPECT_EQ(g_RunnerSettings.noVertexBuffers, c.none) << c.text;
        EXPECT_EQ(g_RunnerSettings.manualVSync, c.manualVSync) << c.text;
        EXPECT_EQ(g_SleepMargin, c.sleepMargin) << c.text;
    }
    // Settings the command line made stay.
    g_RunnerSettings = saved;
    g_RunnerSettings.vertexBufferMethodFromCommandLine = 1;
    g_RunnerSettings.manualVSyncFromCommandLine = 1;
    g_fSleepMarginFromCommandLine = 1;
    g_SleepMargin = 10;
    ApplyIni("[Windows]\nVertexBufferMethod=2\nAlternateSyncMethod=1\nSleepMargin=3\n");
    EXPECT_EQ(g_RunnerSettings.noVertexBuffers, 0);
    EXPECT_EQ(g_RunnerSettings.manualVSync, 0);
    EXPECT_EQ(g_SleepMargin, 10);
    // This flag is not part of g_RunnerSettings, so restoring the saved copy below would not clear
    // it.
    g_fSleepMarginFromCommandLine = 0;
    g_RunnerSettings = saved;
}

TEST_F(OptionsTest, OptionsFileBesideTheGameIsRead)
{
    ScopedTempDir temp;
    const std::string dir = temp.Path().string();
    FILE* f = std::fopen((dir + "/options.ini").c_str(), "wb");
    std::fputs("[DEFAULT]\nOrientPortrait=True\n", f);
    // Closing the file flushes the text, which must be on disk before the game load looks for it.
    std::fclose(f);
    ASSERT_TRUE(SmallGame().WriteFile(dir + "/data.win"));
    // The game's folder is the file area the options file is read from.
    const std::string savedGameFile = g_RunnerSettings.gameFile;
    g_RunnerSettings.gameFile = dir + "/data.win";
    ::testing::internal::CaptureStdout();
    RunnerLoadGame((dir + "/data.win").c_str());
    g_RunnerSettings.gameFile = savedGameFile;
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("INIFile " + dir + "/options.ini Exists, loading....\n"), std::string::npos);
    EXPECT_EQ(g_Orientation.portrait, 1);
}

} // namespace
