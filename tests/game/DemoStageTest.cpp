// The stage parent of the demo game: its camera follow, lock window and
// quake, the enemy bars and combo it keeps, its spawn helpers and its HUD;
// the GO prompt, the walls and the placed enemies' creation code. Heroes and
// enemies are stand-ins whose fields the tests set.
#include "game/Module/GameAssets.h"
#include "game/Module/GameLayer.h"
#include "base/test/TestHooks.h"
#include "runtime/code/RValue.h"
#include "runtime/registry/Code_Function.h"
#include "tests/game/DemoPicture.h"
#include "tests/game/DemoRoom.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/support/RegisteredBuiltin.h"
#include "tools/demogame/DemoScreenArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSurfaceScale = 3; // the 320 x 240 view in a 960 x 720 surface
constexpr int kSurfaceWidth = 960;
constexpr int kSurfaceHeight = 720;

class DemoStageTest : public DemoRoomTest
{
protected:
    // The camera of view 0.
    double CamX() { return Call(g_var_cam_x, {}); }
    double CamY() { return Call(g_var_cam_y, {}); }
    void CamSet(double x, double y) { Call(g_var_cam_set_pos, {x, y}); }

    static double Var(ZqObjectBase* o, const char* name, int index = -1)
    {
        return TestGame::Real(static_cast<CInstance*>(o)->m_id, name, index).value_or(-12345);
    }
    static void SetVar(ZqObjectBase* o, const char* name, double v, int index = -1)
    {
        ASSERT_TRUE(TestGame::Set(static_cast<CInstance*>(o)->m_id, name, v, index)) << name;
    }
    static void SetGlobal(const char* name, double v, int index = -1)
    {
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, name, v, index)) << name;
    }


    // The director of a stage room: a full stage, its Create having run
    // the parent's, left idle with no heroes of its own.
    CInstance* EnterStage(const char* room)
    {
        EXPECT_TRUE(m_game.GotoRoom(room));
        QuietStage();
        const std::vector<int32_t> ids = TestGame::Find(OBJ_o_stage);
        EXPECT_EQ(ids.size(), 1u);
        return ids.empty() ? nullptr : Instance_FindById(ids.front());
    }

    CInstance* Player(int n, double x)
    {
        CInstance* p = Spawn(OBJ_o_tarren, x, 180);
        SetVar(p, "n", n);
        return p;
    }
    CInstance* Enemy(double hp, double maxhp)
    {
        CInstance* e = Spawn(OBJ_o_enemy00a, 200, 180);
        SetVar(e, "hp", hp);
        SetVar(e, "maxhp", maxhp);
        SetVar(e, "head", 3);
        EXPECT_TRUE(TestGame::Set(e->m_id, "name", std::string("THUG")));
        return e;
    }

    void EndStep(CInstance* stage)
    {
        try {
            tsl_Object_o_stage_Step_2(stage, stage);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }

    GameValue SetEBar(CInstance* stage, int n, CInstance* enemy, bool count)
    {
        return Method(stage, g_var_set_e_bar, {GameCall_Real(n), GameCall_Real(enemy->m_id), GameCall_Real(count)});
    }

    // The drawn frame, 960 x 720 RGBA.
    std::vector<uint8_t> Picture() { return Surface(); }
    // Pixels of one colour in a view rectangle of the picture.
    static int Count(const std::vector<uint8_t>& rgba, int x1, int y1, int x2, int y2, uint8_t r, uint8_t g, uint8_t b)
    {
        return DemoPicture_Count(rgba, x1, y1, x2, y2, r, g, b);
    }
    // Grey pixels in a row of player 1's enemy bar: its fill's length.
    int EnemyFill(const std::vector<uint8_t>& rgba)
    {
        return Count(rgba, 0, 41, 320, 42, 188, 188, 188) / (kSurfaceScale * kSurfaceScale);
    }
};

