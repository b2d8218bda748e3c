// The fighter families 04 to 06 and their stat variants, on the enemy
// fixture's hero and director stand-ins, random draws forced where a
// decision reads one.
#include "tests/game/EnemyFamilyFixture.h"

#include <utility>
#include <vector>

namespace {

// A hitbox as the enemy made it: power and kind.
using Strike = std::pair<double, double>;

// No value for a field an object does not have.
constexpr double kNone = -9999;

} // namespace

// The fixture's hero stand-in knows two states only; a hero that must react
// to a blow is a whole one, and the blow is its collision event.
class EnemyFamily0506Test : public EnemyFamilyTest
{
protected:
    CInstance* PlayingHero(double x, double by)
    {
        CInstance* hero = Spawn(OBJ_o_tarren, x, by);
        Set(hero, g_var_n, 0);
        Set(hero, g_var_by, by);
        Set(hero, g_var_miss, 0);
        Set(hero, g_var_miss_time, 0);
        Set(hero, g_var_born_time, 0);
        return hero;
    }
    static void Struck(CInstance* hero, CInstance* attack)
    {
        try {
            if (attack->m_objectIndex == OBJ_o_hitbox_e)
                tsl_Object_o_player_Collision_o_hitbox_e(hero, attack);
            else
                tsl_Object_o_player_Collision_o_bullet_e(hero, attack);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    static double HeroHp() { return TestGame::Real(TestGame::kGlobal, "hp", 0).value_or(-1); }
    // Steps until the enemy leaves state (at most limit); the steps taken.
    int StepsWhile(CInstance* c, const char* state, int limit = 300)
    {
        int steps = 0;
        for (; steps < limit && Anim(c) == state; ++steps)
            Step(c);
        return steps;
    }
};

// Every object of the families as its Create leaves it, variants after
// their parent's whole Create, diagonals from their own speeds, each below
// the parent the object table gives it.
TEST_F(EnemyFamilyTest, Families04To06TakeTheirStatsAndDrops)
{
    const struct
    {
        int32_t object;
        const char* name;
        double head, hp, ap, walkX, walkY, item, standTime, rate;
        int32_t parent;
        double mask;
    } rows[] = {
        {OBJ_o_enemy04a, "Scrag", 18, 250, 10, 1.2, 1, -1, 15, kNone, OBJ_o_enemy, 87},
        {OBJ_o_enemy04b, "Gorran", 18, 140, 10, 1.2, 1, OBJ_o_item05a, 15, kNone, OBJ_o_enemy04a, 87},
        {OBJ_o_enemy04c, "Gorran", 18, 130, 10, 1.2, 1, OBJ_o_item06a, 15, kNone, OBJ_o_enemy04a, 87},
        {OBJ_o_enemy05a, "Ruvo", 12, 66, 10, 1.3, 1.15, -1, 15, kNone, OBJ_o_enemy, 11},
        {OBJ_o_enemy05b, "Bramsey", 13, 46, 10, 1.3, 1.15, -1, 15, kNone, OBJ_o_enemy05a, 11},
        {OBJ_o_enemy05c, "Orvin", 14, 90, 12, 1.35, 1.15, -1, 12, kNone, OBJ_o_enemy05a, 11},
        {OBJ_o_enemy05d, "Brannoc", 15, 90, 11, 1.4, 1.2, -1, 13, 25, OBJ_o_enemy05a, 11},
        // The dodging fighter's kin, not its family's plain one.
        {OBJ_o_enemy05e, "Corvane", 16, 90, 12, 1.45, 1.25, -1, 12, 28, OBJ_o_enemy05d, 11},
        {OBJ_o_enemy06a, "Zeffa", 7, 50, 8, 1, 0.85, -1, 12, kNone, OBJ_o_enemy, 122},
        {OBJ_o_enemy06b, "Vixa", 8, 36, 8, 1, 0.85, -1, 12, kNone, OBJ_o_enemy06a, 122},
        {OBJ_o_enemy06c, "Nerra", 9, 80, 9, 1.1, 0.9, -1, 10, kNone, OBJ_o_enemy06a, 122},
        {OBJ_o_enemy06d, "Saffi", 10, 60, 9, 1.15, 0.95, -1, 10, kNone, OBJ_o_enemy06a, 122},
        {OBJ_o_enemy06e, "Venna", 11, 86, 10, 1.2, 1, -1, 12, kNone, OBJ_o_enemy06a, 122},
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
        EXPECT_TRUE(GameEqual(Var(c, "stand_tm"), row.standTime));
        EXPECT_TRUE(GameEqual(Var(c, "rate"), row.rate));
        EXPECT_EQ(Object_Find(row.object)->m_parentIndex, row.parent);
        EXPECT_TRUE(GameEqual(Builtin(c, g_var_mask_index), row.mask));
        EXPECT_GT(Var(c, "hw"), 0);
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
    // Five blows that land while it flies: each keeps it in "diaup".
    for (int i = 0; i < 5; ++i) {
        MeleeHit(c, Hitbox(hero, 95, 150, 0));
        EXPECT_EQ(Anim(c), "diaup");
    }
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 250 - 5 * 5));
    EXPECT_TRUE(GameEqual(Var(c, "jumprd"), 10));
    Switch(c, "stand");
    EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy04a_Create_0, c, {double(hero->m_id)}), 0));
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

