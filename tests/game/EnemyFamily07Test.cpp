// The family 07 fighters, Thessa and Shogra, their stat variants and the
// afterimages of Shogra's rush, on the enemy fixture's hero and director
// stand-ins, random draws forced where a decision reads one.
#include "tests/game/EnemyFamilyFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Positions are held in single precision.
constexpr double kPixel = 1e-4;

// The afterimages an enemy made, in the order they were made.
std::vector<CInstance*> AfterimagesOf(CInstance* owner)
{
    std::vector<CInstance*> found;
    for (int32_t id : TestGame::Find(OBJ_o_enemy07_shadow)) {
        CInstance* image = Instance_FindById(id);
        if (image != nullptr && GameEqual(Own(image, g_var_owner), owner->m_id))
            found.push_back(image);
    }
    return found;
}

} // namespace

// Every object of the family as its Create leaves it; 07b keeps its
// parent's name.
TEST_F(EnemyFamilyTest, Family07TakesItsStatsAndDrops)
{
    const struct
    {
        int32_t object;
        const char* name;
        double head, hp, item, walkX;
    } rows[] = {
        {OBJ_o_enemy07a, "Thessa", 20, 260, -1, 1.3},
        {OBJ_o_enemy07b, "Thessa", 21, 160, OBJ_o_item05a, 1.3},
        {OBJ_o_enemy07c, "Shogra", 22, 300, -1, 1.35},
        {OBJ_o_enemy07d, "Kotsu", 21, 130, OBJ_o_item06a, 1.3},
        {OBJ_o_enemy07e, "Kazuren", 27, 130, OBJ_o_item06a, 1.3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CInstance* c = Spawn(row.object, 120, 150);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Text(c, "name"), row.name);
        EXPECT_TRUE(GameEqual(Var(c, "head"), row.head));
        EXPECT_TRUE(GameEqual(Var(c, "hp"), row.hp));
        EXPECT_TRUE(GameEqual(Var(c, "maxhp"), row.hp));
        EXPECT_TRUE(GameEqual(Var(c, "item"), row.item));
        EXPECT_TRUE(GameEqual(Var(c, "walk_xspd"), row.walkX));
        EXPECT_TRUE(GameEqual(Var(c, "walk_xspd2"), row.walkX * 0.8));
        EXPECT_TRUE(GameEqual(Var(c, "aydis"), 7));
        EXPECT_TRUE(GameEqual(Var(c, "atk_dis"), 40));
        EXPECT_TRUE(GameEqual(Var(c, "ap"), 18));
        EXPECT_TRUE(GameEqual(Var(c, "stand_tm"), 12));
        EXPECT_EQ(Anim(c), "wait");
    }
}

// With the jump armed a walker jumps at targets 48 to 64 pixels away and at
// most 7 in depth, without moving that step; otherwise it walks on.
TEST_F(EnemyFamilyTest, Family07aJumpsOnlyFromItsBand)
{
    const struct
    {
        double ax, ay, ski;
        const char* state;
        double moved;
    } cases[] = {
        {47, 7, 1, "walk", 1.3}, {48, 7, 1, "jump", 0}, {64, 7, 1, "jump", 0},
        {65, 7, 1, "walk", 1.3}, {56, 8, 1, "walk", 1.04}, {56, 0, 0, "walk", 1.3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.ax << " " << k.ay << " " << k.ski);
        ForcedDraws draws{0};
        CInstance* hero = Hero(0, 100 + k.ax, 150 + k.ay);
        CInstance* c = Fighter(OBJ_o_enemy07a, 100, 150, "walk");
        Target(c, hero);
        Set(c, g_var_ski, k.ski);
        Step(c);
        EXPECT_EQ(Anim(c), k.state);
        EXPECT_NEAR(Builtin(c, g_var_x), 100 + k.moved, kPixel);
        Destroy(c);
        Destroy(hero);
    }
}