// One player, the camera at 100 and the follow window 112..208 of it.
TEST_F(DemoStageTest, TheCameraFollowsOnePlayerPastTheWindowAndCatchesUpAtThree)
{
    CInstance* stage = EnterStage("r_stage2a");
    ASSERT_NE(stage, nullptr);
    const struct
    {
        const char* what;
        std::vector<double> xs;   // the player's x at each End Step
        std::vector<double> cams; // the camera's x after it
    } cases[] = {
        {"walking right at 2 from cx + 200", {300, 302, 304, 306, 308, 310, 312, 314}, {100, 100, 100, 100, 100, 102, 104, 106}},
        {"standing 10 right of the window", {318, 318, 318, 318, 318}, {103, 106, 109, 110, 110}},
        {"walking left inside the window", {250, 248, 246, 244}, {100, 100, 100, 100}},
        {"standing 5 left of the window", {207, 207, 207}, {97, 95, 95}},
        {"walking left past the window", {213, 211, 209}, {100, 98, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CamSet(100, 0);
        SetVar(stage, "px", -1, 0);
        CInstance* p = Player(0, c.xs[0]);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            SCOPED_TRACE(i);
            SetBuiltin(p, g_var_x, c.xs[i]);
            EndStep(stage);
            EXPECT_TRUE(GameEqual(CamX(), c.cams[i]));
            EXPECT_TRUE(GameEqual(CamY(), 0));
        }
        CallRegistered("instance_destroy", p, p, {});
    }
}

TEST_F(DemoStageTest, WithTwoPlayersTheOtherStaysSixPixelsInsideTheView)
{
    CInstance* stage = EnterStage("r_stage2a");
    ASSERT_NE(stage, nullptr);
    const struct
    {
        const char* what;
        double start0, start1; // the players' x before the first step
        double d0, d1;         // their moves each step
        std::vector<double> cams;
    } cases[] = {
        // The rear player 4 pixels inside the left edge holds the camera
        // one step; then it moves with the front one.
        {"both right, the front past the window", 104, 310, 2, 2, {100, 102, 104}},
        {"one standing, the other walking left past the window", 400, 212, 0, -2, {98, 96, 94, 92, 90, 88, 86, 86}},
        {"neither moving outside the window", 60, 350, 0, 0, {100, 100}},
        {"apart both ways, the right one past the window", 250, 310, -2, 2, {102, 104, 106}},
        // Both adjustments in one step: the left one past the window pulls
        // the camera back.
        {"apart both ways, both past the window", 150, 310, -2, 2, {100, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CamSet(100, 0);
        CInstance* p0 = Player(0, c.start0);
        CInstance* p1 = Player(1, c.start1);
        SetVar(stage, "px", c.start0, 0);
        SetVar(stage, "px", c.start1, 1);
        for (size_t i = 0; i < c.cams.size(); ++i) {
            SCOPED_TRACE(i);
            SetBuiltin(p0, g_var_x, c.start0 + c.d0 * static_cast<double>(i + 1));
            SetBuiltin(p1, g_var_x, c.start1 + c.d1 * static_cast<double>(i + 1));
            EndStep(stage);
            EXPECT_TRUE(GameEqual(CamX(), c.cams[i]));
            EXPECT_TRUE(GameEqual(Var(stage, "px", 1), c.start1 + c.d1 * static_cast<double>(i + 1)));
        }
        CallRegistered("instance_destroy", p0, p0, {});
        CallRegistered("instance_destroy", p1, p1, {});
    }
}

TEST_F(DemoStageTest, ALockWindowOfOneXHoldsTheCameraWithinTheShake)
{
    CInstance* stage = EnterStage("r_stage2a");
    ASSERT_NE(stage, nullptr);
    SetVar(stage, "min_x", 192);
    SetVar(stage, "max_x", 192);
    CInstance* p = Player(0, 600);
    CamSet(0, 0);
    EndStep(stage);
    EXPECT_TRUE(GameEqual(CamX(), 192));
    Method(stage, g_var_set_quake, {GameCall_Real(0)}); // runs until an alarm ends it
    for (int step = 0; step < 40; ++step) {
        SetBuiltin(p, g_var_x, 600 - 10 * step);
        EndStep(stage);
        EXPECT_GE(CamX(), 191.0);
        EXPECT_LE(CamX(), 193.0);
        EXPECT_NEAR(CamX(), 192 + Var(stage, "qx"), 1e-3);
        EXPECT_NEAR(CamY(), Var(stage, "qy"), 1e-3);
    }
    EXPECT_TRUE(GameEqual(Var(stage, "quake"), 1));
}

// Started during a step, as a hero's slam starts it: that step's End Step
// shakes, and nine frames more; the tenth frame's alarm ends it.
TEST_F(DemoStageTest, AQuakeOfTenShakesTenStepsAndLeavesTheCameraUnshaken)
{
    CInstance* stage = EnterStage("r_stage2a");
    ASSERT_NE(stage, nullptr);
    CamSet(300, 0);
    Method(stage, g_var_set_quake, {GameCall_Real(10)});
    EXPECT_TRUE(GameEqual(Var(stage, "vx"), 300));
    EndStep(stage);
    int shaken = 1;
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(m_game.Step());
        if (Var(stage, "quake") != 0) {
            ++shaken;
            EXPECT_NEAR(CamX(), 300 + Var(stage, "qx"), 1e-3) << "the camera keeps single precision";
            EXPECT_TRUE(GameEqual(Var(stage, "vx"), 300));
        }
    }
    EXPECT_EQ(shaken, 10);
    EXPECT_TRUE(GameEqual(Var(stage, "quake"), 0));
    EXPECT_TRUE(GameEqual(Var(stage, "qx"), 0));
    EXPECT_TRUE(GameEqual(CamX(), 300));
    EXPECT_TRUE(GameEqual(CamY(), 0));
}

TEST_F(DemoStageTest, CountedHitsMakeAComboThatLapsesAfterEightySteps)
{
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    CInstance* e = Enemy(50, 60);
    const struct
    {
        double time;
        bool count;
        double hits;
    } cases[] = {
        {100, true, 1}, {150, true, 2}, {179, false, 2}, {229, true, 3}, {300, true, 4},
        {379, true, 5}, {459, true, 1}, {500, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        SetGlobal("time", c.time);
        const double before = Var(stage, "hit_time", 0);
        SetEBar(stage, 0, e, c.count);
        EXPECT_TRUE(GameEqual(Var(stage, "hits", 0), c.hits));
        EXPECT_TRUE(GameEqual(Var(stage, "hit_time", 0), c.count ? c.time + 80 : before));
        EXPECT_TRUE(GameEqual(Var(stage, "e_tm", 0), c.time + 120));
        EXPECT_TRUE(GameEqual(Var(stage, "e_hp", 0), 50));
        EXPECT_TRUE(GameEqual(Var(stage, "e_maxhp", 0), 60));
        EXPECT_TRUE(GameEqual(Var(stage, "e_head", 0), 3));
    }
    EXPECT_EQ(TestGame::Text(stage->m_id, "e_name", 0), "THUG");
    EXPECT_TRUE(GameEqual(Var(stage, "hits", 1), 0)) << "the other player's combo";
    SetVar(stage, "hits", 99, 0);
    SetEBar(stage, 0, e, true);
    EXPECT_TRUE(GameEqual(Var(stage, "hits", 0), 99));
}

TEST_F(DemoStageTest, ADefeatedEnemyFillsThePowerGaugeOnceAndItsBarShowsSixtySteps)
{
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    SetGlobal("time", 1000);
    SetGlobal("sp", 50, 0);
    SetGlobal("sp", 0, 1);
    CInstance* e = Enemy(0, 100);
    SetEBar(stage, 0, e, true);
    EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "sp", 0), 57.0);
    EXPECT_TRUE(GameEqual(Var(stage, "e_tm", 0), 1060));
    // The same defeat reported again, by either player, adds nothing.
    SetEBar(stage, 0, e, true);
    SetEBar(stage, 1, e, true);
    EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "sp", 0), 57.0);
    EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "sp", 1), 0.0);
    // Another defeat fills the gauge up to 60 and no further.
    SetEBar(stage, 0, Enemy(0, 100), false);
    EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "sp", 0), 60.0);
    // An enemy that is gone is ignored.
    CInstance* gone = Enemy(0, 300);
    CallRegistered("instance_destroy", gone, gone, {});
    SetEBar(stage, 1, gone, true);
    EXPECT_TRUE(GameEqual(Var(stage, "hits", 1), 1));
}

