// The fighter families 00 to 03, their stat variants and the training
// sandbag, on the enemy fixture's hero and director stand-ins, and the art
// and sounds of the later families in the demo data. Random draws are
// forced where a decision reads one.
#include "tests/game/EnemyFamilyFixture.h"

#include "audio/Audio_VoiceControl.h"
#include "graphics/sprites/MaskSprite.h"

#include <cmath>

// Each variant's row after its parent's whole Create: the numbers of its
// table, the parent's where it keeps them, diagonals from its own speeds.
TEST_F(EnemyFamilyTest, StatVariantsTakeTheirRowAfterTheParentsCreate)
{
    const struct
    {
        int32_t object;
        const char* name;
        double hp, ap, stand, walkX, walkY, head;
    } rows[] = {
        {OBJ_o_enemy00b, "Hask", 26, 6, 30, 0.8, 0.6, 0},       {OBJ_o_enemy00c, "Drom", 70, 7, 25, 0.85, 0.65, 0},
        {OBJ_o_enemy00e, "Zurr", 76, 8, 20, 0.95, 0.75, 0},     {OBJ_o_enemy01b, "Yev", 22, 5, 20, 1.2, 1, 1},
        {OBJ_o_enemy01c, "Pelk", 66, 6, 15, 1.25, 1.05, 1},     {OBJ_o_enemy01e, "Dorrin", 70, 7, 16, 1.35, 1.15, 1},
        {OBJ_o_enemy02b, "Krell", 46, 14, 15, 0.9, 0.7, 3},     {OBJ_o_enemy02c, "Quill", 105, 16, 15, 0.95, 0.75, 4},
        {OBJ_o_enemy02e, "Veyl", 110, 16, 15, 1, 0.8, 6},       {OBJ_o_enemy03b, "Voskar Jr.", 66, 12, 25, 0.9, 0.7, 17},
        {OBJ_o_enemy03c, "F.Voskar", 140, 14, 20, 1, 0.8, 17}, {OBJ_o_enemy03e, "S.Voskar", 146, 14, 16, 1, 0.8, 17},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CInstance* c = Spawn(row.object, 120, 150);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Text(c, "name"), row.name);
        EXPECT_TRUE(GameEqual(Var(c, "hp"), row.hp));
        EXPECT_TRUE(GameEqual(Var(c, "maxhp"), row.hp));
        EXPECT_TRUE(GameEqual(Var(c, "ap"), row.ap));
        EXPECT_TRUE(GameEqual(Var(c, "stand_tm"), row.stand));
        EXPECT_TRUE(GameEqual(Var(c, "walk_xspd"), row.walkX));
        EXPECT_TRUE(GameEqual(Var(c, "walk_yspd"), row.walkY));
        EXPECT_TRUE(GameEqual(Var(c, "walk_xspd2"), row.walkX * 0.8));
        EXPECT_TRUE(GameEqual(Var(c, "walk_yspd2"), row.walkY * 0.8));
        EXPECT_TRUE(GameEqual(Var(c, "head"), row.head));
        EXPECT_EQ(Anim(c), "wait");
    }
    EXPECT_TRUE(GameEqual(Var(Spawn(OBJ_o_enemy02c, 120, 150), "guard_rate"), 22));
    EXPECT_TRUE(GameEqual(Var(Spawn(OBJ_o_enemy02e, 120, 150), "guard_rate"), 24));
    EXPECT_TRUE(GameEqual(Var(Spawn(OBJ_o_enemy02b, 120, 150), "guard_rate"), 18));
}

// A hero exactly atk_dis away on x and aydis on the depth line is in reach:
// the walker stops, pauses stand_tm steps and punches; the hitbox lives from
// the punch's 8th step to its 16th and the punch ends at 22.
TEST_F(EnemyFamilyTest, Family00PunchesAHeroAtTheEdgeOfItsReach)
{
    CInstance* hero = Hero(0, 124, 156);
    CInstance* c = Fighter(OBJ_o_enemy00a, 100, 150, "walk");
    Target(c, hero);
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    Steps(c, 29);
    EXPECT_EQ(Anim(c), "stand");
    // The step that enters the punch is its first.
    Step(c);
    ASSERT_EQ(Anim(c), "punch");
    EXPECT_EQ(HitboxOf(c), nullptr);
    for (int step = 2; step <= 22; ++step) {
        SCOPED_TRACE(step);
        Step(c);
        EXPECT_EQ(HitboxOf(c) != nullptr, step >= 8 && step < 16);
        EXPECT_EQ(Anim(c), step < 22 ? "punch" : "stand");
    }
}

