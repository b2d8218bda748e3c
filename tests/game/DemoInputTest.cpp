// The input object of the demo game, running in its first room: bindings
// and their configuration file in a save area of the test's own, the names
// of keys and buttons, and the per-player action flags that keys, pad
// buttons and the stick give frame by frame.
#include "base/files/SaveArea.h"
#include "base/window/ProcessMessages.h"
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "runner/run/TestInput.h"
#include "runner/run/TestScript.h"
#include "runtime/code/RValue.h"
#include "tests/game/DemoRoom.h"
#include "tests/support/VirtualPad.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tables further down hold these codes in decimal: 0x8003 is 32771, 0x8001 is 32769 and 0x800A
// is 32778.
constexpr int32_t kPadX = 0x8003;
constexpr int32_t kPadA = 0x8001;
constexpr int32_t kPadStart = 0x800A;
constexpr int32_t kPadUp = 0x800D;
// Has to be the name the input object itself uses, because the tests both read what it saves and
// write a file for it to load.
constexpr const char* kConfigFile = "BrawlmarkPlus.cfg";

// Tests feed keys, buttons and stick positions to m_game, run Step so that the input object takes
// them in, and then ask that object's own methods for the resulting flags. A flag read before the
// next Step still describes the previous one. Bindings are read straight from the object's arrays,
// and the configuration file is checked as text.
class DemoInputTest : public DemoRoomTest
{
protected:
    CInstance* Input()
    {
        // Looked up anew on each call, so no pointer is kept across steps. The count check is not
        // fatal: with no instance the result is null, with several it is the first.
        const std::vector<int32_t> ids = TestGame::Find("o_input");
        EXPECT_EQ(ids.size(), 1u);
        return ids.empty() ? nullptr : Instance_FindById(ids.front());
    }

    // Calls a method of the input object as other objects call it.
    GameValue Method(const VariableSlotRecord& name, std::vector<RValue> args = {})
    {
        // The qualified name is needed because this overload hides the base class's Method, which
        // takes the instance as its first argument.
        return DemoRoomTest::Method(Input(), name, std::move(args));
    }
    bool Flag(const VariableSlotRecord& query, int player)
    {
        // Players count from 0 here, so player 1 of the game's texts is 0.
        return static_cast<bool>(Method(query, {GameCall_Real(player)}));
    }
    std::string Name(const VariableSlotRecord& function, double code)
    {
        const GameValue name = Method(function, {GameCall_Real(code)});
        // The text is copied into the returned string while name still holds the value it was read
        // from. A result that isn't a string gives a marker that no expected name equals.
        const char* text = RValue_GetStringText(name.Raw());
        return text != nullptr ? text : "(no text)";
    }
    // A read that finds nothing gives -1, which is also what cpad holds for a player without a
    // controller.
    double Binding(const char* array, int index) { return TestGame::Real(Input()->m_id, array, index).value_or(-1); }