TEST_F(DemoStageTest, BothPlayersBarsShowOneEnemyAndOnlyLiveBarsAreRefreshed)
{
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    SetGlobal("time", 1000);
    CInstance* e = Enemy(80, 100);
    SetEBar(stage, 1, e, true);
    SetGlobal("time", 1010);
    SetVar(e, "hp", 60);
    SetEBar(stage, 0, e, true);
    EXPECT_TRUE(GameEqual(Var(stage, "e_hp", 1), 60));
    EXPECT_TRUE(GameEqual(Var(stage, "e_tm", 1), 1120)) << "not extended";
    EXPECT_TRUE(GameEqual(Var(stage, "e_tm", 0), 1130));

    // update_bar refreshes and extends the bars still shown.
    SetGlobal("time", 1125);
    SetVar(e, "hp", 40);
    Method(stage, g_var_update_bar, {GameCall_Real(e->m_id)});
    EXPECT_TRUE(GameEqual(Var(stage, "e_hp", 0), 40));
    EXPECT_TRUE(GameEqual(Var(stage, "e_tm", 0), 1245));
    EXPECT_TRUE(GameEqual(Var(stage, "e_hp", 1), 60)) << "timed out, not brought back";
    EXPECT_TRUE(GameEqual(Var(stage, "e_tm", 1), 1120));
    SetVar(e, "hp", 0);
    Method(stage, g_var_update_bar, {GameCall_Real(e->m_id)});
    EXPECT_TRUE(GameEqual(Var(stage, "e_tm", 0), 1185));
}

TEST_F(DemoStageTest, PlayersEnterMidBandAndWaitingEnemiesAreNotCounted)
{
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    SetVar(stage, "min_y", 156);
    CamSet(0, 0);
    const GameValue pos = Method(stage, g_var_get_born_pos, {GameCall_Real(1)});
    EXPECT_TRUE(GameEqual(pos[0].Real(), 176));
    EXPECT_TRUE(GameEqual(pos[1].Real(), 176));
    CamSet(40, 0);
    EXPECT_TRUE(GameEqual(Method(stage, g_var_get_born_pos, {GameCall_Real(0)})[0].Real(), 184));
    for (int i = 0; i < 20; ++i) {
        const double y = Method(stage, g_var_random_y).Real();
        EXPECT_GE(y, 156.0);
        EXPECT_LE(y, 196.0);
    }

    auto enough = [&](double count) { return static_cast<bool>(Method(stage, g_var_is_enemy_enough, {GameCall_Real(count)})); };
    EXPECT_FALSE(enough(0)) << "no enemy fighting";
    std::vector<CInstance*> enemies;
    for (const char* anim : {"stand", "wait2", "walk", "wait2", "punch", "wait", "wait3"}) {
        enemies.push_back(Enemy(10, 10));
        ASSERT_TRUE(TestGame::Set(enemies.back()->m_id, "anim", std::string(anim)));
    }
    EXPECT_TRUE(enough(0));
    EXPECT_TRUE(enough(3));
    EXPECT_FALSE(enough(4)) << "three fighting, four waiting";
    ASSERT_TRUE(TestGame::Set(enemies[1]->m_id, "anim", std::string("stand")));
    EXPECT_TRUE(enough(4));
}