// Ruvo's walk on the hero's line: the throw from 88 to 104 pixels with the
// weapon in hand, the special from 48 to 64 while allowed, the stop in
// reach, and off the line the middle band up to atk_dis + 40.
TEST_F(EnemyFamily0506Test, Family05WalkThrowsCrouchesOrClosesInByDistance)
{
    const struct
    {
        double ax, ay, wpn, ski;
        const char* state;
        double xspd, yspd;
    } cases[] = {
        {104, 0, 1, 1, "throw", 0, 0},   {88, 0, 1, 1, "throw", 0, 0},    {87, 0, 1, 1, "walk", 1.3, 0},
        {104, 0, 0, 1, "walk", 1.3, 0},  {48, 0, 1, 1, "squat2", 0, 0},   {64, 0, 0, 1, "squat2", 0, 0},
        {65, 0, 1, 1, "walk", 1.3, 0},   {48, 0, 1, 0, "walk", 1.3, 0},   {28, 6, 1, 1, "stand", 0, 0},
        {68, 10, 1, 1, "walk", 1.04, 0.92}, {68.1, 10, 1, 1, "walk", 1.3, 0}, {20, 10, 1, 1, "walk", 0, 1.15},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.ax << " " << k.ay << " wpn " << k.wpn << " ski " << k.ski);
        CInstance* hero = Hero(0, 100 + k.ax, 150 + k.ay);
        CInstance* c = Fighter(OBJ_o_enemy05a, 100, 150, "walk");
        Set(c, g_var_wpn, k.wpn);
        Set(c, g_var_ski, k.ski);
        Target(c, hero);
        Step(c);
        EXPECT_EQ(Anim(c), k.state);
        EXPECT_TRUE(GameEqual(Var(c, "xspd"), k.xspd));
        EXPECT_TRUE(GameEqual(Var(c, "yspd"), k.yspd));
        Destroy(c);
        Destroy(hero);
    }
}

// One draw of random(100) picks the walk, 75 and up the loop; one of
// random(10) the special, 6 and up the leap.
TEST_F(EnemyFamily0506Test, Family05DrawsPickWalkAndSpecial)
{
    CInstance* hero = Hero(0, 200, 150);
    CInstance* c = Fighter(OBJ_o_enemy05a, 100, 150);
    Target(c, hero);
    const struct
    {
        double draw;
        const char* state;
    } walks[] = {{74.9, "walk"}, {75, "walk2"}};
    for (const auto& k : walks) {
        ForcedDraws draws{k.draw, 0};
        Switch(c, "stand");
        CallMethod(tsl_Script_walk_tsl_Object_o_enemy05a_Create_0, c, {});
        EXPECT_EQ(Anim(c), k.state);
    }
    const struct
    {
        double draw;
        const char* state;
    } specials[] = {{5.9, "kick"}, {6, "airpunch"}};
    for (const auto& k : specials) {
        ForcedDraws draws{k.draw};
        Switch(c, "squat2");
        Steps(c, 20);
        EXPECT_EQ(Anim(c), k.state);
        EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    }
}

