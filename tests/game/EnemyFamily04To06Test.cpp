// The fighter families 04 to 06 and their stat variants, on the enemy
// fixture's hero and director stand-ins, random draws forced where a
// decision reads one.
#include "tests/game/EnemyFamilyFixture.h"

#include <utility>
#include <vector>

namespace {

// A hitbox as the enemy made it: power and kind.
using Strike = std::pair<double, double>;

} // namespace

// Every object of the families as its Create leaves it, variants after
// their parent's whole Create, diagonals from their own speeds.
TEST_F(EnemyFamilyTest, Families04To06TakeTheirStatsAndDrops)
{
    const struct
    {
        int32_t object;
        const char* name;
        double head, hp, ap, walkX, walkY, item;
    } rows[] = {
        {OBJ_o_enemy04a, "Scrag", 18, 250, 10, 1.2, 1, -1},
        {OBJ_o_enemy04b, "Gorran", 18, 140, 10, 1.2, 1, OBJ_o_item05a},
        {OBJ_o_enemy04c, "Gorran", 18, 130, 10, 1.2, 1, OBJ_o_item06a},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CInstance* c = Spawn(row.object, 120, 150);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Text(c, "name"), row.name);
        EXPECT_TRUE(GameEqual(Var(c, "head"), row.head));
        EXPECT_TRUE(GameEqual(Var(c, "hp"), row.hp));
        EXPECT_TRUE(GameEqual(Var(c, "maxhp"), row.hp));
        EXPECT_TRUE(GameEqual(Var(c, "ap"), row.ap));
        EXPECT_TRUE(GameEqual(Var(c, "walk_xspd"), row.walkX));
        EXPECT_TRUE(GameEqual(Var(c, "walk_yspd"), row.walkY));
        EXPECT_TRUE(GameEqual(Var(c, "walk_xspd2"), row.walkX * 0.8));
        EXPECT_TRUE(GameEqual(Var(c, "walk_yspd2"), row.walkY * 0.8));
        EXPECT_TRUE(GameEqual(Var(c, "item"), row.item));
        EXPECT_EQ(Anim(c), "wait");
    }
    CInstance* scrag = Spawn(OBJ_o_enemy04a, 120, 150);
    EXPECT_TRUE(GameEqual(Var(scrag, "back_xspd2"), 1.2));
    EXPECT_TRUE(GameEqual(Var(scrag, "back_yspd2"), 0.96));
    EXPECT_TRUE(GameEqual(Var(scrag, "stand_tm"), 15));
    EXPECT_TRUE(GameEqual(Var(scrag, "walk_tm"), 150));
}

// A dying variant leaves its drop on its depth line; Scrag leaves nothing.
TEST_F(EnemyFamilyTest, Family04DropsOnlyFromItsVariants)
{
    CInstance* gorran = Fighter(OBJ_o_enemy04b, 120, 160);
    CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, gorran, {500});
    const std::vector<int32_t> drops = TestGame::Find(OBJ_o_item05a);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(GameEqual(*TestGame::Real(drops[0], "by"), 160));
    CInstance* scrag = Fighter(OBJ_o_enemy04a, 120, 160);
    CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, scrag, {500});
    EXPECT_EQ(TestGame::Find(OBJ_o_item05a).size(), 1u);
    EXPECT_TRUE(TestGame::Find(OBJ_o_item06a).empty());
}

// Every punch lands: three ordinary hits at ap, the fourth a knock-down at
// ap + 4, and then the enemy stands.
TEST_F(EnemyFamilyTest, Family04ComboGoesOnWhileItsPunchesLand)
{
    CInstance* hero = Hero(0, 120, 150);
    CInstance* c = Fighter(OBJ_o_enemy04a, 100, 150);
    Target(c, hero);
    Switch(c, "punch");
    std::vector<Strike> strikes;
    CInstance* last = nullptr;
    for (int step = 0; step < 100 && Anim(c) == "punch"; ++step) {
        Step(c);
        CInstance* box = HitboxOf(c);
        if (box != nullptr && box != last) {
            strikes.emplace_back(Own(box, g_var_ap), Own(box, g_var_kind));
            Set(c, g_var_hit, 1);
        }
        last = box;
    }
    EXPECT_EQ(strikes, (std::vector<Strike>{{10, 0}, {10, 0}, {10, 0}, {14, 1}}));
    EXPECT_EQ(Anim(c), "stand");
}

// A punch that misses with the hero still in reach starts the combo over.
TEST_F(EnemyFamilyTest, Family04MissedPunchRestartsTheCombo)
{
    CInstance* hero = Hero(0, 120, 150);
    CInstance* c = Fighter(OBJ_o_enemy04a, 100, 150);
    Target(c, hero);
    Switch(c, "punch");
    Set(c, g_var_cnum, 2);
    Steps(c, 20);
    EXPECT_EQ(Anim(c), "punch");
    EXPECT_TRUE(GameEqual(Var(c, "cnum"), 0));
}