TEST_F(DemoStageTest, TheHealthBarFillsFourPerFrameToAHundredAndTwentyFive)
{
    NewGame(false);
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    for (int frame = 1; frame <= 33; ++frame) {
        ASSERT_TRUE(m_game.Step());
        EXPECT_TRUE(GameEqual(Var(stage, "show_hp", 0), std::min(4 * frame, 125))) << frame;
    }
    EXPECT_TRUE(GameEqual(Var(stage, "show_hp", 1), 0)) << "no second panel";
    SetGlobal("hp", 110, 0);
    ASSERT_TRUE(m_game.Step(3));
    EXPECT_TRUE(GameEqual(Var(stage, "show_hp", 0), 113));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(GameEqual(Var(stage, "show_hp", 0), 110));
}

// What the HUD drew in a frame: its sprites and its texts.
std::vector<TestSpriteDraw> s_hudSprites;
struct HudText
{
    float x, y;
    std::string text;
    uint32_t colour;
    int32_t halign;
};
std::vector<HudText> s_hudTexts;
void NoteHudSprite(const TestSpriteDraw& d)
{
    s_hudSprites.push_back(d);
}
void NoteHudText(const TestTextDraw& t)
{
    s_hudTexts.push_back({t.x, t.y, t.text, t.colour, t.halign});
}

// Player 2 as Kesh with a weapon, then as Brulo, with a struck enemy and a
// combo: the second panel stands 158 pixels right of the first, its combo
// at the screen's right side, each piece where the layout puts it, the
// portrait's frame the hero's.
TEST_F(DemoStageTest, PlayerTwosPanelStandsBesideTheFirstWithEachPieceInPlace)
{
    const struct
    {
        double role;
        const char* name;
        long weaponIcons;
    } heroes[] = {{1, "Kesh", 1}, {2, "Brulo", 0}};
    for (const auto& hero : heroes) {
        SCOPED_TRACE(hero.name);
        NewGame(true);
        SetGlobal("role", hero.role, 1);
        SetGlobal("wpn", 3, 1);
        SetGlobal("rest", 2, 1);
        CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
        CInstance* enemy = Enemy(10, 10);
        SetEBar(stage, 1, enemy, true);
        SetVar(stage, "hits", 5, 1);
        s_hudSprites.clear();
        s_hudTexts.clear();
        TestHooks_SetSpriteDrawObserver(NoteHudSprite);
        TestHooks_SetTextDrawObserver(NoteHudText);
        ASSERT_TRUE(m_game.Step());
        TestHooks_SetSpriteDrawObserver(nullptr);
        TestHooks_SetTextDrawObserver(nullptr);
        const float X = static_cast<float>(CamX()) + 8 + 158;
        const float Y = static_cast<float>(CamY()) + 4;
        const auto sprite = [](int32_t index, double subimg, float x, float y) {
            return std::count_if(s_hudSprites.begin(), s_hudSprites.end(), [&](const TestSpriteDraw& d) {
                return d.sprite == index && d.subimg == subimg && d.x == x && d.y == y;
            });
        };
        EXPECT_EQ(sprite(62, hero.role, X, Y + 8), 1) << "the hero's portrait";
        EXPECT_EQ(sprite(62, 0, X - 158, Y + 8), 1) << "player 1's portrait";
        EXPECT_EQ(sprite(101, 0, X + 82, Y + 4), hero.weaponIcons) << "the weapon icon";
        EXPECT_EQ(sprite(78, 3, X, Y + 26), 1) << "the enemy's portrait";
        const auto text = [](const std::string& what, float x, float y, int32_t halign) {
            return std::find_if(s_hudTexts.begin(), s_hudTexts.end(), [&](const HudText& t) {
                return t.text == what && t.x == x && t.y == y && t.halign == halign;
            });
        };
        const auto label = text("2P", X, Y, 0);
        ASSERT_NE(label, s_hudTexts.end());
        EXPECT_EQ(label->colour, 255u);
        EXPECT_NE(text(hero.name, X + 18, Y, 0), s_hudTexts.end()) << "the hero's name";
        EXPECT_EQ(text("3", X + 88, Y, 0) != s_hudTexts.end(), hero.weaponIcons == 1) << "the weapon count";
        EXPECT_NE(text("X2", X + 144, Y, 2), s_hudTexts.end()) << "the lives";
        EXPECT_NE(text("THUG", X + 18, Y + 27, 0), s_hudTexts.end()) << "the enemy's name";
        const float C = static_cast<float>(CamX()) + 272;
        EXPECT_NE(text("5", C, Y + 52, 2), s_hudTexts.end()) << "the combo";
        EXPECT_NE(text("HITS", C + 8, Y + 52, 0), s_hudTexts.end());
        CallRegistered("instance_destroy", enemy, enemy, {});
        CallRegistered("instance_destroy", stage, stage, {});
    }
}