// The middle band: atk_dis + 32 away and off the depth line is walked
// diagonally on the second gait; one pixel farther, straight on the first.
TEST_F(EnemyFamilyTest, Family00WalksDiagonallyInTheMiddleBand)
{
    const struct
    {
        double ax, ay, xspd, yspd;
    } cases[] = {{56, 10, 0.64, 0.48}, {57, 10, 0.8, 0}, {56, 6, 0.8, 0}, {20, 10, 0, 0.6}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ax);
        CInstance* hero = Hero(0, 100 + k.ax, 150 + k.ay);
        CInstance* c = Fighter(OBJ_o_enemy00a, 100, 150, "walk");
        Target(c, hero);
        Step(c);
        EXPECT_EQ(Anim(c), "walk");
        EXPECT_TRUE(GameEqual(Var(c, "xspd"), k.xspd));
        EXPECT_TRUE(GameEqual(Var(c, "yspd"), k.yspd));
        Destroy(c);
        Destroy(hero);
    }
}

// A walk whose time runs out gives its target up and stands; the pause
// ends in a search for a target and a second full pause.
TEST_F(EnemyFamilyTest, Family00GivesUpAWalkThatRunsOutOfTime)
{
    CInstance* hero = Hero(0, 250, 150);
    CInstance* c = Fighter(OBJ_o_enemy00a, 100, 150, "walk");
    Target(c, hero);
    Set(c, g_var_act_time, 1);
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Var(c, "tag"), -4));
    Steps(c, 30);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Own(c, g_var_tag), hero->m_id));
    EXPECT_TRUE(GameEqual(Var(c, "act_time"), 30));
}

// The loop to the hero's far side: it passes off the hero's depth line,
// steps off the line first (unless a blocker lies 10 pixels up or 9 down the
// way it would step), and goes on as a straight walk once atk_dis beyond.
TEST_F(EnemyFamilyTest, Family00LoopsAroundTheHeroUnlessABlockerIsInTheWay)
{
    const struct
    {
        const char* name;
        double heroX, heroBy;
        bool blocker; // a wall whose box ends 4 pixels above the feet
        double tdir;  // 0: as the loop began
        const char* anim;
        double xspd, yspd;
    } cases[] = {
        {"on the line: step up and on", 200, 155, false, 0, "walk2", 0.64, -0.48},
        {"the step up is walled", 200, 155, true, 0, "walk", 0, 0},
        {"the step down is clear", 200, 145, true, 0, "walk2", 0.64, 0.48},
        {"off the line: pass", 200, 170, false, 0, "walk2", 0.8, 0},
        {"in reach: only step off", 120, 155, false, 0, "walk2", 0, -0.6},
        {"beyond the hero", 76, 155, false, 1, "walk", 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CInstance* wall = nullptr;
        if (k.blocker) {
            wall = Spawn(OBJ_o_block, 100, 146);
            SetBuiltin(wall, g_var_mask_index, 37);
        }
        CInstance* hero = Hero(0, k.heroX, k.heroBy);
        CInstance* c = Fighter(OBJ_o_enemy00a, 100, 150);
        Target(c, hero);
        Switch(c, "walk2");
        if (k.tdir != 0)
            Set(c, g_var_tdir, k.tdir);
        Step(c);
        EXPECT_EQ(Anim(c), k.anim);
        EXPECT_TRUE(GameEqual(Var(c, "xspd"), k.xspd));
        EXPECT_TRUE(GameEqual(Var(c, "yspd"), k.yspd));
        Destroy(c);
        Destroy(hero);
        if (wall != nullptr)
            Destroy(wall);
    }
}

// The guard: a draw under guard_rate in "stand" blocks, none in "walk2";
// the guard faces the attacker, retargets it and stays untouchable for its
// 16 steps.
TEST_F(EnemyFamilyTest, Family02GuardsOnDrawsBelowItsRateOnlyStandingOrWalking)
{
    CInstance* hero = Hero(0, 130, 150);
    {
        ForcedDraws draws({18});
        CInstance* c = Fighter(OBJ_o_enemy02a, 110, 150);
        MeleeHit(c, Hitbox(hero, 115, 150, 0));
        EXPECT_EQ(Anim(c), "hurt");
        EXPECT_TRUE(GameEqual(Var(c, "hp"), 75));
    }
    {
        ForcedDraws draws({0}); // the loop's length; the hit draws nothing
        CInstance* c = Fighter(OBJ_o_enemy02a, 110, 150, "walk2");
        MeleeHit(c, Hitbox(hero, 115, 150, 0));
        EXPECT_EQ(Anim(c), "hurt");
        EXPECT_EQ(ForcedDraws::Left(), 0u);
    }
    ForcedDraws draws({17});
    CInstance* c = Fighter(OBJ_o_enemy02a, 150, 150);
    SetBuiltin(c, g_var_image_xscale, 1);
    MeleeHit(c, Hitbox(hero, 145, 150, 0));
    EXPECT_EQ(Anim(c), "guard");
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 80));
    EXPECT_TRUE(GameEqual(Var(c, "tag"), hero->m_id));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_image_xscale), -1));
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 6));
    ASSERT_FALSE(Bars().empty());
    EXPECT_EQ(Bars().back().method, "set_e_bar");
    EXPECT_TRUE(GameEqual(Bars().back().count, 0));
    for (int step = 1; step <= 16; ++step) {
        SCOPED_TRACE(step);
        Step(c);
        EXPECT_EQ(Anim(c), step < 16 ? "guard" : "stand");
        EXPECT_TRUE(GameEqual(Var(c, "miss"), step < 16 ? 1 : 0));
    }
    EXPECT_EQ(ForcedDraws::Left(), 0u);
}

