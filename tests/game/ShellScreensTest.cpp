// The screens around play in the demo game: the boot logo, the character
// select, the between-stage map, the game-over and continue screen, the
// ending and the training room. Frames run for real, with keys pressed as
// players press them.
#include "base/test/TestHooks.h"
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "runtime/code/RValue.h"
#include "tests/game/ShellRoom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ShellScreensTest = ShellRoomTest;

TEST_F(ShellScreensTest, TheLogoMakesTheControllersOnceAndShowsTheTitleAfter200Steps)
{
    ASSERT_EQ(m_game.Room(), 0);
    ASSERT_EQ(m_game.Frame(), 1);
    // The first frame ran; the chain of three alarms (60, 60, 80 steps,
    // each set from the one before) ends in frame 200, and the title starts
    // after it. No press skips it.
    Tap({HostVk::Return});
    Tap({HostVk::Escape, 'J'});
    EXPECT_EQ(StepsUntilRoomChanges(250), 199 - 4);
    EXPECT_EQ(m_game.Room(), 2);
    for (int32_t object : {OBJ_o_input, OBJ_o_game, OBJ_o_audio})
        EXPECT_EQ(TestGame::Find(object).size(), 1u) << object;
    EXPECT_EQ(Global("rest", 0), 5);
    ASSERT_TRUE(m_game.GotoRoom("r_select"));
    ASSERT_TRUE(m_game.GotoRoom("r_title"));
    ASSERT_TRUE(m_game.Step());
    for (int32_t object : {OBJ_o_input, OBJ_o_game, OBJ_o_audio})
        EXPECT_EQ(TestGame::Find(object).size(), 1u) << object;
}

TEST_F(ShellScreensTest, OnePlayerMovesThroughTheHeroesWrappingAround)
{
    ASSERT_TRUE(m_game.GotoRoom("r_select"));
    const struct
    {
        double from;
        int32_t key;
        double to;
    } cases[] = {{0, 'W', 2}, {0, 'S', 1}, {2, 'S', 0}, {1, 'W', 0}, {1, 'S', 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.key);
        SetGlobal("role", c.from, 0);
        const size_t sounds = m_game.SoundPlays().size();
        Tap({c.key});
        EXPECT_EQ(Global("role", 0), c.to);
        ASSERT_EQ(m_game.SoundPlays().size(), sounds + 1);
        EXPECT_EQ(m_game.SoundPlays().back().index, 15);
    }
    // Up and down together: no move, no sound.
    const size_t sounds = m_game.SoundPlays().size();
    Tap({'W', 'S'});
    EXPECT_EQ(Global("role", 0), 2);
    EXPECT_EQ(m_game.SoundPlays().size(), sounds);
}

TEST_F(ShellScreensTest, TwoPlayersSkipTheHeroTheOtherHolds)
{
    SetGlobal("two", 1);
    ASSERT_TRUE(m_game.GotoRoom("r_select"));
    ASSERT_EQ(Global("role", 0), 0);
    ASSERT_EQ(Global("role", 1), 1);
    Tap({'S'});
    EXPECT_EQ(Global("role", 0), 2) << "player 1 skips Kesh";
    Tap({HostVk::Up});
    EXPECT_EQ(Global("role", 1), 0) << "player 2 skips Brulo";
    // Both in one step: player 1 moves first, player 2 skips the new hero.
    SetGlobal("role", 0, 0);
    SetGlobal("role", 2, 1);
    Tap({'S', HostVk::Down});
    EXPECT_EQ(Global("role", 0), 1);
    EXPECT_EQ(Global("role", 1), 0);
}