TEST_F(DemoStageTest, StrongEnemiesBarsAreScaledToAHundredAndTwentyFive)
{
    NewGame(false);
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    auto fill = [&](double hp, double maxhp) {
        CInstance* e = Enemy(hp, maxhp);
        SetEBar(stage, 0, e, false);
        EXPECT_TRUE(m_game.Step());
        CallRegistered("instance_destroy", e, e, {});
        return EnemyFill(Picture());
    };
    const int scaled = fill(100, 300);
    EXPECT_GT(scaled, 0);
    EXPECT_EQ(scaled, fill(42, 125)) << "ceil(100 / 300 x 125) is 42";
    EXPECT_EQ(scaled, fill(42, 60)) << "a weak enemy's bar is its own length";
    EXPECT_EQ(scaled - 1, fill(97, 300)) << "ceil(40.4) is 41";
}

TEST_F(DemoStageTest, AComboOfOneIsNotShownTwoShowsItsNumberAndHits)
{
    NewGame(true);
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    SetVar(stage, "hit_time", 2000, 0);
    SetVar(stage, "hit_time", 2000, 1);
    const struct
    {
        double hits;
        bool shown;
    } cases[] = {{1, false}, {2, true}, {0, false}, {15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hits);
        SetVar(stage, "hits", c.hits, 1);
        ASSERT_TRUE(m_game.Step());
        const std::vector<uint8_t> rgba = Picture();
        // Player 2's counter: the number right-aligned at 272 in yellow,
        // "HITS" from 280 in white, in the band from y 56.
        EXPECT_EQ(Count(rgba, 230, 54, 273, 76, 255, 255, 0) > 0, c.shown);
        EXPECT_EQ(Count(rgba, 280, 54, 320, 76, 255, 255, 255) > 0, c.shown);
        EXPECT_EQ(Count(rgba, 0, 54, 120, 76, 255, 255, 0), 0) << "player 1 has no combo";
    }
}

// Panels by the players in the game and their lives: the health bar's green
// and the red "GAMEOVER" in each half of the top band.
TEST_F(DemoStageTest, APlayerOutOfLivesShowsGameOverInPlaceOfBarsAndCombo)
{
    NewGame(true);
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    SetVar(stage, "hit_time", 2000, 1);
    SetVar(stage, "hits", 5, 1);
    const struct
    {
        double two, rest1;
        bool bars1, gameOver1;
    } cases[] = {{1, 3, true, false}, {1, 0, false, true}, {0, 3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.two * 10 + c.rest1);
        SetGlobal("two", c.two);
        SetGlobal("rest", c.rest1, 1);
        ASSERT_TRUE(m_game.Step(2));
        const std::vector<uint8_t> rgba = Picture();
        EXPECT_GT(Count(rgba, 0, 0, 160, 48, 72, 160, 104), 0) << "player 1's health";
        EXPECT_EQ(Count(rgba, 160, 0, 320, 48, 72, 160, 104) > 0, c.bars1);
        EXPECT_EQ(Count(rgba, 160, 14, 320, 40, 255, 0, 0) > 0, c.gameOver1); // under the red "2P"
        EXPECT_EQ(Count(rgba, 0, 14, 160, 40, 255, 0, 0), 0);
        EXPECT_EQ(Count(rgba, 230, 54, 273, 76, 255, 255, 0) > 0, c.bars1) << "player 2's combo";
    }
}

// The prompt keeps its place on the screen, sounds at each cycle's end and
// leaves after the third (its demo sprite cycles in 67 steps).
TEST_F(DemoStageTest, TheGoPromptFollowsTheScreenAndLeavesAfterThreeCycles)
{
    ASSERT_NE(EnterStage("r_stage2a"), nullptr);
    CamSet(100, 0);
    CInstance* go = Spawn(OBJ_o_go, 0, 0);
    const int32_t id = go->m_id;
    EXPECT_TRUE(GameEqual(Builtin(go, g_var_x), 356));
    EXPECT_TRUE(GameEqual(Builtin(go, g_var_y), 64));
    EXPECT_TRUE(GameEqual(Builtin(go, g_var_depth), -500));
    const size_t soundsBefore = m_game.SoundPlays().size();
    int frame = 0;
    while (Instance_FindById(id) != nullptr && frame < 400) {
        CamSet(100 + frame, 0);
        ASSERT_TRUE(m_game.Step());
        ++frame;
        if (CInstance* still = Instance_FindById(id)) {
            EXPECT_TRUE(GameEqual(Builtin(still, g_var_x), 356 + frame - 1)) << frame;
        }
    }
    EXPECT_EQ(Instance_FindById(id), nullptr);
    std::vector<int32_t> ends;
    for (size_t i = soundsBefore; i < m_game.SoundPlays().size(); ++i)
        if (m_game.SoundPlays()[i].index == 4)
            ends.push_back(m_game.SoundPlays()[i].frame);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends.back(), m_game.Frame()) << "gone in the frame of the third";
    EXPECT_NEAR(ends[1] - ends[0], 67, 1);
    EXPECT_NEAR(ends[2] - ends[1], 67, 1);
}