// The ambush: hidden in "wait3" until a hero is within 16 pixels on x, then
// 100 pixels above the hero's depth line, falling with an ap + 4 hitbox.
TEST_F(EnemyFamilyTest, Family02AmbushDropsOnAHeroWithin16Pixels)
{
    CInstance* c = Fighter(OBJ_o_enemy02a, 120, 150, "wait3");
    Set(c, g_var_miss, 1);
    SetBuiltin(c, g_var_visible, 0);
    CInstance* hero = Hero(0, 136.5, 170);
    Step(c);
    EXPECT_EQ(Anim(c), "wait3");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    SetBuiltin(hero, g_var_x, 136);
    Step(c);
    ASSERT_EQ(Anim(c), "down");
    EXPECT_TRUE(GameEqual(Var(c, "by"), 170));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 70));
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 120));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 18));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
    for (int i = 0; i < 40 && Anim(c) == "down"; ++i)
        Step(c);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_EQ(HitboxOf(c), nullptr);
}

// The dodge: a draw under rate (20 at first) dodges; each blow that lands
// with the dodge ready adds 5 up to 40; a spent dodge comes back, at 20,
// only when the enemy gets up from the floor.
TEST_F(EnemyFamilyTest, Family01DodgesOnDrawsBelowARisingRateUntilSpent)
{
    CInstance* hero = Hero(0, 100, 150);
    {
        ForcedDraws draws({19.9});
        CInstance* c = Fighter(OBJ_o_enemy01d, 110, 150);
        SetBuiltin(c, g_var_image_xscale, 1);
        MeleeHit(c, Hitbox(hero, 105, 150, 0));
        EXPECT_EQ(Anim(c), "dodge");
        EXPECT_TRUE(GameEqual(Var(c, "hp"), 50));
        EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
        EXPECT_TRUE(GameEqual(Var(c, "xspd"), -7));
    }
    ForcedDraws draws({20, 99, 99, 99, 99});
    CInstance* c = Fighter(OBJ_o_enemy01d, 110, 150);
    const double rates[] = {25, 30, 35, 40, 40};
    for (double rate : rates) {
        SCOPED_TRACE(rate);
        MeleeHit(c, Hitbox(hero, 105, 150, 0));
        EXPECT_EQ(Anim(c), "hurt");
        EXPECT_TRUE(GameEqual(Var(c, "rate"), rate));
        Switch(c, "stand");
    }
    draws.Queue(0);
    MeleeHit(c, Hitbox(hero, 105, 150, 0));
    EXPECT_EQ(Anim(c), "dodge");
    draws.Queue(0); // the walk's length when the dash ends
    Steps(c, 20);
    EXPECT_EQ(Anim(c), "walk");
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    // Spent: no draw, the blow lands and the rate stays.
    MeleeHit(c, Hitbox(hero, 105, 150, 0));
    EXPECT_EQ(Anim(c), "hurt");
    EXPECT_TRUE(GameEqual(Var(c, "rate"), 40));
    Switch(c, "lie");
    Steps(c, 40);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 1));
    EXPECT_TRUE(GameEqual(Var(c, "rate"), 20));
    EXPECT_EQ(ForcedDraws::Left(), 0u);
}