// The jump rises 19 steps to 39.9 pixels, turns into the dive there, dives
// 15 steps without gravity and lands 54 pixels forward; 8 steps later it
// punches the target in reach. The dive spends the jump until a hurt.
TEST_F(EnemyFamilyTest, Family07aJumpAttackDivesAndLandsIntoAPunch)
{
    ForcedDraws draws{0};
    CInstance* hero = Hero(0, 156, 150);
    CInstance* c = Fighter(OBJ_o_enemy07a, 100, 150, "walk");
    Target(c, hero);
    Step(c);
    ASSERT_EQ(Anim(c), "jump");
    int rise = 0;
    for (; rise < 40 && Anim(c) == "jump"; ++rise)
        Step(c);
    EXPECT_EQ(rise, 19);
    ASSERT_EQ(Anim(c), "airpunch");
    EXPECT_NEAR(Builtin(c, g_var_y), 150 - 39.9, kPixel);
    EXPECT_NEAR(Builtin(c, g_var_x), 100 + 9 + 3, kPixel);
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 20));
    int dive = 0;
    for (; dive < 40 && Anim(c) == "airpunch"; ++dive) {
        Step(c);
        if (Anim(c) == "airpunch")
            EXPECT_TRUE(GameEqual(Var(c, "yspd"), 2.8));
    }
    EXPECT_EQ(dive, 15);
    EXPECT_EQ(Anim(c), "land");
    EXPECT_NEAR(Builtin(c, g_var_x), 154, kPixel);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 150));
    EXPECT_EQ(HitboxOf(c), nullptr);
    // The landing step counts as the first of the 8.
    Steps(c, 6);
    EXPECT_EQ(Anim(c), "land");
    Step(c);
    EXPECT_EQ(Anim(c), "punch");
    CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, c, {1});
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 1));
}

// In reach a draw of 70 or more backs off: 75 pixels in 50 steps, then the
// dash, 8 x 0.92^n pixels a step for 40 steps with a hitbox of ap + 6.
TEST_F(EnemyFamilyTest, Family07aBacksOffAndDashesSlowingDown)
{
    ForcedDraws draws{0, 70};
    CInstance* hero = Hero(0, 230, 150);
    CInstance* c = Fighter(OBJ_o_enemy07a, 200, 150, "walk");
    Target(c, hero);
    Step(c);
    ASSERT_EQ(Anim(c), "back");
    Steps(c, 49);
    EXPECT_EQ(Anim(c), "back");
    EXPECT_NEAR(Builtin(c, g_var_x), 125, kPixel);
    Step(c);
    ASSERT_EQ(Anim(c), "punch2");
    Steps(c, 19);
    EXPECT_TRUE(GameEqual(Var(c, "spd"), 8));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 24));
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Anim(c), "punch2");
        Step(c);
        EXPECT_NEAR(Var(c, "spd"), 8 * std::pow(0.92, n), 1e-9);
    }
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_EQ(HitboxOf(c), nullptr);
}

// A punch that lands is not repeated; one that misses is, while the target
// stays in reach.
TEST_F(EnemyFamilyTest, Family07aPunchesAgainOnlyAfterAMiss)
{
    const struct
    {
        double hit, ax;
        const char* state;
    } cases[] = {{1, 30, "stand"}, {0, 30, "punch"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hit);
        CInstance* hero = Hero(0, 100 + k.ax, 150);
        CInstance* c = Fighter(OBJ_o_enemy07a, 100, 150, "punch");
        Target(c, hero);
        Steps(c, 5);
        CInstance* box = HitboxOf(c);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 18));
        Steps(c, 12);
        EXPECT_EQ(HitboxOf(c), nullptr);
        Set(c, g_var_hit, k.hit);
        Steps(c, 10);
        EXPECT_EQ(Anim(c), "punch");
        Step(c);
        EXPECT_EQ(Anim(c), k.state);
        Destroy(c);
        Destroy(hero);
    }
}

// The drop-in falls with its hitbox and lands standing without it.
TEST_F(EnemyFamilyTest, Family07aDropInLandsStanding)
{
    CInstance* c = Fighter(OBJ_o_enemy07a, 100, 150);
    SetBuiltin(c, g_var_y, 60);
    Switch(c, "down");
    ASSERT_NE(HitboxOf(c), nullptr);
    EXPECT_TRUE(GameEqual(Own(HitboxOf(c), g_var_ap), 20));
    for (int i = 0; i < 100 && Anim(c) == "down"; ++i)
        Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 150));
    EXPECT_EQ(HitboxOf(c), nullptr);
}

