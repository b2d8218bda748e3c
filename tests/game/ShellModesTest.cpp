// The training room, the survival challenge and the ending of the demo game,
// run for real frames with keys pressed as players press them.
#include "base/test/TestHooks.h"
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "runtime/code/RValue.h"
#include "tests/game/ShellRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class ShellModesTest : public ShellRoomTest
{
protected:
    void Press(int32_t key)
    {
        ASSERT_TRUE(m_game.PressKey(key));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseKey(key));
    }
    // The spawner draws from the first three kinds of the pool only, all of
    // them fighters of the families whose moves are written.
    static void KeepToFightersOfFamiliesZeroToThree(int32_t director)
    {
        ASSERT_TRUE(TestGame::Set(director, "len", 2.0));
        const double kinds[] = {OBJ_o_enemy00a, OBJ_o_enemy01a, OBJ_o_enemy02a};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(TestGame::Set(director, "eobj", kinds[i], i));
    }
};

// The heroes chosen enter at their places; the gauge of each player in the
// game is back at 60 after every step, one above 60 is left alone.
TEST_F(ShellModesTest, TrainingSpawnsTheChosenHeroesAndKeepsTheirGaugesFull)
{
    const struct
    {
        bool two;
        double role0, role1;
    } cases[] = {{false, 2, 1}, {true, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.two);
        NewGame(c.two, 5);
        SetGlobal("mode", 1);
        SetGlobal("role", c.role0, 0);
        SetGlobal("role", c.role1, 1);
        ASSERT_TRUE(m_game.GotoRoom("r_training"));
        const std::vector<int32_t> heroes = TestGame::Find("o_player");
        ASSERT_EQ(heroes.size(), c.two ? 2u : 1u);
        const char* objects[] = {"o_tarren", "o_kesh", "o_brulo"};
        for (int32_t id : heroes) {
            const int n = static_cast<int>(Var(id, "n"));
            SCOPED_TRACE(n);
            EXPECT_EQ(TestGame::ObjectOf(id), TestGame::Object(objects[static_cast<int>(n == 0 ? c.role0 : c.role1)]));
            EXPECT_EQ(Var(id, "x"), 80 - 24 * n);
        }
        EXPECT_EQ(Var(Only("o_training")->m_id, "min_y"), 160);
        const std::vector<int32_t> bags = TestGame::Find("o_bagwork0");
        ASSERT_EQ(bags.size(), 1u) << "the room's one sandbag";
        // On the floor band's last line, free to be knocked along it.
        const double x = Var(bags[0], "x"), by = Var(bags[0], "by");
        EXPECT_EQ(by, 200);
        EXPECT_EQ(RunNumber(tsl_Script_coll_rect, m_spawner, {x - 8, by - 2, x + 8, by + 1, OBJ_o_block, 1}), -4);
        EXPECT_EQ(TestGame::Find("o_enemy").size(), 1u) << "and no other enemy";
        for (int step = 0; step < 3; ++step) {
            SetGlobal("sp", 12, 0);
            SetGlobal("sp", 20, 1);
            ASSERT_TRUE(m_game.Step());
            EXPECT_EQ(Global("sp", 0), 60);
            EXPECT_EQ(Global("sp", 1), c.two ? 60 : 20) << "a player out of the game keeps his";
        }
        SetGlobal("sp", 75, 0);
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(Global("sp", 0), 75);
    }
}