// On the hero's line "back" retreats inside 64 pixels, dashes from 64 to
// 72 and closes in beyond.
TEST_F(EnemyFamilyTest, Family04KeepsItsDashDistance)
{
    const struct
    {
        double ax;
        const char* state;
        double xspd;
    } cases[] = {{63, "back", -1.5}, {64, "punch2", 1.8}, {72, "punch2", 1.8}, {73, "back", 1.5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ax);
        CInstance* hero = Hero(0, 100 + k.ax, 150);
        CInstance* c = Fighter(OBJ_o_enemy04a, 100, 150, "back");
        Target(c, hero);
        Step(c);
        EXPECT_EQ(Anim(c), k.state);
        EXPECT_TRUE(GameEqual(Var(c, "xspd"), k.xspd));
        Destroy(c);
        Destroy(hero);
    }
}

// The dash: 50 steps at 1.8 with a knock-down hitbox of ap + 4, gone on
// the step the dash ends.
TEST_F(EnemyFamilyTest, Family04DashLasts50StepsOver90Pixels)
{
    CInstance* hero = Hero(0, 164, 150);
    CInstance* c = Fighter(OBJ_o_enemy04a, 100, 150, "back");
    Target(c, hero);
    Step(c);
    ASSERT_EQ(Anim(c), "punch2");
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 14));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
    Steps(c, 49);
    EXPECT_EQ(Anim(c), "punch2");
    EXPECT_NE(HitboxOf(c), nullptr);
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_EQ(HitboxOf(c), nullptr);
    EXPECT_NEAR(Builtin(c, g_var_x), 190, 0.01);
}

// The walk-in: 160 pixels left in 80 steps, hits ignored; then a target
// and a walk, hits still ignored for the grace that follows.
TEST_F(EnemyFamilyTest, Family04ComeWalksInUntouchable)
{
    ForcedDraws draws{0, 0};
    CInstance* hero = Hero(0, 60, 150);
    CInstance* c = Fighter(OBJ_o_enemy04a, 300, 150, "come");
    Steps(c, 40);
    MeleeHit(c, Hitbox(hero, Builtin(c, g_var_x), 150, 0));
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 250));
    Steps(c, 39);
    EXPECT_EQ(Anim(c), "come");
    Step(c);
    EXPECT_EQ(Anim(c), "walk");
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 140));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    EXPECT_TRUE(GameEqual(Own(c, g_var_tag), hero->m_id));
    MeleeHit(c, Hitbox(hero, Builtin(c, g_var_x), 150, 0));
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 250));
}

// Readiness: +2 per hit in "diaup", +5 per ended "lie", never above 40,
// -25 per jump, never below 0; in view one draw chooses dive, walk or loop.
TEST_F(EnemyFamilyTest, Family04JumpReadinessGrowsWithBeatingsAndIsSpentByJumps)
{
    CInstance* hero = Hero(0, 60, 150);
    CInstance* c = Fighter(OBJ_o_enemy04a, 100, 150, "diaup");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy04a_Create_0, c, {double(hero->m_id)}), 0));
    EXPECT_TRUE(GameEqual(Var(c, "jumprd"), 10));
    Switch(c, "stand");
    CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy04a_Create_0, c, {double(hero->m_id)});
    EXPECT_TRUE(GameEqual(Var(c, "jumprd"), 10));
    Switch(c, "lie");
    Steps(c, 40);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Var(c, "jumprd"), 15));
    Set(c, g_var_jumprd, 39);
    Switch(c, "lie");
    Steps(c, 40);
    EXPECT_TRUE(GameEqual(Var(c, "jumprd"), 40));
    Set(c, g_var_jumprd, 10);
    Switch(c, "squat2");
    EXPECT_TRUE(GameEqual(Var(c, "jumprd"), 0));

    const struct
    {
        double jumprd, draw;
        const char* state;
    } choices[] = {{40, 39.9, "squat2"}, {40, 40, "walk"}, {0, 0, "walk"}, {40, 69.9, "walk"}, {40, 70, "walk2"}};
    for (const auto& k : choices) {
        SCOPED_TRACE(k.draw);
        // A walk's start draws its length too.
        ForcedDraws draws{k.draw, 0};
        Switch(c, "stand");
        Set(c, g_var_jumprd, k.jumprd);
        CallMethod(tsl_Script_walk_tsl_Object_o_enemy04a_Create_0, c, {});
        EXPECT_EQ(Anim(c), k.state);
    }
}

// The dive comes down where the hero stood when the jump began, whatever
// the hero did since, and lands hittable with its hitbox gone.
TEST_F(EnemyFamilyTest, Family04DiveLandsWhereTheHeroStoodAtTheJump)
{
    CInstance* hero = Hero(0, 150, 170);
    CInstance* c = Fighter(OBJ_o_enemy04a, 100, 150, "squat2");
    Target(c, hero);
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 20);
    ASSERT_EQ(Anim(c), "jump");
    SetBuiltin(hero, g_var_x, 250);
    Set(hero, g_var_by, 140);
    int steps = 0;
    for (; steps < 100 && Anim(c) == "jump"; ++steps)
        Step(c);
    ASSERT_EQ(Anim(c), "airkick");
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 150));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 10));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 16));
    for (; steps < 100 && Anim(c) == "airkick"; ++steps)
        Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 150));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 170));
    EXPECT_TRUE(GameEqual(Var(c, "by"), 170));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    EXPECT_EQ(HitboxOf(c), nullptr);
}