// The air kick is taken 56 to 64 pixels away on x and on the depth line,
// only with the kick ready; the step that takes it does not move.
TEST_F(EnemyFamilyTest, Family02dKicksFrom56To64PixelsAway)
{
    const struct
    {
        double ax, ay, ski;
        bool kicks;
    } cases[] = {{55, 0, 1, false}, {56, 0, 1, true}, {64, 0, 1, true}, {65, 0, 1, false}, {60, 7, 1, false}, {60, 0, 0, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ax);
        CInstance* hero = Hero(0, 100 + k.ax, 150 + k.ay);
        CInstance* c = Fighter(OBJ_o_enemy02d, 100, 150, "walk");
        Set(c, g_var_ski, k.ski);
        Target(c, hero);
        Step(c);
        EXPECT_EQ(Anim(c), k.kicks ? "airkick" : "walk");
        if (k.kicks) {
            EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 100));
            EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
            // The kick strikes from its 12th step and lands in "stand".
            Steps(c, 11);
            CInstance* box = HitboxOf(c);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 17));
            for (int i = 0; i < 60 && Anim(c) == "airkick"; ++i)
                Step(c);
            EXPECT_EQ(Anim(c), "stand");
            EXPECT_EQ(HitboxOf(c), nullptr);
            // Getting up from the floor gives the kick back.
            Switch(c, "lie");
            Steps(c, 40);
            EXPECT_EQ(Anim(c), "squat");
            EXPECT_TRUE(GameEqual(Var(c, "ski"), 1));
        }
        Destroy(c);
        Destroy(hero);
    }
}

// Two punches, each with a fresh hitbox, 14 steps apart.
TEST_F(EnemyFamilyTest, Family00dDoublePunchStrikesTwice14StepsApart)
{
    CInstance* c = Fighter(OBJ_o_enemy00d, 100, 150, "punch2");
    std::vector<int> strikes;
    CInstance* last = nullptr;
    for (int step = 1; step <= 36; ++step) {
        Step(c);
        CInstance* box = HitboxOf(c);
        if (box != nullptr && box != last)
            strikes.push_back(step);
        last = box;
    }
    EXPECT_EQ(strikes, (std::vector<int>{8, 22}));
    EXPECT_EQ(Anim(c), "stand");
}

// The back-off: 50 steps at 1.2 away from the facing, then a rush of up to
// 40 steps at 4 with a knock-down hitbox of ap + 10.
TEST_F(EnemyFamilyTest, Family03BacksOffThenRushes)
{
    CInstance* c = Fighter(OBJ_o_enemy03a, 200, 150, "walk3");
    SetBuiltin(c, g_var_image_xscale, 1);
    Switch(c, "stand");
    Switch(c, "walk3");
    Steps(c, 49);
    EXPECT_EQ(Anim(c), "walk3");
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), -1.2));
    Step(c);
    ASSERT_EQ(Anim(c), "rush");
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 4));
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 22));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
    Steps(c, 39);
    EXPECT_EQ(Anim(c), "rush");
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_EQ(HitboxOf(c), nullptr);
}