TEST_F(DemoStageTest, NobodyWalksThroughTheWallsOfTheFloorBand)
{
    ASSERT_NE(EnterStage("r_stage2a"), nullptr);
    const std::vector<int32_t> walls = TestGame::Find(OBJ_o_block);
    ASSERT_EQ(walls.size(), 2u);
    for (int32_t w : walls)
        EXPECT_EQ(TestGame::Real(w, "visible"), 0.0);
    CInstance* c = Spawn(OBJ_o_enemy00a, 640, 0);
    const struct
    {
        double x, by, yspd, lowest, highest;
    } cases[] = {{640, 170, -3, 159, 161}, {40, 190, 3, 194, 196}, {1240, 165, -5, 159, 163}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x);
        SetBuiltin(c, g_var_x, k.x);
        GameCall_SetVarReal(c, g_var_by, k.by);
        GameCall_SetVarReal(c, g_var_hw, 8);
        GameCall_SetVarReal(c, g_var_yspd, k.yspd);
        for (int step = 0; step < 30; ++step)
            RunNumber(tsl_Script_move_y, c, {});
        EXPECT_GE(Own(c, g_var_by), k.lowest);
        EXPECT_LE(Own(c, g_var_by), k.highest);
    }
}

// Every enemy a stage room holds when it starts stands on a free depth
// line: one inside a wall could never walk out of it (the movement scripts
// stop at once), and the area that counts its defeat would never open.
TEST_F(DemoStageTest, EveryEnemyOfAStageRoomStartsOnTheFloorBetweenTheWalls)
{
    NewGame(false);
    for (int32_t room = 0; room < GAME_ROOM_COUNT; ++room) {
        const std::string name = g_GameRooms[room];
        if (name.rfind("r_stage", 0) != 0)
            continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_game.GotoRoom(name));
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const double x = TestGame::Real(id, "x").value_or(0), by = TestGame::Real(id, "by").value_or(0);
            EXPECT_EQ(RunNumber(tsl_Script_coll_rect, m_spawner, {x - 4, by - 2, x + 4, by + 1, OBJ_o_block, 1}), -4)
                << g_GameObjects[TestGame::ObjectOf(id)].name << " at (" << x << ", " << by
                << ") stands in a wall: place it inside the room's floor band";
        }
    }
}

// A stand-in for the enemy families' Create: a table with the three
// waiting states, left in "stand" so that every creation code has to switch.
const GameString kWait("wait"), kWait2("wait2"), kWait3("wait3"), kStand("stand");
const GameString kBruiser("BRUISER");