    // The prefix is joined without a separator, so it must end in one.
    std::string ConfigPath() { return GetSavePrePend() + kConfigFile; }
    std::string ConfigText()
    {
        // Binary mode keeps the "\r\n" line ends that the tests compare. A file that doesn't exist
        // gives an empty text.
        std::ifstream file(ConfigPath(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Saves land in a folder of this test's own.
    ScopedTempDir m_data;
    // Declared after m_data because it needs that folder's path; destruction runs in reverse, so
    // the variable goes before the folder. Both are set up before SetUp runs, since the fixture is
    // constructed first.
    ScopedEnv m_xdg{"XDG_DATA_HOME", m_data.Path().c_str()};
};

TEST_F(DemoInputTest, WithoutAConfigurationFileEachPlayerPlaysOnTheDefaultKeys)
{
    // The numpad digits run upwards from 96, so numpad 5 is 96 + 5 = 101.
    const int32_t numpad1 = 97, numpad2 = 98, numpad3 = 99, numpad5 = 101;
    const struct
    {
        int32_t key;
        int player;
        const VariableSlotRecord& query;
    } cases[] = {
        {'W', 0, g_var_up},           {'S', 0, g_var_down},          {'A', 0, g_var_left},
        {'D', 0, g_var_right},        {'J', 0, g_var_punch},         {'K', 0, g_var_jump},
        {'L', 0, g_var_skill},        {'I', 0, g_var_pow},           {HostVk::Up, 1, g_var_up},
        {HostVk::Down, 1, g_var_down}, {HostVk::Left, 1, g_var_left}, {HostVk::Right, 1, g_var_right},
        {numpad1, 1, g_var_punch},    {numpad2, 1, g_var_jump},      {numpad3, 1, g_var_skill},
        {numpad5, 1, g_var_pow},
    };
    // Each key is released and stepped once more before the next row, so no row sees a key left
    // over from the one before. The flag is read in the very step of the press, which jump needs,
    // as its flag lasts only that long.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(m_game.PressKey(c.key));
        ASSERT_TRUE(m_game.Step());
        EXPECT_TRUE(Flag(c.query, c.player));
        // 1 - player is the other player: 0 gives 1 and 1 gives 0.
        EXPECT_FALSE(Flag(c.query, 1 - c.player));
        EXPECT_FALSE(Flag(g_var_start, 0));
        ASSERT_TRUE(m_game.ReleaseKey(c.key));
        ASSERT_TRUE(m_game.Step());
        EXPECT_FALSE(Flag(c.query, c.player));
    }
    // Pads default to X punch, A jump, B skill, Y power for both players.
    const double pads[] = {32771, 32769, 32770, 32772, 32771, 32769, 32770, 32772};
    // Entries 0 to 3 are player 1's and 4 to 7 player 2's, each in the order punch, jump, skill,
    // power.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Binding("pad", i), pads[i]) << i;
    EXPECT_FALSE(std::filesystem::exists(ConfigPath())) << "reading writes nothing";
}

// One row of the README's "How to play" table: an action with both
// players' keys and the pad button (0 where the pad's stick and d-pad do
// it and no binding exists).
struct HowToPlayRow
{
    std::string action;
    // A name that the lookups below don't know becomes -1, which the test's range checks turn into
    // a failure.
    int32_t key1, key2, button;
};

int32_t KeyCode(const std::string& name)
{
    static const std::pair<const char*, int32_t> kNamed[] = {
        {"Up arrow", 38}, {"Down arrow", 40}, {"Left arrow", 37}, {"Right arrow", 39}};
    for (const auto& [text, code] : kNamed)
        if (name == text)
            return code;
    // "Numpad " is seven characters, so a length of 8 leaves exactly one digit: "Numpad 3" gives
    // 96 + 3 = 99.
    if (name.rfind("Numpad ", 0) == 0 && name.size() == 8)
        return 96 + (name[7] - '0');
    // For a capital letter the character code is the key code: "W" gives 87. A lower case letter
    // would give a different number and fail the comparison.
    return name.size() == 1 ? name[0] : -1;
}

int32_t ButtonCode(const std::string& name)
{
    static const std::pair<const char*, int32_t> kButtons[] = {{"A", 32769}, {"B", 32770}, {"X", 32771}, {"Y", 32772}};
    for (const auto& [text, code] : kButtons)
        if (name == text)
            return code;
    // A cell that mentions the stick is a direction row and gives 0; other unknown text gives -1.
    return name.find("stick") != std::string::npos ? 0 : -1;
}

// The table under "### Keys" (in "## Play") in the README.
std::vector<HowToPlayRow> ReadmeBindings()
{
    std::ifstream in(std::string(BM_SOURCE_DIR) + "/README.md");
    std::string line;
    // Without the heading this runs to the end of the file, no rows are collected and the caller's
    // count check fails.
    while (std::getline(in, line) && line != "### Keys") {
    }
    std::vector<HowToPlayRow> rows;
    // The table's section ends at the next line that starts with "#", whatever its heading level.
    while (std::getline(in, line) && line.rfind("#", 0) != 0) {
        // Drops prose, the dashed separator and the header row, which is known by its "player 1"
        // column.
        if (line.rfind("| ", 0) != 0 || line.find("---") != std::string::npos || line.find("player 1") != std::string::npos)
            continue;
        std::vector<std::string> cells;
        // Dropping the leading bar avoids an empty first cell. The closing bar adds none, because
        // getline finds nothing after it.
        std::stringstream cellsIn(line.substr(1));
        // Takes one character off both ends, so " Up arrow " becomes "Up arrow". The cells must be
        // padded with exactly one space, or the names won't match the lookups.
        for (std::string cell; std::getline(cellsIn, cell, '|');)
            cells.push_back(cell.substr(1, cell.size() - 2));
        // A row with another number of cells is left out and shows up as a wrong row count in the
        // test.
        if (cells.size() == 4)
            rows.push_back({cells[0], KeyCode(cells[1]), KeyCode(cells[2]), ButtonCode(cells[3])});
    }
    return rows;
}

// NAME="VALUE" entries of one section of an ini text.
std::map<std::string, int32_t> IniSection(const std::string& text, const std::string& section)
{
    std::map<std::string, int32_t> entries;
    std::stringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // getline splits at "\n" only; the "\r" left behind would keep a header from matching
        // "[KEYS]".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Each header switches the state, so entries count only until the next section begins.
            inside = line == "[" + section + "]";
            continue;
        }
        // For UP="87.000000" the match is at 2: the key is "UP", and the number starts at 4. stod
        // stops at the closing quote and gives 87. It throws on a value that isn't a number, so
        // this suits only text with numeric entries.
        const size_t eq = line.find("=\"");
        if (inside && eq != std::string::npos)
            entries[line.substr(0, eq)] = static_cast<int32_t>(std::stod(line.substr(eq + 2)));
    }
    return entries;
}