// A move and start in one step confirm the moved-to hero; the mode's room
// follows 40 steps of silence and a 34-step fade, the fade's first step
// being the alarm's own: the room changes 73 steps after the confirming one.
// A mode that names no room leaves the screen faded out.
TEST_F(ShellScreensTest, StartConfirmsAndTheModeChoosesTheRoom)
{
    const struct
    {
        double mode;
        int32_t room; // -1: none
    } cases[] = {{0, 4}, {1, 11}, {2, 24}, {3, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        NewGame(false, 5);
        SetGlobal("mode", c.mode);
        ASSERT_TRUE(m_game.GotoRoom("r_select"));
        ASSERT_TRUE(m_game.PressKey('S'));
        ASSERT_TRUE(m_game.PressKey(HostVk::Return));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseKey('S'));
        ASSERT_TRUE(m_game.ReleaseKey(HostVk::Return));
        EXPECT_EQ(m_game.SoundPlays().back().index, 5);
        CInstance* select = Only("o_select");
        ASSERT_NE(select, nullptr);
        const int32_t id = select->m_id;
        EXPECT_EQ(Var(id, "step"), 1);
        EXPECT_EQ(Var(Only("o_audio")->m_id, "PrimaryTrack", 0), 3) << "the music stops";
        Tap({'S'});
        EXPECT_EQ(Global("role", 0), 1) << "presses after the confirmation change nothing";
        ASSERT_TRUE(m_game.Step(37));
        EXPECT_EQ(Var(id, "step"), 1) << "39 steps on, still waiting";
        EXPECT_EQ(Var(id, "alpha"), 0);
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(Var(id, "step"), 2) << "the alarm fires 40 steps on";
        EXPECT_NEAR(Var(id, "alpha"), 0.03, 1e-9) << "and the fade begins in its step";
        if (c.room >= 0) {
            EXPECT_EQ(StepsUntilRoomChanges(100), 33);
            EXPECT_EQ(m_game.Room(), c.room);
        } else {
            ASSERT_TRUE(m_game.Step(40));
            EXPECT_EQ(m_game.Room(), ROOM_r_select);
            EXPECT_GE(Var(id, "alpha"), 1);
        }
    }
}

std::vector<TestSpriteDraw> s_draws;
void NoteDraw(const TestSpriteDraw& draw)
{
    s_draws.push_back(draw);
}

// The map shows the coming stage's picture (the last one from stage 4 on)
// and its marker at the stage's place from the instance, blinking between
// its two frames every 4 steps.
TEST_F(ShellScreensTest, TheBetweenStageMapMarksTheComingStage)
{
    const struct
    {
        double stage, frame, dx, dy;
    } cases[] = {{0, 0, 43, 44}, {3, 3, 139, 44}, {5, 4, 147, 76}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        SetGlobal("stage", c.stage);
        ASSERT_TRUE(m_game.GotoRoom("r_between"));
        CInstance* map = Only("o_cutscene");
        ASSERT_NE(map, nullptr);
        for (int32_t step = 0; step < 8; ++step) {
            s_draws.clear();
            TestHooks_SetSpriteDrawObserver(NoteDraw);
            ASSERT_TRUE(m_game.Step());
            TestHooks_SetSpriteDrawObserver(nullptr);
            const double blink = static_cast<int64_t>(Global("time")) % 8 < 4 ? 0 : 1;
            std::map<int32_t, TestSpriteDraw> drawn;
            for (const TestSpriteDraw& d : s_draws)
                drawn[d.sprite] = d;
            ASSERT_EQ(drawn.count(131), 1u);
            EXPECT_EQ(drawn[131].x, 98);
            EXPECT_EQ(drawn[131].y, 48);
            ASSERT_EQ(drawn.count(28), 1u);
            EXPECT_EQ(drawn[28].subimg, c.frame);
            EXPECT_EQ(drawn[28].x, 216);
            EXPECT_EQ(drawn[28].y, 48);
            ASSERT_EQ(drawn.count(100), 1u);
            EXPECT_EQ(drawn[100].subimg, blink);
            EXPECT_EQ(drawn[100].x, Builtin(map, g_var_x) + c.dx);
            EXPECT_EQ(drawn[100].y, Builtin(map, g_var_y) + c.dy);
        }
    }
}