// The one-screen arenas have walls along the director's depths: a hero held
// up or down stops at the band's edge instead of walking off the screen,
// where the fight would follow him.
TEST_F(ShellModesTest, TheArenasKeepTheHeroOnTheirFloorBand)
{
    const struct
    {
        const char* room;
        double mode, first, last;
    } cases[] = {{"r_training", 1, 160, 200}, {"r_survival", 2, 140, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        NewGame(false, 5);
        SetGlobal("mode", c.mode);
        SetGlobal("role", 0, 0);
        ASSERT_TRUE(m_game.GotoRoom(c.room));
        EXPECT_EQ(TestGame::Find(OBJ_o_block).size(), 2u);
        const int32_t hero = Only("o_player")->m_id;
        for (const int32_t key : {'W', 'S'}) {
            ASSERT_TRUE(m_game.PressKey(key));
            ASSERT_TRUE(m_game.Step(40));
            ASSERT_TRUE(m_game.ReleaseKey(key));
            ASSERT_TRUE(m_game.Step());
            EXPECT_EQ(Var(hero, "by"), key == 'W' ? c.first : c.last) << static_cast<char>(key);
        }
    }
}

// Floor 1: the first enemy comes 40 steps after the start from the left,
// the next 75 steps later from the right, never more than three at once;
// four kills clear the floor and the next spawn follows 30 steps on.
TEST_F(ShellModesTest, SurvivalFloorOneSendsFourEnemiesAtMostThreeAtOnce)
{
    NewGame(false, 5);
    SetGlobal("mode", 2);
    ASSERT_TRUE(m_game.GotoRoom("r_survival"));
    CInstance* director = Only("o_survival");
    ASSERT_NE(director, nullptr);
    const int32_t id = director->m_id;
    EXPECT_EQ(TestGame::Text(id, "ceng").value_or(""), "1F");
    EXPECT_EQ(Var(id, "last"), 4);
    EXPECT_EQ(Var(id, "mnum"), 3);
    EXPECT_EQ(Global("rest", 0), 1);
    KeepToFightersOfFamiliesZeroToThree(id);

    ASSERT_TRUE(m_game.Step(39));
    EXPECT_TRUE(TestGame::Find("o_enemy").empty());
    ASSERT_TRUE(m_game.Step());
    std::vector<int32_t> enemies = TestGame::Find("o_enemy");
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_LT(Var(enemies[0], "x"), 0) << "the left edge";
    ASSERT_TRUE(m_game.Step(75));
    enemies = TestGame::Find("o_enemy");
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_GT(std::max(Var(enemies[0], "x"), Var(enemies[1], "x")), 320) << "the right edge";
    ASSERT_TRUE(m_game.Step(75 * 3));
    EXPECT_EQ(TestGame::Find("o_enemy").size(), 3u) << "three fight, the fourth waits";
    EXPECT_EQ(Var(id, "count"), 1);

    // The kills, as dying enemies report them.
    for (int kill = 1; kill <= 4; ++kill)
        tsl_Object_o_survival_Other_10(director, director);
    EXPECT_EQ(Var(id, "step"), 2);
    EXPECT_EQ(TestGame::Text(id, "ceng").value_or(""), "2F");
    EXPECT_EQ(Var(id, "alarm", 0), 30);
    EXPECT_EQ(m_game.SoundPlays().back().index, 5);
}

// A shuffle bag: 35 draws give every kind of the pool once, and the 36th
// starts a new pass.
TEST_F(ShellModesTest, SurvivalDrawsEveryPoolEnemyOnceInEachPass)
{
    NewGame(false, 5);
    ASSERT_TRUE(m_game.GotoRoom("r_survival"));
    CInstance* director = Only("o_survival");
    ASSERT_NE(director, nullptr);
    const std::multiset<double> pool = {10, 109, 70, 42, 33, 89, 105, 8, 30, 1, 0, 81, 65, 114, 123, 56, 15, 21,
                                        113, 80, 31, 35, 106, 11, 25, 50, 72, 53, 71, 16, OBJ_o_enemy04c,
                                        OBJ_o_enemy07d, OBJ_o_enemy07e, OBJ_o_enemy08b, OBJ_o_enemy09b};
    // Every kind is an enemy (the game's indices of the last five would
    // name screens and directors here).
    for (double kind : pool)
        EXPECT_TRUE(std::string(g_GameObjects[static_cast<int>(kind)].name).rfind("o_enemy", 0) == 0) << kind;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::multiset<double> drawn;
        for (int i = 0; i < 35; ++i)
            drawn.insert(Method(director, g_var_random_enemy).Real());
        EXPECT_EQ(drawn, pool);
        EXPECT_EQ(Var(director->m_id, "len"), 34);
    }
}

// 3725 steps read 1:02.05: minutes, seconds and the steps within the second.
TEST_F(ShellModesTest, SurvivalDrawsItsTimeAsMinutesSecondsAndSteps)
{
    NewGame(false, 5);
    ASSERT_TRUE(m_game.GotoRoom("r_survival"));
    CInstance* director = Only("o_survival");
    ASSERT_NE(director, nullptr);
    const struct
    {
        double surtime;
        std::vector<std::string> pieces;
    } cases[] = {{3725, {"1", ":", "02", ".", "05"}}, {59, {"0", ":", "00", ".", "59"}}, {36000, {"10", ":", "00", ".", "00"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surtime);
        SetGlobal("surtime", c.surtime - 1); // the step counts one more
        std::vector<std::string> texts;
        for (const DrawnText& t : TextsOfFrames(m_game))
            if (t.y == 188)
                texts.push_back(t.text);
        ASSERT_GE(texts.size(), 7u);
        EXPECT_EQ(texts[0], "SURVIVAL");
        EXPECT_EQ(texts[1], "1F");
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.begin() + 7), c.pieces);
    }
}

