// The title screen of the demo game: the rising logo, the prompt, the menus
// to each mode and the keyboard binding page, walked with keys pressed as a
// player presses them.
#include "game/Module/GameAssets.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"
#include "host/window/HostKeys.h"
#include "base/test/TestHooks.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/RValue.h"
#include "base/files/SaveArea.h"
#include "tests/game/ShellRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSelectRoom = 3;

class ShellTitleTest : public ShellRoomTest
{
protected:
    void SetUp() override
    {
        ShellRoomTest::SetUp();
        ASSERT_TRUE(m_game.GotoRoom("r_title"));
        const std::vector<int32_t> ids = TestGame::Find("o_title");
        ASSERT_EQ(ids.size(), 1u);
        m_title = ids.front();
    }
    double Title(const char* name, int index = -1) const { return TestGame::Real(m_title, name, index).value_or(-12345); }
    static double InputVar(const char* name, int index)
    {
        return TestGame::Real(TestGame::Find("o_input").front(), name, index).value_or(-12345);
    }
    void Taps(int32_t key, int times)
    {
        for (int i = 0; i < times; ++i)
            Tap({key});
    }
    // Frames until the title reaches the state (at most limit); the count.
    int32_t StepsUntilState(double state, int32_t limit)
    {
        for (int32_t n = 1; n <= limit; ++n) {
            if (!m_game.Step())
                return -1;
            if (Title("step") == state)
                return n;
        }
        return -1;
    }
    // From the room's start to the main menu: the logo rises, the prompt
    // waits for start (with up held too when cheat), 40 steps pass.
    void ToMainMenu(bool cheat = false)
    {
        ASSERT_GT(StepsUntilState(1, 100), 0);
        if (cheat) {
            ASSERT_TRUE(m_game.PressKey('W'));
        }
        Tap({HostVk::Return});
        if (cheat) {
            ASSERT_TRUE(m_game.ReleaseKey('W'));
        }
        ASSERT_GT(StepsUntilState(3, 60), 0);
    }
    // A button of player 1's pad goes down for a frame and up again; the
    // pad is plugged in at its first use.
    void PadTap(int32_t button)
    {
        ASSERT_TRUE(m_game.PressButton(0, button));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseButton(0, button));
        ASSERT_TRUE(m_game.Step());
    }
    std::string ConfigText()
    {
        std::ifstream file(GetSavePrePend() + "BrawlmarkPlus.cfg", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    int32_t m_title = -1;
};

// The logo rises 8 pixels a step from 240 to the room's y, sounds on
// arrival and shows the prompt 10 steps later; start confirms with the
// confirm sound and the menu follows 40 steps on.
TEST_F(ShellTitleTest, TheLogoRisesAndThePromptWaitsForStart)
{
    const double ystart = TestGame::Real(m_title, "ystart").value_or(-1);
    EXPECT_EQ(Title("step"), 0);
    EXPECT_EQ(Global("play"), 0);
    const int32_t rise = static_cast<int32_t>((240 - ystart + 7) / 8);
    ASSERT_GE(rise, 2);
    ASSERT_TRUE(m_game.Step(rise - 1));
    EXPECT_EQ(Title("sel"), 0) << "still rising";
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Title("sel"), 1) << "arrived";
    EXPECT_EQ(Title("image_index"), 1);
    EXPECT_EQ(m_game.SoundPlays().back().index, 30);
    EXPECT_EQ(StepsUntilState(1, 20), 10);
    ASSERT_TRUE(m_game.Step(30));
    EXPECT_EQ(Title("step"), 1) << "nothing but start leaves the prompt";
    ASSERT_TRUE(m_game.PressKey(HostVk::Return));
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Title("step"), 2);
    EXPECT_EQ(m_game.SoundPlays().back().index, 5);
    EXPECT_EQ(Global("cheat"), 0);
    EXPECT_EQ(StepsUntilState(3, 60), 40);
}