// The throw lets go of the weapon on its 18th step: object 102 in front at
// weapon height with ap + 8, which takes that much from the hero it meets;
// the weapon comes back only when the enemy gets up from the floor.
TEST_F(EnemyFamily0506Test, Family05ThrowsItsWeaponOnceUntilItGetsUp)
{
    CInstance* hero = PlayingHero(204, 150);
    CInstance* c = Fighter(OBJ_o_enemy05a, 100, 150, "walk");
    Target(c, hero);
    Step(c);
    ASSERT_EQ(Anim(c), "throw");
    Steps(c, 16);
    EXPECT_TRUE(TestGame::Find(OBJ_o_blt_e01).empty());
    Step(c);
    const std::vector<int32_t> thrown = TestGame::Find(OBJ_o_blt_e01);
    ASSERT_EQ(thrown.size(), 1u);
    CInstance* weapon = Instance_FindById(thrown[0]);
    EXPECT_TRUE(GameEqual(Builtin(weapon, g_var_x), 117));
    EXPECT_TRUE(GameEqual(Builtin(weapon, g_var_y), 135));
    EXPECT_TRUE(GameEqual(Own(weapon, g_var_ap), 18));
    EXPECT_TRUE(GameEqual(Var(c, "wpn"), 0));
    Steps(c, 10);
    EXPECT_EQ(Anim(c), "stand");
    Struck(hero, weapon);
    EXPECT_TRUE(GameEqual(HeroHp(), 125 - 18));

    Switch(c, "lie");
    Steps(c, 40);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Var(c, "wpn"), 1));
}

// Hidden in "wait3", the enemy drops from 100 pixels above the hero's line
// on a hero 16 pixels away, not 17, without moving that step; the drop
// lands into the crouch with its hitbox gone.
TEST_F(EnemyFamily0506Test, FamiliesDropFromHidingOnAHeroWithin16Pixels)
{
    const struct
    {
        int32_t object;
        double ap;
    } droppers[] = {{OBJ_o_enemy05a, 18}, {OBJ_o_enemy06a, 14}};
    for (const auto& d : droppers) {
        for (double gap : {16.0, 17.0}) {
            SCOPED_TRACE(testing::Message() << d.object << " gap " << gap);
            CInstance* hero = Hero(0, 100 + gap, 170);
            CInstance* c = Spawn(d.object, 100, 150);
            Switch(c, "wait3");
            Step(c);
            if (gap > 16) {
                EXPECT_EQ(Anim(c), "wait3");
                EXPECT_FALSE(Builtin(c, g_var_visible));
                EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
            } else {
                ASSERT_EQ(Anim(c), "down");
                EXPECT_TRUE(GameEqual(Var(c, "by"), 170));
                EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 70));
                EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
                CInstance* box = HitboxOf(c);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(GameEqual(Own(box, g_var_ap), d.ap));
                EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
                StepsWhile(c, "down");
                EXPECT_EQ(Anim(c), "squat");
                EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 170));
                EXPECT_EQ(HitboxOf(c), nullptr);
            }
            Destroy(c);
            Destroy(hero);
        }
    }
}

// The leaping punch flies 4 pixels a step from a 4-pixel jump with its
// knock-down fist, and lands into the crouch; being hurt allows the special
// again.
TEST_F(EnemyFamily0506Test, Family05LeapingPunchLandsIntoTheCrouch)
{
    CInstance* hero = Hero(0, 200, 150);
    CInstance* c = Fighter(OBJ_o_enemy05a, 100, 150);
    Target(c, hero);
    SetBuiltin(c, g_var_image_xscale, 1);
    Set(c, g_var_ski, 0);
    Switch(c, "airpunch");
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 16));
    EXPECT_TRUE(GameEqual(Own(box, g_var_xd), 0));
    Step(c);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 104));
    EXPECT_LT(Builtin(c, g_var_y), 150);
    StepsWhile(c, "airpunch");
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 150));
    EXPECT_EQ(HitboxOf(c), nullptr);
    CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, c, {1});
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 1));
}