// Hits in "diaup" add 5 and each getting up 10, never above 60; a hide
// spends 45, never below 0.
TEST_F(EnemyFamilyTest, Family07cHideChanceGrowsWithBeatingsAndIsSpentByHides)
{
    CInstance* hero = Hero(0, 60, 150);
    CInstance* c = Fighter(OBJ_o_enemy07c, 100, 150, "diaup");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy07c_Create_0, c, {double(hero->m_id)}), 0));
    EXPECT_TRUE(GameEqual(Var(c, "hiderd"), 15));
    Switch(c, "stand");
    CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy07c_Create_0, c, {double(hero->m_id)});
    EXPECT_TRUE(GameEqual(Var(c, "hiderd"), 15));
    Switch(c, "lie");
    Steps(c, 40);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Var(c, "hiderd"), 25));
    Switch(c, "diaup");
    for (int i = 0; i < 12; ++i)
        CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy07c_Create_0, c, {double(hero->m_id)});
    EXPECT_TRUE(GameEqual(Var(c, "hiderd"), 60));
    Set(c, g_var_hiderd, 30);
    Switch(c, "hide");
    EXPECT_TRUE(GameEqual(Var(c, "hiderd"), 0));

    const struct
    {
        double hiderd, draw;
        const char* state;
    } choices[] = {{60, 59.9, "hide"}, {60, 60, "walk"}, {0, 0, "walk"}, {60, 79.9, "walk"}, {60, 80, "walk2"}};
    for (const auto& k : choices) {
        SCOPED_TRACE(k.draw);
        ForcedDraws draws{k.draw, 0};
        Switch(c, "stand");
        Set(c, g_var_hiderd, k.hiderd);
        CallMethod(tsl_Script_walk_tsl_Object_o_enemy07c_Create_0, c, {});
        EXPECT_EQ(Anim(c), k.state);
    }
}

// Untouchable and gone from step 16, back at step 60 24 pixels behind a
// hero facing right, and at step 76 the combo on the target in reach.
TEST_F(EnemyFamilyTest, Family07cHideComesBackBehindTheHero)
{
    CInstance* hero = Hero(0, 200, 150);
    SetBuiltin(hero, g_var_image_xscale, 1);
    CInstance* c = Fighter(OBJ_o_enemy07c, 100, 130);
    Target(c, hero);
    Switch(c, "hide");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 16);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_visible), 0));
    EXPECT_TRUE(GameEqual(Var(c, "draw_dx"), 16));
    Steps(c, 44);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_visible), 1));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 176));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 150));
    EXPECT_TRUE(GameEqual(Var(c, "by"), 150));
    Steps(c, 16);
    EXPECT_TRUE(GameEqual(Var(c, "draw_dx"), 0));
    EXPECT_EQ(Anim(c), "punch3");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_image_xscale), 1));
}

// The rush timer runs out while standing in view: 50 steps of crouch, then
// 360 of rush with the afterimages shown and a hitbox of ap + 10, ending
// crouched with the afterimages hidden and the timer wound up again (less
// the count of that same step).
TEST_F(EnemyFamilyTest, Family07cRushesWhenItsTimerRunsOut)
{
    CInstance* hero = Hero(0, 150, 150);
    CInstance* c = Fighter(OBJ_o_enemy07c, 100, 150);
    Target(c, hero);
    Set(c, g_var_act_time, 1000);
    Set(c, g_var_run_time, 2);
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    Step(c);
    ASSERT_EQ(Anim(c), "run");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    // The switching step counts as the first of the crouch's 50.
    Steps(c, 49);
    ASSERT_EQ(Anim(c), "runa");
    const std::vector<CInstance*> images = AfterimagesOf(c);
    ASSERT_EQ(images.size(), 2u);
    for (CInstance* image : images)
        EXPECT_TRUE(GameEqual(Builtin(image, g_var_visible), 1));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 28));
    Steps(c, 359);
    EXPECT_EQ(Anim(c), "runa");
    EXPECT_EQ(HitboxOf(c), box);
    Step(c);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_EQ(HitboxOf(c), nullptr);
    EXPECT_TRUE(GameEqual(Var(c, "run_time"), 1499));
    for (CInstance* image : images)
        EXPECT_TRUE(GameEqual(Builtin(image, g_var_visible), 0));
}

