// Mapping texts: the grammar, the database with its shadowing and lookup, the
// start-up sources, and evaluating a mapping against a raw device's values.
#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "host/gamepad/HostGamepads.h"
#include "platform/input/CGamepad.h"
#include "platform/input/GamepadMapping.h"
#include "platform/input/GamepadMapping_Apply.h"
#include "platform/input/GamepadMapping_Database.h"

#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using MappingPtr = std::unique_ptr<GamepadMapping>;

MappingPtr Parse(const char* text)
{
    // Takes ownership of the parser's raw pointer, so each test frees its record on exit. A text
    // that gives no record becomes an empty pointer, which compares equal to nullptr.
    return MappingPtr(GamepadMapping_Parse(text));
}

bool Same(const GamepadMappingEntry& e, int32_t type, int32_t index, int32_t hatMask, int32_t flags)
{
    return e.type == type && e.index == index && e.hatMask == hatMask && e.flags == flags;
}

// Counts by walking the next links from the front, so the number covers records of all platforms
// as well as shadowed ones.
int32_t DatabaseSize()
{
    int32_t n = 0;
    for (const GamepadMapping* m = GamepadMapping_Front(); m != nullptr; m = m->next)
        ++n;
    return n;
}

// The same sixteen bytes as kGuidText, each written as two lowercase hex digits in memory order:
// 0x5e, 0x04 reads "5e04". Change both together, since the lookup tests search with the bytes for
// lines written with the text.
const uint8_t kGuid[16] = {0x03, 0, 0, 0, 0x5e, 0x04, 0, 0, 0x8e, 0x02, 0, 0, 0x14, 0x01, 0, 0};
constexpr const char* kGuidText = "030000005e0400008e02000014010000";

// The database is one global list, so it is emptied before and after each test. Without that,
// records of an earlier test could shadow the ones under test and upset the counts.
class GamepadDatabase : public testing::Test
{
protected:
    void SetUp() override { GamepadMapping_FreeDatabase(); }
    void TearDown() override { GamepadMapping_FreeDatabase(); }
    // Captures the debug console for the whole test. Some tests compare the complete text, so one
    // extra message makes them fail.
    ConsoleCapture m_debug{g_pDebugConsole};
};

} // namespace

TEST(GamepadMappingText, ParsesFieldsAndWritesThemBackInTableOrderWithoutMarks)
{
    const MappingPtr m = Parse("xxxx,Pad,a:b0,leftx:a0,lefty:a1~,platform:Windows");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->guid, "xxxx");
    EXPECT_EQ(m->name, "Pad");
    EXPECT_EQ(m->platform, GAMEPAD_PLATFORM_WINDOWS);
    EXPECT_TRUE(Same(m->entries[GAMEPAD_FIELD_A], GAMEPAD_MAPPING_BUTTON, 0, -1, 0));
    EXPECT_TRUE(Same(m->entries[GAMEPAD_FIELD_LEFTX], GAMEPAD_MAPPING_AXIS, 0, -1, 0));
    // The trailing ~ sets the inverted flag in the record, but ToString writes plain a1. Writing a
    // record out and parsing it again therefore loses the inversion.
    EXPECT_TRUE(Same(m->entries[GAMEPAD_FIELD_LEFTY], GAMEPAD_MAPPING_AXIS, 1, -1, kGamepadMappingInverted));
    // A field the text does not name keeps the unmapped type with -1 for both index and hat mask.
    // Buttons and axes carry -1 as hat mask too.
    EXPECT_TRUE(Same(m->entries[GAMEPAD_FIELD_B], GAMEPAD_MAPPING_UNMAPPED, -1, -1, 0));
    // The platform moves to the front and the fields follow in table order, whatever their order
    // in the input. Each field, the last included, ends with a comma.
    EXPECT_EQ(m->ToString(), "xxxx,Pad,platform:Windows,a:b0,leftx:a0,lefty:a1,");
}