std::string Upper(std::string text)
{
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char. The result, such as "UP" from "Up", is the entry's name in the configuration
    // file.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The bindings a fresh run plays on, and those that resetting both pages of
// the controls menu writes to the configuration file, are the README's.
TEST_F(DemoInputTest, TheReadmesHowToPlayTableIsTheBindingsAFreshRunWrites)
{
    const std::vector<HowToPlayRow> rows = ReadmeBindings();
    ASSERT_EQ(rows.size(), 8u) << "the README's table of bindings";
    // The key array holds player 1's eight actions and then player 2's, so row i is compared with
    // entries i and 8 + i. The README's rows must therefore keep the array's order.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Binding("key", i), rows[i].key1) << rows[i].action;
        EXPECT_EQ(Binding("key", 8 + i), rows[i].key2) << rows[i].action;
    }
    Method(g_var_reset_key);
    Method(g_var_reset_pad);
    // Read after both resets, since the text is a copy of the file at this moment and each reset
    // writes its own section.
    const std::string text = ConfigText();
    const std::map<std::string, int32_t> keys = IniSection(text, "KEYS"), pads = IniSection(text, "PADS");
    EXPECT_EQ(keys.size(), 16u) << text;
    // Four actions have a pad button, once per player; the four directions have none.
    EXPECT_EQ(pads.size(), 8u) << text;
    for (const HowToPlayRow& row : rows) {
        SCOPED_TRACE(row.action);
        const std::string name = Upper(row.action);
        // Fatal, so an unreadable key name ends the test here instead of adding misleading
        // mismatches below.
        ASSERT_GT(row.key1, 0);
        ASSERT_GT(row.key2, 0);
        EXPECT_EQ(keys.at(name), row.key1);
        EXPECT_EQ(keys.at(name + "2"), row.key2);
        ASSERT_GE(row.button, 0) << "a pad button the README names";
        if (row.button == 0) {
            EXPECT_EQ(pads.count(name), 0u) << "the stick and d-pad have no binding";
        } else {
            EXPECT_EQ(pads.at(name), row.button);
            EXPECT_EQ(pads.at(name + "2"), row.button);
        }
    }
}