// Each mode is its row of the mode menu; choosing one writes the mode and
// the lives of each player and goes to the character select 40 steps later.
TEST_F(ShellTitleTest, TheMenusLeadToEachModeWithTheGlobalsOfTheGame)
{
    const struct
    {
        int mainRow, modeRow;
        bool cheat;
        double two, pk, lives;
    } cases[] = {
        {0, 0, false, 0, 0, 5}, {0, 1, false, 0, 0, 5}, {0, 2, false, 0, 0, 5},
        {1, 0, true, 1, 0, 20}, {2, 2, false, 1, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainRow * 10 + c.modeRow);
        for (const char* name : {"two", "pk", "cheat", "mode", "stage"})
            ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, name, 0.0));
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "rest", 0.0, 0));
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "rest", 0.0, 1));
        ASSERT_TRUE(m_game.GotoRoom("r_title"));
        m_title = TestGame::Find("o_title").front();
        ToMainMenu(c.cheat);
        EXPECT_EQ(Global("cheat"), c.cheat ? 1 : 0);
        Taps('S', c.mainRow);
        Tap({HostVk::Return});
        ASSERT_EQ(Title("step"), 4);
        EXPECT_EQ(Global("two"), c.two);
        EXPECT_EQ(Global("pk"), c.pk);
        Taps('S', c.modeRow);
        ASSERT_TRUE(m_game.PressKey(HostVk::Return));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseKey(HostVk::Return));
        EXPECT_EQ(Title("step"), 5);
        EXPECT_EQ(Global("mode"), c.modeRow);
        EXPECT_EQ(Global("rest", 0), c.lives);
        EXPECT_EQ(Global("rest", 1), c.two != 0 ? c.lives : 0);
        // The alarm of 40 steps changes the room at its step's end.
        int32_t steps = 0;
        while (m_game.Room() == ROOM_r_title && steps < 60) {
            ASSERT_TRUE(m_game.Step());
            ++steps;
        }
        EXPECT_EQ(steps, 40);
        EXPECT_EQ(m_game.Room(), kSelectRoom);
    }
}

// Left and right choose the starting stage on the story row only, wrapping;
// any vertical move sets it back to 0; the back row returns to the main menu
// on its first row.
TEST_F(ShellTitleTest, TheStoryRowChoosesTheStageAndBackReturns)
{
    ToMainMenu();
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 4);
    Tap({'A'});
    EXPECT_EQ(Global("stage"), 5) << "0 wraps to 5";
    Tap({'D'});
    EXPECT_EQ(Global("stage"), 0) << "5 wraps to 0";
    Taps('D', 2);
    EXPECT_EQ(Global("stage"), 2);
    Tap({'S'});
    EXPECT_EQ(Global("stage"), 0);
    Tap({'D'});
    EXPECT_EQ(Global("stage"), 0) << "only on the story row";
    Tap({'W'});
    Tap({'W'});
    EXPECT_EQ(Title("sel"), 3) << "up from row 0 wraps to the back row";
    Tap({HostVk::Return});
    EXPECT_EQ(Title("step"), 3);
    EXPECT_EQ(Title("sel"), 0);
}