TEST(GamepadMappingText, ValueForms)
{
    struct Case
    {
        const char* text;
        int32_t field;
        int32_t type;
        int32_t index;
        int32_t hatMask;
        int32_t flags;
    };
    // A sign before the key selects another entry, so +leftx fills LEFTX_POSITIVE. A sign before
    // the value sets a half-axis flag on the same entry, as in +a2. In a hat value the number
    // before the dot is the hat and the one after it the mask: h2.8 is hat 2, mask 8.
    const Case cases[] = {
        {"g,n,dpup:h0.1", GAMEPAD_FIELD_DPUP, GAMEPAD_MAPPING_HAT, 0, 1, 0},
        {"g,n,dpleft:h2.8,", GAMEPAD_FIELD_DPLEFT, GAMEPAD_MAPPING_HAT, 2, 8, 0},
        {"g,n,+leftx:b3", GAMEPAD_FIELD_LEFTX_POSITIVE, GAMEPAD_MAPPING_BUTTON, 3, -1, 0},
        {"g,n,lefttrigger:+a2", GAMEPAD_FIELD_LEFTTRIGGER, GAMEPAD_MAPPING_AXIS, 2, -1, kGamepadMappingPositiveHalf},
        {"g,n,-righty:-a5~", GAMEPAD_FIELD_RIGHTY_NEGATIVE, GAMEPAD_MAPPING_AXIS, 5, -1,
         kGamepadMappingNegativeHalf | kGamepadMappingInverted},
        // The inverted mark is looked for right after a one-digit number only.
        {"g,n,righty:a12~", GAMEPAD_FIELD_RIGHTY, GAMEPAD_MAPPING_AXIS, 12, -1, 0},
        {"g,n,LeftShoulder:b11", GAMEPAD_FIELD_LEFTSHOULDER, GAMEPAD_MAPPING_BUTTON, 11, -1, 0},
        {"g,n,back:b16,start:b7", GAMEPAD_FIELD_BACK, GAMEPAD_MAPPING_BUTTON, 16, -1, 0},
        // The later field of a key wins; an empty value and unknown keys are ignored.
        {"g,n,x:b1,x:b2,x:,misc1:b9", GAMEPAD_FIELD_X, GAMEPAD_MAPPING_BUTTON, 2, -1, 0},
        // A field without a colon ends the text.
        {"g,n,a:b1,broken,b:b2", GAMEPAD_FIELD_B, GAMEPAD_MAPPING_UNMAPPED, -1, -1, 0},
        // Numbers never go negative or wrap.
        {"g,n,y:b99999999999", GAMEPAD_FIELD_Y, GAMEPAD_MAPPING_BUTTON, INT32_MAX, -1, 0},
        {"g,n,y:b-3", GAMEPAD_FIELD_Y, GAMEPAD_MAPPING_BUTTON, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const MappingPtr m = Parse(c.text);
        ASSERT_NE(m, nullptr) << c.text;
        EXPECT_TRUE(Same(m->entries[c.field], c.type, c.index, c.hatMask, c.flags)) << c.text;
    }
}

TEST(GamepadMappingText, TextsWithoutTwoCommasGiveNoRecord)
{
    EXPECT_EQ(Parse(""), nullptr);
    EXPECT_EQ(Parse("030000005e040000"), nullptr);
    EXPECT_EQ(Parse("030000005e040000,Pad a:b0"), nullptr);
    // The second comma is enough: a guid and a name with no fields after them still make a record.
    EXPECT_NE(Parse("030000005e040000,Pad,"), nullptr);
}

TEST(GamepadMappingText, PlatformNames)
{
    struct Case
    {
        const char* text;
        int32_t platform;
        const char* written;
    };
    // A text without a platform gets the platform of the build, and the first row expects that to
    // be written as linux. Names match without regard to case, and one that is not known, here
    // iOS, ends up as Windows.
    const Case cases[] = {
        {"g,n,a:b0", kGamepadThisPlatform, "linux"},
        {"g,n,platform:Linux", GAMEPAD_PLATFORM_LINUX, "linux"},
        {"g,n,platform:mac os x", GAMEPAD_PLATFORM_MACOSX, "Mac OS X"},
        {"g,n,platform:ANDROID", GAMEPAD_PLATFORM_ANDROID, "android"},
        {"g,n,platform:iOS", GAMEPAD_PLATFORM_WINDOWS, "Windows"},
    };
    for (const Case& c : cases) {
        const MappingPtr m = Parse(c.text);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->platform, c.platform) << c.text;
        // "g,n," is four characters long, so finding the platform at 4 proves that it comes
        // straight after the name.
        EXPECT_EQ(m->ToString().find(std::string("platform:") + c.written), 4u) << c.text;
    }
}