TEST_F(ShellScreensTest, TheBetweenStageScreenEntersTheRoomOfTheStage)
{
    const struct
    {
        double stage;
        int32_t room;
    } cases[] = {{0, 5}, {3, 8}, {5, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        SetGlobal("stage", c.stage);
        SetGlobal("play", 1);
        ASSERT_TRUE(m_game.GotoRoom("r_between"));
        EXPECT_EQ(Global("play"), 0);
        // 100 steps of the map, then the fade reaches 1 in its 34th step.
        EXPECT_EQ(StepsUntilRoomChanges(200), 100 + 33);
        EXPECT_EQ(m_game.Room(), c.room);
    }
}

TEST_F(ShellScreensTest, ContinueGivesFreshLivesAndNoStartsANewGame)
{
    const struct
    {
        double two, cheat;
        int32_t key; // 0: YES as it stands
        double lives;
        int32_t room;
    } cases[] = {{0, 0, 0, 5, 3}, {0, 1, 0, 20, 3}, {1, 0, 0, 5, 3}, {0, 0, 'S', 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cheat * 10 + c.two + c.key);
        NewGame(c.two != 0, 0);
        SetGlobal("cheat", c.cheat);
        SetGlobal("stage", 3);
        SetGlobal("mode", 1);
        SetGlobal("hp", 0, 0);
        SetGlobal("sp", 40, 0);
        SetGlobal("sp", 33, 1);
        ASSERT_TRUE(m_game.GotoRoom("r_over"));
        ASSERT_TRUE(m_game.Step());
        if (c.key != 0)
            Tap({c.key});
        Tap({HostVk::Return});
        EXPECT_EQ(StepsUntilRoomChanges(100) + 1, 50);
        EXPECT_EQ(m_game.Room(), c.room);
        if (c.room == 3) {
            EXPECT_EQ(Global("rest", 0), c.lives);
            EXPECT_EQ(Global("hp", 0), 125);
            EXPECT_EQ(Global("mp", 0), 60);
            EXPECT_EQ(Global("sp", 0), 0);
            EXPECT_EQ(Global("rest", 1), c.two != 0 ? c.lives : 0);
            EXPECT_EQ(Global("sp", 1), c.two != 0 ? 0 : 33);
            EXPECT_EQ(Global("stage"), 3);
            EXPECT_EQ(Global("mode"), 1);
        } else {
            EXPECT_EQ(Global("rest", 0), 5);
            EXPECT_EQ(Global("rest", 1), 0);
            EXPECT_EQ(Global("stage"), 0);
            EXPECT_EQ(Global("mode"), 0);
            EXPECT_EQ(Global("cheat"), 0);
        }
    }
    // Up and down in one step switch the choice once.
    ASSERT_TRUE(m_game.GotoRoom("r_over"));
    CInstance* over = Only("o_over");
    ASSERT_NE(over, nullptr);
    Tap({'W', 'S'});
    EXPECT_EQ(Var(over->m_id, "sel"), 1);
    Tap({'W'});
    EXPECT_EQ(Var(over->m_id, "sel"), 0);
}

// The second press leaves within 29 steps of the first; at 30 it only arms
// the window again.
TEST_F(ShellScreensTest, TheEndingLeavesOnASecondStartWithinTheWindow)
{
    for (int32_t gap : {30, 29}) {
        SCOPED_TRACE(gap);
        SetGlobal("stage", 4);
        ASSERT_TRUE(m_game.GotoRoom("r_end"));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.PressKey(HostVk::Return));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseKey(HostVk::Return));
        ASSERT_TRUE(m_game.Step(gap - 1));
        ASSERT_TRUE(m_game.PressKey(HostVk::Return));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseKey(HostVk::Return));
        ASSERT_TRUE(m_game.Step());
        if (gap == 30) {
            EXPECT_EQ(m_game.Room(), ROOM_r_end);
        } else {
            EXPECT_EQ(m_game.Room(), 2);
            EXPECT_EQ(Global("stage"), 0);
        }
    }
}

} // namespace