// The rush turns 6 pixels outside the view's left edge but 6 inside its
// right one, and only when moving towards that edge.
TEST_F(EnemyFamilyTest, Family07cRushTurnsAtTheViewsSides)
{
    const struct
    {
        double offset, xspd, turned;
    } cases[] = {{-6.5, -6, 1}, {-5.5, -6, 0}, {-6.5, 6, 0}, {314.5, 6, 1}, {313.5, 6, 0}, {314.5, -6, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.offset << " " << k.xspd);
        CInstance* c = Fighter(OBJ_o_enemy07c, 100, 150, "runa");
        const double left = RunNumber(tsl_Script_cam_x, c, {});
        SetBuiltin(c, g_var_x, left + k.offset);
        SetBuiltin(c, g_var_image_xscale, k.xspd > 0 ? 1 : -1);
        Set(c, g_var_xspd, k.xspd);
        Set(c, g_var_yspd, 0);
        Step(c);
        const double way = k.turned ? -1 : 1;
        EXPECT_TRUE(GameEqual(Var(c, "xspd"), k.xspd * way));
        EXPECT_TRUE(GameEqual(Builtin(c, g_var_image_xscale), (k.xspd > 0 ? 1 : -1) * way));
        Destroy(c);
    }
}

// A step that jumps ends there: no move and no rush countdown.
TEST_F(EnemyFamilyTest, Family07cJumpStepKeepsTheRushTimer)
{
    ForcedDraws draws{0};
    CInstance* hero = Hero(0, 300, 150);
    CInstance* c = Fighter(OBJ_o_enemy07c, 100, 150, "walk");
    Target(c, hero);
    Step(c);
    EXPECT_EQ(Anim(c), "walk");
    EXPECT_TRUE(GameEqual(Var(c, "run_time"), 1499));
    const double x = Builtin(c, g_var_x);
    EXPECT_NEAR(x, 101.35, kPixel);
    SetBuiltin(hero, g_var_x, x + 56);
    Step(c);
    ASSERT_EQ(Anim(c), "jump");
    EXPECT_TRUE(GameEqual(Var(c, "run_time"), 1499));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), x));
}

// The afterimages start on the enemy and, once it moves, show where it was
// 3 and 7 steps before.
TEST_F(EnemyFamilyTest, Family07cAfterimagesTrailThreeAndSevenStepsBehind)
{
    CInstance* c = Fighter(OBJ_o_enemy07c, 200, 150);
    const std::vector<CInstance*> images = AfterimagesOf(c);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(GameEqual(Own(images[0], g_var_pos), 4));
    EXPECT_TRUE(GameEqual(Own(images[1], g_var_pos), 8));
    for (CInstance* image : images) {
        EXPECT_TRUE(GameEqual(Builtin(image, g_var_visible), 0));
        EXPECT_TRUE(GameEqual(Builtin(image, g_var_x), 200));
    }
    Switch(c, "back");
    Steps(c, 10);
    const double x = Builtin(c, g_var_x);
    EXPECT_NEAR(x, 200 - 15, 1e-9);
    EXPECT_NEAR(Builtin(images[0], g_var_x), x + 3 * 1.5, kPixel);
    EXPECT_NEAR(Builtin(images[1], g_var_x), x + 7 * 1.5, kPixel);
    EXPECT_TRUE(GameEqual(Builtin(images[0], g_var_image_xscale), Builtin(c, g_var_image_xscale)));
}

// Two of a kind: destroying one takes its own afterimages and leaves the
// other's, which still follow their owner.
TEST_F(EnemyFamilyTest, Family07cDestroyedEnemyLeavesTheOthersAfterimages)
{
    CInstance* gone = Fighter(OBJ_o_enemy07c, 100, 150);
    CInstance* shogra = Fighter(OBJ_o_enemy07c, 250, 160);
    ASSERT_EQ(TestGame::Find(OBJ_o_enemy07_shadow).size(), 4u);
    Destroy(gone);
    EXPECT_EQ(TestGame::Find(OBJ_o_enemy07_shadow).size(), 2u);
    ASSERT_EQ(AfterimagesOf(shogra).size(), 2u);
    Switch(shogra, "back");
    Steps(shogra, 10);
    EXPECT_NEAR(Builtin(AfterimagesOf(shogra)[1], g_var_x), Builtin(shogra, g_var_x) + 7 * 1.5, kPixel);
    Destroy(shogra);
    EXPECT_TRUE(TestGame::Find(OBJ_o_enemy07_shadow).empty());
}