TEST_F(DemoInputTest, ResettingTheKeysWritesEverySixteenEntriesAndReadsBackAsDefaults)
{
    // Puts Z on player 1's up, so that the reset has something to undo; 87 is W.
    ASSERT_TRUE(TestGame::Set(Input()->m_id, "key", 90.0, 0));
    Method(g_var_reset_key);
    EXPECT_EQ(Binding("key", 0), 87);
    const std::string text = ConfigText();
    EXPECT_EQ(text.rfind("[KEYS]\r\n", 0), 0u) << text;
    const char* names[] = {"UP",  "DOWN",  "LEFT",  "RIGHT",  "PUNCH",  "JUMP",  "SKILL",  "POWER",
                           "UP2", "DOWN2", "LEFT2", "RIGHT2", "PUNCH2", "JUMP2", "SKILL2", "POWER2"};
    const int keys[] = {87, 83, 65, 68, 74, 75, 76, 73, 38, 40, 37, 39, 97, 98, 99, 101};
    for (int i = 0; i < 16; ++i) {
        // Numbers are stored as quoted text with six decimals, so the first line is
        // UP="87.000000". The quote right after "=" and the name before it keep UP from matching
        // UP2's line.
        const std::string line = std::string(names[i]) + "=\"" + std::to_string(keys[i]) + ".000000\"\r\n";
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    EXPECT_EQ(text.find("PADS"), std::string::npos) << "the pads were never saved";

    // Changed once more so that the 87 read below must come from loading, not from what the reset
    // left in memory.
    ASSERT_TRUE(TestGame::Set(Input()->m_id, "key", 90.0, 0));
    Method(g_var_load_cfg);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Binding("key", i), keys[i]) << i;
}

// A stored binding that names no key or no bindable button takes its
// default; one that does is kept.
TEST_F(DemoInputTest, ADamagedFileGivesTheDefaultsWhereItsEntriesNameNothing)
{
    // Nothing has been saved yet in this test, and ofstream doesn't create missing folders.
    std::filesystem::create_directories(GetSavePrePend());
    {
        // The block closes the stream, so the whole text is on disk before load_cfg reads it.
        std::ofstream file(ConfigPath(), std::ios::binary);
        file << "[KEYS]\r\nUP=\"abc\"\r\nDOWN=\"abc\"\r\nLEFT=\"90\"\r\nJUMP2=\"13\"\r\n"
             << "[PADS]\r\nPUNCH=\"abc\"\r\nJUMP=\"32778\"\r\nSKILL=\"32774\"\r\n";
    }
    Method(g_var_load_cfg);
    EXPECT_EQ(Binding("key", 0), 87);
    // UP and DOWN hold the same bad text but get 87 and 83: the default belongs to the entry, not
    // to the kind of damage.
    EXPECT_EQ(Binding("key", 1), 83);
    EXPECT_EQ(Binding("key", 2), 90) << "Z names a key";
    // JUMP2 is entry 13, player 2's block starting at 8 and jump being the sixth action in it.
    EXPECT_EQ(Binding("key", 13), 98) << "Enter is no binding";
    EXPECT_EQ(Binding("pad", 0), 32771);
    EXPECT_EQ(Binding("pad", 1), 32769) << "START is no binding";
    EXPECT_EQ(Binding("pad", 2), 32774);

    // Saving the pads keeps the keys as they were read.
    Method(g_var_reset_pad);
    const std::string text = ConfigText();
    // The value still has no decimals, so saving the pads left the key's text as it stood instead
    // of writing the number out again.
    EXPECT_NE(text.find("LEFT=\"90\""), std::string::npos) << text;
    EXPECT_NE(text.find("SKILL=\"32770.000000\""), std::string::npos) << text;
}