// The aimed rush keeps within 30 degrees of the horizontal.
TEST_F(EnemyFamilyTest, Family03dAimsItsRushWithin30Degrees)
{
    const struct
    {
        double dx, dy, dir;
    } cases[] = {{0, -20, 30}, {0, 20, 210}, {-20, -1, 180 - 2.862405}, {20, 0, 0}, {-10, -10, 150}, {0, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dir);
        CInstance* hero = Hero(0, 150 + k.dx, 150 + k.dy);
        CInstance* c = Fighter(OBJ_o_enemy03d, 150, 150);
        Target(c, hero);
        Switch(c, "rush");
        EXPECT_NEAR(Var(c, "dir"), k.dir, 1e-4);
        EXPECT_NEAR(Var(c, "xspd"), 4 * std::cos(k.dir * M_PI / 180), 1e-4);
        EXPECT_NEAR(Var(c, "yspd"), -4 * std::sin(k.dir * M_PI / 180), 1e-4);
        Destroy(c);
        Destroy(hero);
    }
}

// A back-off whose target was lost ends standing.
TEST_F(EnemyFamilyTest, Family03dStandsInsteadOfRushingWithoutATarget)
{
    CInstance* c = Fighter(OBJ_o_enemy03d, 150, 150, "walk3");
    Steps(c, 50);
    EXPECT_EQ(Anim(c), "stand");
}

// "wait3" of families 00 and 01: raised 4 pixels and untouchable until a
// hero is within 60 pixels on x, then back at the creation y.
TEST_F(EnemyFamilyTest, RaisedSleepersWakeForAHeroWithin60Pixels)
{
    const struct
    {
        int32_t object;
        const char* woken;
    } cases[] = {{OBJ_o_enemy01a, "walk"}, {OBJ_o_enemy00d, "stand"}, {OBJ_o_enemy00a, "stand"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.woken);
        CInstance* c = Spawn(k.object, 150, 150);
        Switch(c, "wait3");
        EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 146));
        EXPECT_TRUE(GameEqual(Var(c, "by"), 146));
        CInstance* hero = Hero(0, 211, 190);
        Step(c);
        EXPECT_EQ(Anim(c), "wait3");
        EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
        EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 146));
        SetBuiltin(hero, g_var_x, 210);
        Step(c);
        EXPECT_EQ(Anim(c), k.woken);
        EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
        EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 150));
        EXPECT_TRUE(GameEqual(Var(c, "by"), 150));
        Destroy(c);
        Destroy(hero);
    }
}

// The sandbag: every damage puts the refill 120 steps off, the alarm
// refills it to maxhp, and getting up from the floor refills it too.
TEST_F(EnemyFamilyTest, SandbagRefillsAfterAPauseAndOnGettingUp)
{
    CInstance* hero = Hero(0, 100, 150);
    CInstance* bag = Spawn(OBJ_o_bagwork0, 120, 150);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(Text(bag, "name"), "Darro");
    EXPECT_TRUE(GameEqual(Var(bag, "maxhp"), 200));
    Step(bag);
    ASSERT_EQ(Anim(bag), "stand");
    MeleeHit(bag, Hitbox(hero, 115, 150, 0, 30));
    EXPECT_TRUE(GameEqual(Var(bag, "hp"), 170));
    EXPECT_TRUE(GameEqual(Var(bag, "alarm", 1), 120));
    TestGame::Set(bag->m_id, "alarm", 40, 1);
    Switch(bag, "stand");
    MeleeHit(bag, Hitbox(hero, 115, 150, 0, 30));
    EXPECT_TRUE(GameEqual(Var(bag, "hp"), 140));
    EXPECT_TRUE(GameEqual(Var(bag, "alarm", 1), 120));
    tsl_Object_o_bagwork0_Alarm_1(bag, bag);
    EXPECT_TRUE(GameEqual(Var(bag, "hp"), 200));
    EXPECT_EQ(Bars().back().method, "update_bar");
    EXPECT_EQ(Bars().back().enemy, bag->m_id);

    MeleeHit(bag, Hitbox(hero, 115, 150, 1, 30));
    EXPECT_EQ(Anim(bag), "diaup");
    Switch(bag, "lie");
    Steps(bag, 40);
    EXPECT_EQ(Anim(bag), "squat");
    EXPECT_TRUE(GameEqual(Var(bag, "hp"), 200));
}