// On the keyboard page a key already bound to the other player swaps the
// two cells; row 9 swaps the players' whole sets and writes them to the
// configuration file; back returns to the controls menu.
TEST_F(ShellTitleTest, TheKeyboardPageBindsSwapsAndWritesTheConfiguration)
{
    ToMainMenu();
    Taps('S', 3);
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 6);
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 7);
    EXPECT_EQ(Title("tempcode", 0), 87);
    EXPECT_EQ(Title("tempcode", 8), 38);

    // Player 1's up takes the up arrow, which player 2's up held.
    Tap({HostVk::Return});
    ASSERT_EQ(Title("input"), 1);
    Tap({HostVk::F1});
    EXPECT_EQ(Title("input"), 1) << "a key without a name is refused";
    Tap({HostVk::Up});
    EXPECT_EQ(Title("input"), 0);
    EXPECT_EQ(InputVar("key", 0), 38);
    EXPECT_EQ(InputVar("key", 8), 87);
    EXPECT_NE(ConfigText().find("UP=\"38.000000\"\r\n"), std::string::npos) << ConfigText();

    // Row 9 (up, now the up arrow, from row 0 wraps to row 10, one more
    // up): every key of player 1 goes to player 2 and back, saved at once.
    Taps(HostVk::Up, 2);
    ASSERT_EQ(Title("sel"), 9);
    Tap({HostVk::Return});
    const double swapped[] = {87, 40, 37, 39, 97, 98, 99, 101, 38, 83, 65, 68, 74, 75, 76, 73};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(InputVar("key", i), swapped[i]) << i;
        EXPECT_EQ(Title("tempcode", i), swapped[i]) << i;
    }
    const std::string text = ConfigText();
    for (const char* line : {"UP=\"87.000000\"", "DOWN=\"40.000000\"", "PUNCH=\"97.000000\"", "UP2=\"38.000000\"",
                             "DOWN2=\"83.000000\"", "POWER2=\"73.000000\""})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // The new keys drive the menus at once: player 1's down is now the down
    // arrow.
    Tap({HostVk::Down});
    ASSERT_EQ(Title("sel"), 10);
    Tap({HostVk::Return});
    EXPECT_EQ(Title("step"), 6);
    EXPECT_EQ(Title("sel"), 0);
}