// The boss of a fifth floor falling clears the enemies left without counting
// them, brings back a partner who was out at half health, and starts the
// next floor; the boss of floor 50 ends the challenge.
TEST_F(ShellModesTest, SurvivalBossFloorsEndWhenTheBossFalls)
{
    constexpr int32_t kBoss = 121;
    NewGame(true, 5);
    ASSERT_TRUE(m_game.GotoRoom("r_survival"));
    CInstance* director = Only("o_survival");
    ASSERT_NE(director, nullptr);
    const int32_t id = director->m_id;
    for (const int floor : {5, 50}) {
        SCOPED_TRACE(floor);
        ASSERT_TRUE(TestGame::Set(id, "step", static_cast<double>(floor)));
        ASSERT_TRUE(TestGame::Set(id, "alarm", 1.0, 0));
        Method(director, g_var_set_param);
        EXPECT_GT(Var(id, "bobj"), 0);
        // The boss of floors 5 and 30 stands in for floor 50's.
        ASSERT_TRUE(TestGame::Set(id, "bobj", static_cast<double>(kBoss)));
        const double last = Var(id, "last");
        SetGlobal("rest", 0, 1); // player 2 is out
        const std::vector<int32_t> before = TestGame::Find(kBoss);
        ASSERT_TRUE(m_game.Step());
        std::vector<int32_t> bosses = TestGame::Find(kBoss);
        std::erase_if(bosses, [&](int32_t b) { return std::find(before.begin(), before.end(), b) != before.end(); });
        ASSERT_EQ(bosses.size(), 1u) << "the boss comes first";
        const int32_t boss = bosses.front();
        EXPECT_EQ(Var(boss, "item"), 44);
        EXPECT_EQ(Var(id, "alarm", 0), 170);
        tsl_Object_o_survival_Other_10(director, director);
        EXPECT_EQ(Var(id, "step"), floor) << "kills do not end a boss floor";
        EXPECT_EQ(Var(id, "last"), last - 1);

        const size_t heroes = TestGame::Find("o_player").size();
        ASSERT_TRUE(TestGame::Set(boss, "hp", 0.0));
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(Var(id, "boss"), -4);
        EXPECT_EQ(Global("rest", 1), 1) << "player 2 is back";
        EXPECT_EQ(Global("hp", 1), 62.5);
        EXPECT_EQ(TestGame::Find("o_player").size(), heroes + 1);
        if (floor == 5) {
            EXPECT_EQ(Var(id, "step"), 6);
            EXPECT_EQ(Var(id, "last"), 5);
            EXPECT_EQ(Var(id, "alarm", 0), 100);
        } else {
            EXPECT_EQ(Var(id, "over"), 1);
            EXPECT_EQ(Var(id, "lock"), 1);
            EXPECT_EQ(Var(id, "alarm", 0), -1);
            EXPECT_EQ(m_game.SoundPlays().back().index, 33);
            const double frozen = Global("surtime");
            ASSERT_TRUE(m_game.Step(5));
            EXPECT_EQ(Global("surtime"), frozen);
        }
    }
}

// The ending plays its music; leaving it starts the title afresh from its
// rising logo with the globals of a new game. A single press never leaves.
TEST_F(ShellModesTest, TheEndingLeavesForAFreshTitleOnlyOnASecondPress)
{
    NewGame(true, 5);
    SetGlobal("stage", 4);
    SetGlobal("play", 1);
    ASSERT_TRUE(m_game.GotoRoom("r_end"));
    EXPECT_EQ(Global("play"), 0);
    ASSERT_TRUE(m_game.Step());
    const double time = Global("time");
    Press(HostVk::Return);
    ASSERT_TRUE(m_game.Step(100));
    EXPECT_EQ(m_game.Room(), ROOM_r_end);
    const double over = Var(Only("o_end")->m_id, "over");
    EXPECT_TRUE(over == time + 30 || over == time + 31) << over << " " << time;
    Press(HostVk::Return);
    ASSERT_TRUE(m_game.Step(2));
    EXPECT_EQ(m_game.Room(), ROOM_r_end) << "the window ran out: the press armed it again";
    Press(HostVk::Return);
    ASSERT_TRUE(m_game.Step());
    ASSERT_EQ(m_game.Room(), ROOM_r_title);
    EXPECT_EQ(Global("two"), 0);
    EXPECT_EQ(Global("stage"), 0);
    EXPECT_LT(Global("time"), 5);
    CInstance* title = Only("o_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Var(title->m_id, "step"), 0);
    EXPECT_EQ(Var(title->m_id, "sel"), 0) << "the logo is still rising";
}

} // namespace