// Every family's drawing: a dying fighter is drawn on odd steps of the
// global step counter only.
TEST_F(EnemyFamilyTest, DyingFightersBlinkEveryOtherStep)
{
    Call(g_var_cam_set_pos, {0, 0});
    for (int32_t object : {OBJ_o_enemy00a, OBJ_o_enemy01a, OBJ_o_enemy02a, OBJ_o_enemy03a, OBJ_o_bagwork0, OBJ_o_enemy04a,
                           OBJ_o_enemy05a, OBJ_o_enemy05d, OBJ_o_enemy06a}) {
        SCOPED_TRACE(object);
        CInstance* c = Fighter(object, 160, 150);
        Set(c, g_var_hp, 0);
        Switch(c, "lie");
        ASSERT_EQ(Anim(c), "die");
        TestGame::Set(TestGame::kGlobal, "time", 0);
        const std::vector<uint8_t> hidden = Picture();
        TestGame::Set(TestGame::kGlobal, "time", 1);
        const std::vector<uint8_t> shown = Picture();
        SetBuiltin(c, g_var_visible, 0);
        const std::vector<uint8_t> absent = Picture();
        EXPECT_TRUE(hidden == absent);
        EXPECT_FALSE(shown == absent);
        Destroy(c);
    }
}

// The families 04 to 09 find what they ask for by number in the demo data:
// every frame their tables show, the portraits their heads name, boxes for
// the hitboxes' sprites and the sounds they play.
TEST_F(EnemyFamilyTest, Families04To09FindTheirArtAndSoundsInTheDemoData)
{
    const struct
    {
        int32_t object;
        int32_t lastFrame;
    } bodies[] = {
        {OBJ_o_enemy04a, 14}, {OBJ_o_enemy04b, 14}, {OBJ_o_enemy04c, 14}, {OBJ_o_enemy05a, 19}, {OBJ_o_enemy05b, 19},
        {OBJ_o_enemy05c, 19}, {OBJ_o_enemy05d, 19}, {OBJ_o_enemy05e, 19}, {OBJ_o_enemy06a, 17}, {OBJ_o_enemy06b, 17},
        {OBJ_o_enemy06c, 17}, {OBJ_o_enemy06d, 17}, {OBJ_o_enemy06e, 17}, {OBJ_o_enemy07a, 14}, {OBJ_o_enemy07b, 14},
        {OBJ_o_enemy07c, 19}, {OBJ_o_enemy07d, 14}, {OBJ_o_enemy07e, 14}, {OBJ_o_enemy08a, 26}, {OBJ_o_enemy08b, 26},
        {OBJ_o_enemy09a, 16}, {OBJ_o_enemy09b, 16}, {OBJ_o_enemy07_shadow, 19},
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.object);
        CInstance* c = Spawn(body.object, 120, 150);
        ASSERT_NE(c, nullptr);
        const MaskSprite* sprite = MaskSprite_Find(static_cast<int32_t>(Builtin(c, g_var_sprite_index)));
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->frameCount, body.lastFrame);
    }
    // The afterimage shows the figure of the fighter whose rush it trails.
    EXPECT_TRUE(GameEqual(Builtin(Spawn(OBJ_o_enemy07_shadow, 120, 150), g_var_sprite_index),
                          Builtin(Spawn(OBJ_o_enemy07c, 120, 150), g_var_sprite_index)));
    // The enemy bar's portraits, by head: 7 (Zeffa) to 28 (Morrok).
    constexpr int32_t kEnemyPortraits = 78;
    ASSERT_NE(MaskSprite_Find(kEnemyPortraits), nullptr);
    EXPECT_GT(MaskSprite_Find(kEnemyPortraits)->frameCount, 28);
    for (int32_t hitbox : {12, 23, 43, 92, 103, 129, 130, 142}) {
        SCOPED_TRACE(hitbox);
        const MaskSprite* sprite = MaskSprite_Find(hitbox);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->bboxRight, sprite->bboxLeft);
        EXPECT_GT(sprite->bboxBottom, sprite->bboxTop);
    }
    for (int32_t sound : {0, 20, 22, 25, 42})
        EXPECT_TRUE(Audio_SoundExists(sound)) << sound;
}