TEST_F(DemoInputTest, KeysAndButtonsAreNamedByTheirTables)
{
    const struct
    {
        double code;
        const char* name;
    } keys[] = {{65, "A"},          {90, "Z"},           {48, "0"},           {57, "9"},       {96, "NUMPAD 0"},
                {105, "NUMPAD 9"},  {106, "NUMPAD *"},   {111, "NUMPAD /"},   {13, "?"},       {9, "?"},
                {17, "?"},          {112, "?"},          {0, "?"},            {38, "↑"},       {37, "←"},
                {27, "ESCAPE"},     {220, "\\"},         {192, "`"},          {162, "LEFT CTRL"}, {34, "PAGE DOWN"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(Name(g_var_key2str, k.code), k.name);
        // valid_key must agree with the table of names: a key is valid exactly when its name isn't
        // "?".
        EXPECT_EQ(static_cast<bool>(Method(g_var_valid_key, {GameCall_Real(k.code)})), std::string(k.name) != "?");
    }
    // 32778 is START and 32781 the d-pad's up. Neither has a name here, in line with START being
    // refused as a binding above.
    const struct
    {
        double code;
        const char* name;
    } buttons[] = {{32769, "A"},  {32772, "Y"},  {32773, "LB"}, {32776, "RT"}, {32777, "SELECT"},
                   {32779, "LS"}, {32780, "RS"}, {32778, "?"},  {32781, "?"},  {0, "?"}};
    for (const auto& b : buttons)
        EXPECT_EQ(Name(g_var_pad2str, b.code), b.name) << b.code;
}

TEST_F(DemoInputTest, TheStickGivesItsPressOnceUntilItComesBackInsideTheThreshold)
{
    // Negative is up on the vertical axis.
    ASSERT_TRUE(m_game.MoveStick(0, kStickVertical, -1.0));
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(Binding("cpad", 0), 0) << "the first standard pad is player 1's";
        EXPECT_TRUE(Flag(g_var_up, 0));
        // The stick stays pushed for all three steps: up holds throughout, while up1 is set only
        // in the first.
        EXPECT_EQ(Flag(g_var_up1, 0), step == 1);
        EXPECT_FALSE(Flag(g_var_down, 0));
        EXPECT_FALSE(Flag(g_var_up, 1));
    }
    // -0.3 counts as released, which arms the press again for the -0.9 below.
    ASSERT_TRUE(m_game.MoveStick(0, kStickVertical, -0.3));
    ASSERT_TRUE(m_game.Step());
    EXPECT_FALSE(Flag(g_var_up, 0));
    ASSERT_TRUE(m_game.MoveStick(0, kStickVertical, -0.9));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Flag(g_var_up, 0));
    EXPECT_TRUE(Flag(g_var_up1, 0)) << "pushed again";
    // Sideways the other latch does the same.
    ASSERT_TRUE(m_game.MoveStick(0, kStickHorizontal, 0.6));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Flag(g_var_right1, 0));
    // The stick is still at -0.9 vertically, but that press was already given in the step before,
    // and pushing sideways doesn't repeat it.
    EXPECT_FALSE(Flag(g_var_up1, 0));
}