void StandInEnemyCreate(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy00a_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(1); f.Script(tsl_Script_anim_init);
    f.Line(2); me[g_var_view_dir] = f.Method(CODE_Script_view_dir_tsl_Object_o_enemy_Create_0);
    for (const GameString* state : {&kWait, &kWait2, &kWait3, &kStand}) {
        f.Line(2); f.Script(tsl_Script_anim_add, *state, f.Struct(g_var____struct___21, CODE_Script____struct___21_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    }
    f.Line(3); f.Script(tsl_Script_anim_switch, kStand);
}

class DemoPlacedEnemyTest : public DemoStageTest
{
protected:
    DemoPlacedEnemyTest() : m_create(g_GameCodeTable[CODE_Object_o_enemy00a_Create_0])
    {
        m_original = m_create.function;
        m_create.function = reinterpret_cast<void*>(&StandInEnemyCreate);
    }
    ~DemoPlacedEnemyTest() override { m_create.function = m_original; }

    CodeTableEntry& m_create;
    void* m_original = nullptr;
};

// The check with the families' own tables runs once they are written; the
// stand-in table shows the order at room start and each code's state.
// Each stage room's placed enemies, by their place along the floor, are in
// the state their creation code switched to when the room's first step runs.
void ExpectPlacedEnemiesInTheirTableStates(TestGame& game)
{
    const struct
    {
        const char* room;
        std::vector<const char*> states;
    } rooms[] = {
        {"r_stage0a", {"wait2", "wait2", "wait3", "wait2", "wait2"}},
        {"r_stage0b", {"wait2", "wait2", "wait2"}},
        {"r_stage0c", {"wait3"}},
        {"r_stage1a", {"wait2", "wait3", "wait2", "wait2", "wait2"}},
        {"r_stage1b", {"wait3", "wait2", "wait2", "wait2"}},
        {"r_stage1c", {"wait3"}},
        {"r_stage2a", {"wait2", "wait3", "wait2", "wait2", "wait2"}},
        {"r_stage2b", {"wait3", "wait2", "wait2", "wait3", "wait2", "wait2", "wait2", "wait3", "wait3", "wait3", "wait3"}},
        {"r_stage3a", {"wait", "wait3", "wait2", "wait3", "wait2", "wait2", "wait2", "wait2"}},
        {"r_stage3c", {"wait3", "wait3", "wait3"}},
        {"r_stage4a", {"wait2", "wait3", "wait2", "wait3", "wait2", "wait3", "wait3"}},
        {"r_stage4b", std::vector<const char*>(10, "wait2")},
        {"r_stage4c", {"wait3"}},
        {"r_stage2c", {}},
        {"r_stage3b", {}},
        {"r_stage4d", {}},
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room);
        ASSERT_TRUE(game.GotoRoom(r.room));
        ASSERT_TRUE(game.Step());
        std::vector<int32_t> placed = TestGame::Find(OBJ_o_enemy00a);
        ASSERT_EQ(placed.size(), r.states.size());
        // The placed enemies stand along the floor in the order of their
        // creation codes.
        std::sort(placed.begin(), placed.end(), [](int32_t a, int32_t b) {
            return TestGame::Real(a, "xstart").value_or(0) < TestGame::Real(b, "xstart").value_or(0);
        });
        for (size_t n = 0; n < placed.size(); ++n)
            EXPECT_EQ(TestGame::Text(placed[n], "anim"), r.states[n]) << n;
        EXPECT_EQ(TestGame::Find(OBJ_o_block).size(), 2u);
    }
}

TEST_F(DemoPlacedEnemyTest, EachPlacedEnemyIsInItsTableStateAtTheRoomsFirstStep)
{
    NewGame(false);
    ExpectPlacedEnemiesInTheirTableStates(m_game);
}

// The same with the enemy family's own Create and state table.
TEST_F(DemoStageTest, EachPlacedFighterIsInItsTableStateAtTheRoomsFirstStep)
{
    NewGame(false);
    ExpectPlacedEnemiesInTheirTableStates(m_game);
}

// The one placed enemy switched to "wait" keeps its running state when it
// is in "wait" already.
TEST_F(DemoPlacedEnemyTest, ASwitchToTheWaitAlreadyRunningDoesNotRestartIt)
{
    CInstance* e = Spawn(OBJ_o_enemy00a, 300, 180);
    ScopedValue ignored;
    const RValue wait = kWait.Value();
    Run(tsl_Script_anim_switch, e, {&wait}, &ignored.value);
    GameCall_SetVarReal(e, g_var_anim_time, 7);
    tsl_RoomCC_r_stage3a_0_Create(e, e);
    EXPECT_EQ(TestGame::Text(e->m_id, "anim"), "wait");
    EXPECT_TRUE(GameEqual(Own(e, g_var_anim_time), 7));
    tsl_RoomCC_r_stage3a_1_Create(e, e);
    EXPECT_EQ(TestGame::Text(e->m_id, "anim"), "wait3");
    EXPECT_TRUE(GameEqual(Own(e, g_var_anim_time), 0));
}

// come: the enemy on its ground line, hittable, shown, in the state asked.
// (Its turn toward the middle of the view is the enemy parent's view_dir.)
TEST_F(DemoPlacedEnemyTest, ComeSpawnsAnEnemyOnItsLineInTheStateAsked)
{
    CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
    const struct
    {
        const char* state;
        double x, y, by;
    } cases[] = {{"stand", 300, 60, 180}, {"wait3", -20, 170, 170}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        RValue state;
        state.flags = 0;
        RValue_InitString(&state, c.state);
        const GameValue made = Method(stage, g_var_come,
                                      {GameCall_Real(c.x), GameCall_Real(c.y), GameCall_Real(c.by), GameCall_Real(OBJ_o_enemy00a), state});
        RValue_Free(&state);
        CInstance* e = Instance_FindById(made.Int());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_objectIndex, OBJ_o_enemy00a);
        EXPECT_TRUE(GameEqual(Builtin(e, g_var_x), c.x));
        EXPECT_TRUE(GameEqual(Builtin(e, g_var_y), c.y));
        EXPECT_TRUE(GameEqual(Own(e, g_var_by), c.by));
        EXPECT_TRUE(GameEqual(Own(e, g_var_miss), 0));
        EXPECT_EQ(TestGame::Real(e->m_id, "visible"), 1.0);
        EXPECT_EQ(TestGame::Text(e->m_id, "anim"), c.state);
    }
}

// What the HUD shows of Tarren and Kesh, and the stage that draws it.
struct HudPlayers
{
    double two;
    double rest[2], hp[2], mp[2], sp[2], wpn[2];
};

// One statement of game code a line, as the game writes it.
// clang-format off
GameValue HudStage(GameFunction& f, const HudPlayers& p)
{
    f.Line(1); global[g_var_time] = 1000;
    f.Line(2); global[g_var_two] = p.two;
    f.Line(3); global[g_var_role] = f.Array(0, 1);
    f.Line(4); global[g_var_rest] = f.Array(p.rest[0], p.rest[1]);
    f.Line(5); global[g_var_hp] = f.Array(p.hp[0], p.hp[1]);
    f.Line(6); global[g_var_mp] = f.Array(p.mp[0], p.mp[1]);
    f.Line(7); global[g_var_sp] = f.Array(p.sp[0], p.sp[1]);
    f.Line(8); global[g_var_wpn] = f.Array(p.wpn[0], p.wpn[1]);
    f.Line(9); return f.Script(tsl_Script_create, 0, 0, OBJ_o_stage);
}
// clang-format on