// The dodge: on the ground with the dodge ready, a draw below rate (within
// the game's tolerance) dodges; every blow that lands meanwhile raises the
// chance by 5 up to 40. In the air the rate stays and nothing dodges.
TEST_F(EnemyFamily0506Test, Family05dDodgesBelowARisingRate)
{
    CInstance* hero = Hero(0, 100, 150);
    const struct
    {
        double draw;
        bool dodges;
    } edges[] = {{24.9, true}, {25, false}, {24.999995, false}};
    for (const auto& k : edges) {
        SCOPED_TRACE(k.draw);
        ForcedDraws draws{k.draw};
        CInstance* c = Fighter(OBJ_o_enemy05d, 110, 150);
        SetBuiltin(c, g_var_image_xscale, 1);
        MeleeHit(c, Hitbox(hero, 105, 150, 0));
        EXPECT_EQ(Anim(c), k.dodges ? "dodge" : "hurt");
        EXPECT_TRUE(GameEqual(Var(c, "hp"), k.dodges ? 90 : 85));
        EXPECT_TRUE(GameEqual(Var(c, "rate"), k.dodges ? 25 : 30));
        if (k.dodges) {
            // It turned to the attacker on its left and slides right.
            EXPECT_TRUE(GameEqual(Var(c, "xspd"), 7));
            EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
            EXPECT_TRUE(GameEqual(Var(c, "dge"), 0));
        }
        Destroy(c);
    }
    const struct
    {
        int32_t object;
        std::vector<double> rates;
    } climbs[] = {{OBJ_o_enemy05d, {30, 35, 40, 40}}, {OBJ_o_enemy05e, {33, 38, 40, 40}}};
    for (const auto& k : climbs) {
        SCOPED_TRACE(k.object);
        ForcedDraws draws{99, 99, 99, 99};
        CInstance* c = Fighter(k.object, 110, 150);
        for (double rate : k.rates) {
            MeleeHit(c, Hitbox(hero, 105, 150, 0));
            EXPECT_EQ(Anim(c), "hurt");
            EXPECT_TRUE(GameEqual(Var(c, "rate"), rate));
            Switch(c, "stand");
        }
        Switch(c, "airpunch");
        EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_defend_action_tsl_Object_o_enemy05d_Create_0, c, {double(hero->m_id)}), 0));
        EXPECT_TRUE(GameEqual(Var(c, "rate"), 40));
        EXPECT_EQ(ForcedDraws::Left(), 0u);
    }
}

// The slide keeps nine tenths of its speed each step for 18 steps, then
// walks at the attacker hittable; after a dodge blows land until a
// knock-down readies it again at 25.
TEST_F(EnemyFamily0506Test, Family05dSlidesAwayAndDodgesAgainOnlyAfterGettingUp)
{
    CInstance* hero = Hero(0, 100, 150);
    ForcedDraws draws{0};
    CInstance* c = Fighter(OBJ_o_enemy05e, 110, 150);
    MeleeHit(c, Hitbox(hero, 105, 150, 0));
    ASSERT_EQ(Anim(c), "dodge");
    Step(c);
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 6.3));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 116.3));
    Step(c);
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 5.67));
    MeleeHit(c, Hitbox(hero, Builtin(c, g_var_x), 150, 0));
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 90));
    draws.Queue(0); // the walk
    draws.Queue(0); // its length
    Steps(c, 16);
    EXPECT_EQ(Anim(c), "walk");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    MeleeHit(c, Hitbox(hero, Builtin(c, g_var_x), 150, 0));
    EXPECT_EQ(Anim(c), "hurt");
    EXPECT_TRUE(GameEqual(Var(c, "rate"), 28));
    Switch(c, "lie");
    Steps(c, 40);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Var(c, "dge"), 1));
    EXPECT_TRUE(GameEqual(Var(c, "rate"), 25));
    EXPECT_EQ(ForcedDraws::Left(), 0u);
}

// Zeffa's combo in which every punch lands: three ordinary fists of 8, a
// knock-down of 12, then "stand"; each fist takes its power from a hero.
TEST_F(EnemyFamily0506Test, Family06ComboGoesOnWhileItsPunchesLand)
{
    CInstance* hero = PlayingHero(120, 150);
    CInstance* c = Fighter(OBJ_o_enemy06a, 100, 150);
    Target(c, hero);
    Switch(c, "punch");
    std::vector<Strike> strikes;
    CInstance* last = nullptr;
    for (int step = 0; step < 120 && Anim(c) == "punch"; ++step) {
        Step(c);
        CInstance* box = HitboxOf(c);
        if (box != nullptr && box != last) {
            strikes.emplace_back(Own(box, g_var_ap), Own(box, g_var_kind));
            const double before = HeroHp();
            Struck(hero, box);
            EXPECT_TRUE(GameEqual(HeroHp(), before - Own(box, g_var_ap)));
            EXPECT_TRUE(GameEqual(Var(c, "hit"), 1));
            // The hero is ready for the next blow.
            Set(hero, g_var_miss, 0);
            Switch(hero, "stand");
        }
        last = box;
    }
    EXPECT_EQ(strikes, (std::vector<Strike>{{8, 0}, {8, 0}, {8, 0}, {12, 1}}));
    EXPECT_EQ(Anim(c), "stand");
}