TEST_F(GamepadDatabase, AnUnreadableValueIsReportedAndLeavesItsEntryUnmapped)
{
    // One bad value costs its own entry and nothing else: the record is still made, and b, which
    // follows the bad field, is still read.
    const MappingPtr m = Parse("g,n,a:x5,b:b1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->entries[GAMEPAD_FIELD_A].type, GAMEPAD_MAPPING_UNMAPPED);
    EXPECT_EQ(m->entries[GAMEPAD_FIELD_B].type, GAMEPAD_MAPPING_BUTTON);
    EXPECT_EQ(m_debug.Text(), "Unable to parse gamepad mapping value - x5");
}

TEST_F(GamepadDatabase, LinesCommentsAndUnparsableLines)
{
    // Mixes CRLF and LF endings, a comment containing commas, a blank line, a line with a single
    // comma and a last line without a newline. Two records result. The comment and the blank line
    // are passed over silently, while the one-comma line is reported.
    const std::string text = std::string("# a comment,with,commas\r\n") + kGuidText +
                             ",First,a:b0,platform:Linux\r\n\r\nno second comma, here\n" + kGuidText +
                             ",Second,a:b1,platform:Linux";
    EXPECT_EQ(GamepadMapping_ParseDatabase(text), 2);
    EXPECT_EQ(m_debug.Text(), "Unable to parse mapping string - no second comma, here\n");
    // Newest first: the later line shadows the earlier one.
    const GamepadMapping* found = GamepadMapping_FindByGUID(kGuid);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "Second");
    EXPECT_TRUE(found->inDatabase);
    // The text lists the newest record first, so it comes out in the reverse of the order read.
    EXPECT_EQ(GamepadMapping_DatabaseText(), std::string(kGuidText) + ",Second,platform:linux,a:b1,\n" + kGuidText +
                                                 ",First,platform:linux,a:b0,\n");

    // This text names no platform, so it gets the running one and can be found. It goes in front
    // of the two parsed lines and shadows both.
    EXPECT_TRUE(GamepadMapping_AddFromString(std::string(kGuidText) + ",Added,a:b2"));
    EXPECT_EQ(GamepadMapping_FindByGUID(kGuid)->name, "Added");
    EXPECT_FALSE(GamepadMapping_AddFromString("nothing here"));
    // Two parsed lines and one added text make three. The failed add left nothing in the list, and
    // shadowed records stay in it.
    EXPECT_EQ(DatabaseSize(), 3);
}

TEST_F(GamepadDatabase, LookupIgnoresCaseAndSkipsOtherPlatforms)
{
    // The newest line is looked at first, so the lookup has to pass over Short, which has 30
    // digits instead of 32, and then the Windows record before it reaches Upper. Upper's capital E
    // still matches the lowercase guid text.
    GamepadMapping_ParseDatabase("030000005E0400008E02000014010000,Upper,a:b0\n"
                                 "030000005e0400008e02000014010000,Windows Pad,a:b0,platform:Windows\n"
                                 "030000005e0400008e020000140100,Short,a:b0\n");
    const GamepadMapping* found = GamepadMapping_FindByGUID(kGuid);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "Upper");
    EXPECT_EQ(GamepadMapping_GuidText(kGuid), kGuidText);
}

TEST_F(GamepadDatabase, EveryMappingOfTheBuiltInListParses)
{
    const std::string builtIn = HostGamepads_BuiltInMappings();
    const auto lines = static_cast<int32_t>(std::count(builtIn.begin(), builtIn.end(), '\n'));
    // Guards against an empty or cut-off list, with which the checks below would pass without
    // testing much.
    ASSERT_GT(lines, 100);
    ScopedEnv noConfig("SDL_GAMECONTROLLERCONFIG", nullptr);
    GamepadMapping_LoadStartup();
    EXPECT_EQ(m_debug.Text().find("Unable to parse"), std::string::npos) << m_debug.Text();
    // At least, not exactly: start-up also reads a mapping file from the save area, which may add
    // records of its own.
    EXPECT_GE(DatabaseSize(), lines);
}

TEST_F(GamepadDatabase, StartUpAddsTheFileOfTheSaveAreaAndThenTheVariable)
{
    ScopedTempDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.Path().c_str());
    const char* project = g_GameHeader.projectName;
    // The save path depends on the data directory and the project name. Both are replaced first
    // and the save area reset afterwards, so that the file lands in the temporary directory.
    g_GameHeader.projectName = "PadTest";
    SaveArea_Reset();
    std::filesystem::create_directories(GetSavePrePend());
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before start-up reads it.
    std::ofstream(GetSavePrePend() + "gamecontrollerdb.txt")
        << kGuidText << ",From File,a:b3,platform:Linux\n"
        << "# skipped\n";
    {
        ScopedEnv config("SDL_GAMECONTROLLERCONFIG", (std::string(kGuidText) + ",From Variable,a:b4").c_str());
        GamepadMapping_LoadStartup();
        // Sources added later sit nearer the front, so the variable's mapping shadows the file's
        // for the same guid.
        EXPECT_EQ(GamepadMapping_Front()->name, "From Variable");
        EXPECT_EQ(GamepadMapping_Front()->next->name, "From File");
    }
    GamepadMapping_FreeDatabase();
    // A bare file name is looked up in the save area. The result is the number of mappings added:
    // the comment line does not count, and a missing file gives 0.
    EXPECT_EQ(GamepadMapping_LoadFile("gamecontrollerdb.txt"), 1);
    EXPECT_EQ(GamepadMapping_LoadFile("missing.txt"), 0);
    g_GameHeader.projectName = project;
    SaveArea_Reset();
}