// The same from a test script: the up flags are action slots 0 and 1.
TEST_F(DemoInputTest, AScriptHoldsTheStickUp)
{
    std::string output, error;
    ASSERT_TRUE(TestScript_Run(m_game, R"(stick pad 0 y -1
step
get o_input action[0] action[1]
step
get o_input action[0] action[1]
stick pad 0 y 0
step
stick pad 0 y -0.8
step
get o_input action[0] action[1]
)", output, error)) << error;
    // Each line names the instance and its object by index.
    const std::string id = std::to_string(Input()->m_id) + " " + std::to_string(OBJ_o_input);
    // The leading number rises by one with each step command. It goes from 3 to 5 because two
    // steps run between the last two reads, one with the stick centred and one with it pushed
    // again.
    EXPECT_EQ(output, "2 " + id + " action[0]=1 action[1]=1\n" + //
                          "3 " + id + " action[0]=1 action[1]=0\n" + //
                          "5 " + id + " action[0]=1 action[1]=1\n");
    EXPECT_FALSE(TestScript_Run(m_game, "stick pad 0 z 1\n", output, error));
    EXPECT_NE(error.find("stick takes pad N x|y VALUE"), std::string::npos) << error;
    EXPECT_FALSE(TestScript_Run(m_game, "stick pad 7 x 1\n", output, error));
    EXPECT_NE(error.find("no virtual controller \"7\""), std::string::npos) << error;
}

// Joysticks other than standard controllers take the slots from 4.
TEST_F(DemoInputTest, AJoystickAloneIsPlayerOnesUntilAStandardPadComes)
{
    VirtualPad joystick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    // Lets the arrival of the new joystick be processed before the step in which the input object
    // picks controllers.
    ProcessMessages();
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Binding("cpad", 0), 4);
    EXPECT_EQ(Binding("cpad", 1), -1);
    // Pressing a button on virtual pad 0 brings in a standard controller. It takes player 1's
    // place, and the joystick in slot 4 moves to player 2.
    ASSERT_TRUE(m_game.PressButton(0, kPadA));
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Binding("cpad", 0), 0);
    EXPECT_EQ(Binding("cpad", 1), 4);
    EXPECT_TRUE(Flag(g_var_jump, 0));
    EXPECT_FALSE(Flag(g_var_jump, 1));
}

TEST_F(DemoInputTest, JumpHeldCountsOnlyInTheStepItWentDown)
{
    ASSERT_TRUE(m_game.PressKey('K'));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Flag(g_var_jump, 0));
    ASSERT_TRUE(m_game.Step());
    // K is still down here; jump reports the press and not the hold.
    EXPECT_FALSE(Flag(g_var_jump, 0));
    // Released before the pad's turn, so that only button A can set the flag in the next step.
    ASSERT_TRUE(m_game.ReleaseKey('K'));
    // The pad's jump button, A, the same; punch has its held form too.
    ASSERT_TRUE(m_game.PressButton(0, kPadA));
    ASSERT_TRUE(m_game.PressButton(0, kPadX));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Flag(g_var_jump, 0));
    EXPECT_TRUE(Flag(g_var_punch, 0));
    EXPECT_TRUE(Flag(g_var_punch1, 0));
    ASSERT_TRUE(m_game.Step());
    EXPECT_FALSE(Flag(g_var_jump, 0));
    // Unlike jump, punch stays set while its button is held, and punch1 alone marks the step of
    // the press.
    EXPECT_TRUE(Flag(g_var_punch, 0));
    EXPECT_FALSE(Flag(g_var_punch1, 0));
}

TEST_F(DemoInputTest, PadAndKeysTogetherAndStartFromEitherPadOrEnter)
{
    // The d-pad and the up key both drive up: pressed in each step either
    // of them went down.
    ASSERT_TRUE(m_game.PressButton(0, kPadUp));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Flag(g_var_up1, 0));
    ASSERT_TRUE(m_game.PressKey('W'));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Flag(g_var_up, 0));
    // The d-pad is still held from before, so this second press comes from W alone.
    EXPECT_TRUE(Flag(g_var_up1, 0));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Flag(g_var_up, 0));
    EXPECT_FALSE(Flag(g_var_up1, 0));

    // Player 2's pad is the second standard one.
    ASSERT_TRUE(m_game.PressButton(1, kPadStart));
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Binding("cpad", 1), 1);
    // Called without a player, start answers for the second pad as well.
    EXPECT_TRUE(static_cast<bool>(Method(g_var_start)));
    ASSERT_TRUE(m_game.Step());
    EXPECT_FALSE(static_cast<bool>(Method(g_var_start)));
    ASSERT_TRUE(m_game.PressKey(HostVk::Return));
    ASSERT_TRUE(m_game.Step());
    // The pad's start button hasn't been released, so the flag comes back through Enter's own
    // press.
    EXPECT_TRUE(static_cast<bool>(Method(g_var_start)));
}

} // namespace