// The leap kick answers only a hittable hero in the air within 32 pixels on
// x and on the depth line, and only while armed.
TEST_F(EnemyFamily0506Test, Family06LeapsOnlyAtAnAirborneHeroNearby)
{
    const struct
    {
        double ax, heroEvent, heroMiss, ski;
        const char* walk;
        const char* state;
    } cases[] = {
        {32, 3, 0, 1, "walk", "squat2"},  {32, 3, 0, 1, "walk2", "squat2"}, {33, 3, 0, 1, "walk", "walk"},
        {20, 0, 0, 1, "walk", "stand"},   {32, 3, 1, 1, "walk", "walk"},    {32, 3, 0, 0, "walk", "walk"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.ax << " event " << k.heroEvent << " miss " << k.heroMiss << " ski " << k.ski << " " << k.walk);
        CInstance* hero = Hero(0, 100 + k.ax, 150);
        Set(hero, g_var_anim_event, k.heroEvent);
        Set(hero, g_var_miss, k.heroMiss);
        CInstance* c = Fighter(OBJ_o_enemy06a, 100, 150, k.walk);
        Set(c, g_var_ski, k.ski);
        Target(c, hero);
        Step(c);
        EXPECT_EQ(Anim(c), k.state);
        Destroy(c);
        Destroy(hero);
    }
}

// The leap: 4 steps of crouch, then 24 steps in which hits are ignored, the
// kick's knock-down of ap + 8 out from step 4 to step 24, drifting back at
// half a pixel a step; it lands into the crouch, and the kick stays spent
// until the enemy is hurt.
TEST_F(EnemyFamily0506Test, Family06LeapKickIsUntouchableFor24Steps)
{
    CInstance* hero = Hero(0, 120, 150);
    CInstance* c = Fighter(OBJ_o_enemy06a, 100, 150, "squat2");
    Target(c, hero);
    SetBuiltin(c, g_var_image_xscale, 1);
    Steps(c, 4);
    ASSERT_EQ(Anim(c), "airkick");
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    for (int step = 1; step <= 24; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
        MeleeHit(c, Hitbox(hero, Builtin(c, g_var_x), 150, 0));
        EXPECT_TRUE(GameEqual(Var(c, "hp"), 50));
        Step(c);
        EXPECT_EQ(HitboxOf(c) != nullptr, step >= 4 && step < 24);
        if (step == 4) {
            EXPECT_TRUE(GameEqual(Own(HitboxOf(c), g_var_ap), 16));
            EXPECT_TRUE(GameEqual(Own(HitboxOf(c), g_var_kind), 1));
        }
    }
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 88));
    StepsWhile(c, "airkick");
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 150));
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 0));
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    MeleeHit(c, Hitbox(hero, Builtin(c, g_var_x), 150, 0));
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 45));
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 1));
}

// A walk that runs out of time or loses its target stands and allows the
// special again; a loop that runs out forgets its target and leaves the
// special as it was.
TEST_F(EnemyFamily0506Test, Family05WalkGivingUpAllowsTheSpecial)
{
    const struct
    {
        const char* state;
        bool target;
        double ski;
    } cases[] = {{"walk", true, 1}, {"walk", false, 1}, {"walk2", true, 0}, {"walk2", false, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.state << (k.target ? " out of time" : " without a target"));
        CInstance* hero = Hero(0, 250, 170);
        CInstance* c = Fighter(OBJ_o_enemy05a, 100, 150, k.state);
        if (k.target)
            Target(c, hero);
        Set(c, g_var_act_time, 1);
        Set(c, g_var_ski, 0);
        Step(c);
        EXPECT_EQ(Anim(c), "stand");
        EXPECT_TRUE(GameEqual(Own(c, g_var_tag), -4));
        EXPECT_TRUE(GameEqual(Var(c, "ski"), k.ski));
        Destroy(c);
        Destroy(hero);
    }
}