TEST(GamepadMappingValues, OutputEntries)
{
    const float axes[] = {-1.0f, 0.5f, -0.5f};
    const float buttons[] = {0.0f, 1.0f, 0.0f, 0.75f};
    const int32_t hats[] = {3};
    struct Case
    {
        const char* mapping;
        int32_t entry;
        float value;
    };
    // A trigger rescales the axis from -1..1 to 0..1, so raw 0.5 becomes (0.5 + 1) / 2 = 0.75,
    // while a stick passes the raw value through. Hat value 3 has bits 1 and 2 set: mask 1 reads 1
    // and mask 4 reads 0. The last row asks for an entry its mapping leaves out and gets 0.
    const Case cases[] = {
        {"g,n,leftx:a0", GAMEPAD_FIELD_LEFTX, -1.0f},
        {"g,n,lefttrigger:a0", GAMEPAD_FIELD_LEFTTRIGGER, 0.0f},
        {"g,n,lefttrigger:a1", GAMEPAD_FIELD_LEFTTRIGGER, 0.75f},
        // A button candidate always applies, so the negative half is never read.
        {"g,n,+leftx:b3,-leftx:b1", GAMEPAD_FIELD_LEFTX, 0.75f},
        // Split axis halves: each half applies on its own side of 0.
        {"g,n,+lefty:+a1,-lefty:-a1", GAMEPAD_FIELD_LEFTY, 0.5f},
        {"g,n,+lefty:+a2,-lefty:-a2", GAMEPAD_FIELD_LEFTY, -0.5f},
        {"g,n,dpup:h0.1", GAMEPAD_FIELD_DPUP, 1.0f},
        {"g,n,dpdown:h0.4", GAMEPAD_FIELD_DPDOWN, 0.0f},
        {"g,n,dpup:h1.1", GAMEPAD_FIELD_DPUP, 0.0f},
        // Raw numbers beyond the device read 0.
        {"g,n,a:b9", GAMEPAD_FIELD_A, 0.0f},
        {"g,n,rightx:a7", GAMEPAD_FIELD_RIGHTX, 0.0f},
        {"g,n,b:b1", GAMEPAD_FIELD_A, 0.0f},
    };
    for (const Case& c : cases) {
        const MappingPtr m = Parse(c.mapping);
        EXPECT_FLOAT_EQ(getMappedPadValueForMappingInput(*m, c.entry, axes, 3, buttons, 4, hats, 1), c.value)
            << c.mapping;
    }
}

TEST(GamepadMappingValues, AMappedPollGivesTheStandardLayoutThenTheUnnamedRawInputs)
{
    // Names raw buttons 1, 0 and 4, raw axis 2 and hat 0. Button 9 and axis 7 are beyond the
    // device, so they use up no raw input.
    const MappingPtr m = Parse("g,n,a:b1,b:b0,leftx:a2,back:b4,dpup:h0.1,x:b9,righty:a7");
    const float axes[] = {0.1f, 0.2f, 0.3f};
    const float buttons[] = {1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 0.75f};
    const int32_t hats[] = {1};
    CGamepad pad(128, 40);
    // Starts larger than the result in every list, so the checks also prove that applying a
    // mapping shrinks the pad and drops its hats.
    pad.ResizeWithHats(128, 40, 2);
    DInput_ApplyMapping(pad, *m, axes, 3, buttons, 6, hats, 1);
    // 17 standard buttons, then raw buttons 2, 3 and 5, which the mapping does not name, in raw
    // order. Likewise 4 standard axes, then raw axes 0 and 1.
    ASSERT_EQ(pad.m_buttons.size(), 17u + 3u);
    ASSERT_EQ(pad.m_axes.size(), 4u + 2u);
    EXPECT_TRUE(pad.m_hats.empty());
    EXPECT_FLOAT_EQ(pad.m_buttons[0], 0.0f);  // a: raw 1
    EXPECT_FLOAT_EQ(pad.m_buttons[1], 1.0f);  // b: raw 0
    EXPECT_FLOAT_EQ(pad.m_buttons[12], 1.0f); // dpup: hat 0 up
    EXPECT_FLOAT_EQ(pad.m_buttons[16], 1.0f); // back: raw 4
    EXPECT_FLOAT_EQ(pad.m_buttons[17], 0.25f);
    EXPECT_FLOAT_EQ(pad.m_buttons[18], 0.5f);
    EXPECT_FLOAT_EQ(pad.m_buttons[19], 0.75f);
    EXPECT_FLOAT_EQ(pad.m_axes[0], 0.3f);
    EXPECT_FLOAT_EQ(pad.m_axes[4], 0.1f);
    EXPECT_FLOAT_EQ(pad.m_axes[5], 0.2f);
}