// The two-player HUD of a room, drawn for real: panels, bars, weapon
// count, an enemy bar and a combo.
void HudSetUp(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_logo_Create_0, self, other);
    const GameValue stage = HudStage(f, {1, {3, 2}, {125, 70}, {60, 20}, {60, 35}, {0, 4}});
    f.Line(10); const GameValue enemy = f.Script(tsl_Script_create, 160, 180, OBJ_o_enemy00a);
    f.Line(11); enemy[g_var_hp] = 100;
    f.Line(12); enemy[g_var_maxhp] = 300;
    f.Line(13); enemy[g_var_head] = 5;
    f.Line(14); enemy[g_var_name] = kBruiser;
    f.Line(15); f.CallMember(stage, g_var_set_e_bar, 1, enemy, 1);
    f.Line(16); f.CallMember(stage, g_var_set_e_bar, 1, enemy, 1);
    f.Line(17); f.CallMember(stage, g_var_set_e_bar, 1, enemy, 1);
    f.Line(18); f.me[g_var_visible] = false; // the boot logo's picture stays out of the HUD's
}

void DrawTwoPlayerHud()
{
    const std::vector<uint8_t> rgba =
        DemoRoom_RunAndPicture(CODE_Object_o_logo_Create_0, reinterpret_cast<void*>(&HudSetUp), 40);
    ASSERT_FALSE(rgba.empty());
    ExpectMatchesReference(rgba, kSurfaceWidth, kSurfaceHeight, "game/demo_stage_hud_two_players.png", 8);
    // The names in white on the black band, the combo in yellow and white
    // with its black shadow on the floor: every pixel of them one of those
    // colours, each letter apart from the next ("Tarren", not "Tamen").
    constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kYellow = 0xFFFF00;
    EXPECT_EQ(DemoPicture_CountOthers(rgba, 26, 4, 80, 13, {kWhite, kBlack}), 0) << "player 1's name";
    EXPECT_EQ(DemoPicture_CountOthers(rgba, 184, 4, 238, 13, {kWhite, kBlack}), 0) << "player 2's name";
    EXPECT_EQ(DemoPicture_InkRuns(rgba, 26, 4, 80, 13, kWhite), 6) << "the letters of Tarren";
    EXPECT_EQ(DemoPicture_InkRuns(rgba, 184, 4, 238, 13, kWhite), 4) << "the letters of Kesh";
    const uint32_t floorColour = DemoPicture_Colour(rgba, 310 * kSurfaceScale, 60 * kSurfaceScale);
    EXPECT_EQ(DemoPicture_CountOthers(rgba, 240, 55, 320, 76, {kWhite, kBlack, kYellow, floorColour}), 0)
        << "the combo";
    EXPECT_EQ(DemoPicture_InkRuns(rgba, 280, 55, 320, 76, kWhite), 4) << "the letters of HITS";
}

TEST(DemoStageHudPictureDeathTest, TwoPlayerPanelsEnemyBarAndCombo)
{
    DemoPicture_InOwnProcess(&DrawTwoPlayerHud);
}

} // namespace

namespace {

// One player's HUD over a room, the GO prompt just come (its first image).
void GoPromptSetUp(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_logo_Create_0, self, other);
    HudStage(f, {0, {3, 3}, {125, 125}, {60, 60}, {0, 0}, {0, 0}});
    f.Line(10); f.Script(tsl_Script_create, 0, 0, OBJ_o_go);
    f.Line(11); f.me[g_var_visible] = false;
}

// The gold pixels of the prompt's first image in the demo art.
int GoPromptGold()
{
    for (const DemoScreenSprite& s : DemoScreenArt_Draw())
        if (s.sprite == OBJ_o_go) {
            int n = 0;
            for (size_t i = 0; i < s.frames[0].size(); i += 4)
                n += s.frames[0][i] == 250 && s.frames[0][i + 1] == 200 && s.frames[0][i + 2] == 40;
            return n;
        }
    return 0;
}

void DrawGoPrompt()
{
    const std::vector<uint8_t> rgba =
        DemoRoom_RunAndPicture(CODE_Object_o_logo_Create_0, reinterpret_cast<void*>(&GoPromptSetUp), 3);
    ASSERT_FALSE(rgba.empty());
    ExpectMatchesReference(rgba, kSurfaceWidth, kSurfaceHeight, "game/stage_go_prompt.png", 8);
    // Every gold pixel of "GO" and its arrow shows, all of them below the
    // HUD's band (48 lines) under the prompt's place at x 256, y 64.
    const int gold = GoPromptGold();
    ASSERT_GT(gold, 300);
    EXPECT_EQ(DemoPicture_Count(rgba, 0, 0, 320, 240, 250, 200, 40), gold * kSurfaceScale * kSurfaceScale);
    EXPECT_EQ(DemoPicture_Count(rgba, 232, 64, 280, 100, 250, 200, 40), gold * kSurfaceScale * kSurfaceScale);
    EXPECT_EQ(DemoPicture_Count(rgba, 0, 0, 320, 48, 250, 200, 40), 0);
}

TEST(DemoStageGoPromptPictureDeathTest, GoAndItsArrowShowBelowTheHud)
{
    DemoPicture_InOwnProcess(&DrawGoPrompt);
}

} // namespace