// An afterimage draws nothing until its owner shows it, and sorts by its
// own line.
TEST_F(EnemyFamilyTest, Family07AfterimageDrawsOnlyOnceShown)
{
    CInstance* image = Spawn(OBJ_o_enemy07_shadow, 160, 170);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(GameEqual(Builtin(image, g_var_visible), 0));
    const std::vector<uint8_t> hidden = Picture();
    EXPECT_TRUE(GameEqual(Builtin(image, g_var_depth), -170));
    SetBuiltin(image, g_var_visible, 1);
    const std::vector<uint8_t> shown = Picture();
    Destroy(image);
    const std::vector<uint8_t> absent = Picture();
    EXPECT_TRUE(hidden == absent);
    EXPECT_FALSE(shown == absent);
}

namespace {

// The family in a stage room of the running game, against a hero that
// stands still: every frame runs whole, collisions and drawing included.
class Family07StageTest : public DemoRoomTest
{
protected:
    void SetUp() override
    {
        DemoRoomTest::SetUp();
        ASSERT_TRUE(m_game.GotoRoom("r_stage0a"));
        NewGame(false);
        // The hero the room's director made gives way to the test's.
        for (int32_t id : TestGame::Find(OBJ_o_player))
            RunnerBuiltin("instance_destroy", {static_cast<double>(id)});
        m_hero = Spawn(OBJ_o_tarren, 120, 180);
        ASSERT_NE(m_hero, nullptr);
        ASSERT_TRUE(TestGame::Set(m_hero->m_id, "n", 0));
    }

    static double HeroHealth() { return TestGame::Real(TestGame::kGlobal, "hp", 0).value_or(-1); }

    // Runs frames until done says so or the frames run out, recording the
    // enemy's states; false when the game stopped.
    template <class Done> bool Play(CInstance* enemy, int frames, std::vector<std::string>& states, const Done& done)
    {
        for (int frame = 0; frame < frames; ++frame) {
            if (!m_game.Step())
                return false;
            const std::string anim = StateOf(enemy);
            if (states.empty() || states.back() != anim)
                states.push_back(anim);
            if (done())
                return true;
        }
        return true;
    }

    static std::string StateOf(CInstance* c) { return TestGame::Text(c->m_id, "anim").value_or("<none>"); }

    static bool Went(const std::vector<std::string>& states, const char* state)
    {
        return std::find(states.begin(), states.end(), state) != states.end();
    }

    CInstance* m_hero = nullptr;
};

} // namespace

// Thessa wakes in view, closes in on the hero and hurts it.
TEST_F(Family07StageTest, ThessaWalksUpToTheHeroAndHurtsIt)
{
    CInstance* thessa = Spawn(OBJ_o_enemy07a, 260, 180);
    ASSERT_NE(thessa, nullptr);
    std::vector<std::string> states;
    ASSERT_TRUE(Play(thessa, 900, states, [] { return HeroHealth() < 125; }));
    EXPECT_LT(HeroHealth(), 125);
    EXPECT_TRUE(Went(states, "walk") || Went(states, "walk2"));
    EXPECT_TRUE(GameEqual(Builtin(thessa, g_var_visible), 1));
}

// Shogra's rush crosses the room with both afterimages shown and ends
// crouched with them hidden again.
TEST_F(Family07StageTest, ShograRushesWithHerAfterimagesShown)
{
    CInstance* shogra = Spawn(OBJ_o_enemy07c, 260, 160);
    ASSERT_NE(shogra, nullptr);
    ASSERT_TRUE(TestGame::Set(shogra->m_id, "run_time", 30));
    std::vector<std::string> states;
    bool shown = false;
    ASSERT_TRUE(Play(shogra, 600, states, [&] {
        if (StateOf(shogra) == "runa")
            for (CInstance* image : AfterimagesOf(shogra))
                shown = shown || GameEqual(Builtin(image, g_var_visible), 1);
        return Went(states, "runa") && StateOf(shogra) != "runa";
    }));
    EXPECT_TRUE(Went(states, "run"));
    EXPECT_TRUE(Went(states, "runa"));
    EXPECT_TRUE(shown);
    EXPECT_NE(StateOf(shogra), "runa");
    for (CInstance* image : AfterimagesOf(shogra))
        EXPECT_TRUE(GameEqual(Builtin(image, g_var_visible), 0));
}