// The contact row opens the author's page in the browser, at most once in
// 180 steps; the menu stays where it is.
TEST_F(ShellTitleTest, TheContactRowOpensThePageAtMostOnceIn180Steps)
{
    ScopedTempDir bin;
    const std::filesystem::path opened = bin.Path() / "opened";
    {
        std::ofstream opener(bin.Path() / "xdg-open");
        opener << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(bin.Path() / "xdg-open", std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", (bin.Path().string() + ":" + std::getenv("PATH")).c_str());
    ToMainMenu();
    Tap({'W'});
    ASSERT_EQ(Title("sel"), 4);
    const double before = Global("time");
    Tap({HostVk::Return});
    EXPECT_EQ(Title("step"), 3);
    EXPECT_EQ(Title("sel"), 4);
    // 180 steps on from the press (the counter moves in the same frame).
    const double until = Title("about_tm");
    EXPECT_TRUE(until == before + 180 || until == before + 181) << until - before;
    Tap({HostVk::Return});
    EXPECT_EQ(Title("about_tm"), until) << "inside the window nothing opens";
    ASSERT_TRUE(m_game.Step(static_cast<int32_t>(until - Global("time")) + 1));
    Tap({HostVk::Return});
    EXPECT_GT(Title("about_tm"), until);
    // The opener runs on its own; wait for both of its lines.
    std::string lines;
    for (int i = 0; i < 1000 && std::count(lines.begin(), lines.end(), '\n') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(opened);
        lines.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(lines, "https://brawlmark.example.org\nhttps://brawlmark.example.org\n");
}

// Without a pad for player 1 the gamepad row shows the notice, which start
// closes; the back row of the controls menu returns to its main menu row.
TEST_F(ShellTitleTest, WithoutAGamepadTheNoticeShowsAndStartClosesIt)
{
    ToMainMenu();
    Taps('S', 3);
    Tap({HostVk::Return});
    Tap({'S'});
    Tap({HostVk::Return});
    EXPECT_EQ(Title("step"), 9);
    Tap({'S'});
    EXPECT_EQ(Title("sel"), 1) << "the notice moves no cursor";
    Tap({HostVk::Return});
    EXPECT_EQ(Title("step"), 6);
    Tap({'S'});
    Tap({HostVk::Return});
    EXPECT_EQ(Title("step"), 3);
    EXPECT_EQ(Title("sel"), 3);
}

// Player 1's pad alone drives the gamepad page: start waits for a button,
// a button held by another of his cells swaps with it, one the cell already
// holds is no binding, and player 2's cells are reached with the d-pad.
TEST_F(ShellTitleTest, TheGamepadPageBindsButtonsWithinEachPlayersOwnCells)
{
    constexpr int32_t kA = 32769, kX = 32771, kLB = 32773, kRB = 32774, kStart = 32778, kDown = 32782,
                      kRight = 32784;
    ToMainMenu();
    PadTap(kRB);
    ASSERT_EQ(InputVar("cpad", 0), 0);
    Taps('S', 3);
    Tap({HostVk::Return});
    Tap({'S'});
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 8);
    EXPECT_EQ(Title("tempcode", 0), kX);
    Tap({'S'});
    EXPECT_EQ(Title("sel"), 0) << "the keyboard does nothing here";

    PadTap(kStart);
    ASSERT_EQ(Title("input"), 1);
    PadTap(kA); // player 1's jump button becomes his punch, X his jump
    EXPECT_EQ(Title("input"), 0);
    EXPECT_EQ(InputVar("pad", 0), kA);
    EXPECT_EQ(InputVar("pad", 1), kX);
    EXPECT_NE(ConfigText().find("PUNCH=\"32769.000000\"\r\n"), std::string::npos) << ConfigText();

    PadTap(kDown);
    PadTap(kRight);
    ASSERT_EQ(Title("sel"), 1);
    ASSERT_EQ(Title("sel2"), 1);
    PadTap(kStart);
    PadTap(kA);
    EXPECT_EQ(Title("input"), 1) << "player 2's jump is A already";
    PadTap(kLB);
    EXPECT_EQ(Title("input"), 0);
    EXPECT_EQ(InputVar("pad", 5), kLB);
    EXPECT_EQ(InputVar("pad", 0), kA) << "player 1's cells are not touched";
    EXPECT_EQ(InputVar("pad", 4), kX);
}

// The texts of one frame, in the order drawn.
class ShellTitleDrawTest : public ShellTitleTest
{
protected:
    std::vector<DrawnText> Frame() { return TextsOfFrames(m_game); }
    static const DrawnText* At(const std::vector<DrawnText>& texts, float x, float y) { return TextAt(texts, x, y); }
};

// While the logo rises nothing else is drawn; then the version and the
// credits come, and in the mode menu the stage label beside the story row.
TEST_F(ShellTitleDrawTest, TheStageLabelNamesTheChosenStageBesideTheStoryRow)
{
    EXPECT_TRUE(Frame().empty()) << "only the rising logo";
    ToMainMenu();
    std::vector<DrawnText> texts = Frame();
    ASSERT_NE(At(texts, 248, 68), nullptr);
    EXPECT_EQ(At(texts, 248, 68)->text, "v1.0.6");
    EXPECT_EQ(At(texts, 248, 68)->colour, 255u);
    ASSERT_NE(At(texts, 160, 126), nullptr);
    EXPECT_EQ(At(texts, 160, 126)->colour, 65280u) << "the selected row is green";
    EXPECT_EQ(At(texts, 160, 138)->colour, 16777215u);
    EXPECT_NE(At(texts, 160, 204), nullptr) << "the credits line";
    Tap({HostVk::Return});
    const struct
    {
        double stage;
        const char* label; // null: none
    } cases[] = {{0, nullptr}, {1, "r2"}, {4, "r5"}, {5, "r5-2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        SetGlobal("stage", c.stage);
        texts = Frame();
        const DrawnText* label = At(texts, 224, 128);
        if (c.label == nullptr) {
            EXPECT_EQ(label, nullptr);
        } else {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text, c.label);
        }
    }
}

// The keyboard page shows the working copy: the names of the keys, the
// selected cell's name yellow while it waits for a key.
TEST_F(ShellTitleDrawTest, TheKeyboardPageShowsTheKeysOfBothPlayers)
{
    ToMainMenu();
    Taps('S', 3);
    Tap({HostVk::Return});
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 7);
    Tap({HostVk::Return});
    const std::vector<DrawnText> texts = Frame();
    const struct
    {
        float x, y;
        const char* text;
        uint32_t colour;
    } expected[] = {
        {160, 16, "键盘设置", 4235519u}, {60, 32, "玩家1", 16777215u}, {188, 32, "玩家2", 16777215u},
        {60, 48, "上", 65280u},          {100, 51, "W", 65535u},        {228, 51, "↑", 16777215u},
        {228, 135, "NUMPAD 5", 16777215u}, {160, 164, "键位互换", 16777215u}, {160, 200, "按任意键确定键位", 255u},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        const DrawnText* t = At(texts, e.x, e.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, e.text);
        EXPECT_EQ(t->colour, e.colour);
    }
}

// The screens and menus walked through, every text each draws recorded:
// each character of them has its own glyph in the font it is drawn in (none
// falls back to the missing-glyph box).
TEST_F(ShellTitleTest, EveryTextTheScreensDrawHasItsGlyphInItsFont)
{
    constexpr int32_t kRB = 32774, kStart = 32778;
    DrawnTexts().clear();
    TestHooks_SetTextDrawObserver(NoteDrawnText);
    // The prompt, the main, mode and controls menus, the keyboard page with
    // each hint, the notice and the gamepad page waiting for a button.
    ToMainMenu();
    Tap({HostVk::Return});
    Tap({'D'});
    Tap({'W'});
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 3);
    Taps('S', 3);
    Tap({HostVk::Return});
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 7);
    Tap({HostVk::Return});
    Tap({HostVk::Return});
    Taps('W', 2);
    Tap({'W'});
    ASSERT_EQ(Title("sel"), 8);
    Taps('S', 2);
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 6);
    Tap({'S'});
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 9);
    Tap({HostVk::Return});
    PadTap(kRB);
    Tap({HostVk::Return});
    ASSERT_EQ(Title("step"), 8);
    PadTap(kStart);
    PadTap(kStart);
    // The pause menu of each mode, the other screens.
    for (const char* room : {"r_stage0a", "r_training", "r_survival"}) {
        NewGame(false, 5);
        SetGlobal("mode", std::string(room) == "r_training" ? 1 : std::string(room) == "r_survival" ? 2 : 0);
        ASSERT_TRUE(m_game.GotoRoom(room));
        SetGlobal("play", 1);
        ASSERT_TRUE(m_game.Step());
        Tap({HostVk::Return});
        Tap({HostVk::Return});
    }
    for (const char* room : {"r_select", "r_between", "r_over", "r_end"}) {
        ASSERT_TRUE(m_game.GotoRoom(room));
        ASSERT_TRUE(m_game.Step(2));
    }
    TestHooks_SetTextDrawObserver(nullptr);

    std::map<int32_t, std::set<std::string>> byFont;
    for (const DrawnText& t : DrawnTexts())
        byFont[t.font].insert(t.text);
    std::set<uint32_t> chinese;
    for (const auto& [font, texts] : byFont) {
        CFontVr* data = Font_Data(font);
        ASSERT_NE(data, nullptr) << font;
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            for (const char* at = text.c_str(); *at != '\0';) {
                const uint32_t code = Utf8_DecodeNext(&at);
                if (code >= 0x4E00 && code <= 0x9FFF)
                    chinese.insert(code);
                const FontGlyph* glyph = data->GetGlyph(code);
                ASSERT_NE(glyph, nullptr) << std::hex << code;
                EXPECT_EQ(glyph->character, code) << std::hex << code;
            }
        }
    }
    // The menus' Chinese characters (the credits line's own among them) and
    // the arrows that name the second player's keys.
    EXPECT_GE(chinese.size(), 77u);
    const int32_t en = static_cast<int32_t>(TestGame::Real(TestGame::Find("o_view").front(), "en").value_or(-1));
    const std::set<std::string> latin = byFont[en];
    for (const char* arrow : {"←", "↑", "→", "↓"})
        EXPECT_EQ(latin.count(arrow), 1u) << arrow;
}

} // namespace
