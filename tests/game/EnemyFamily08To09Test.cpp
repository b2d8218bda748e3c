// The bruiser of family 08 with its guard and grab, the gunner of family 09
// with its combo, lunge and volleys, and their stat variants, on the enemy
// fixture's director stand-in; the grab and the shots meet a real hero.
#include "tests/game/EnemyFamilyFixture.h"

#include <utility>
#include <vector>

namespace {

// A hitbox as the enemy made it: power and kind.
using Strike = std::pair<double, double>;

class EnemyFamily08To09Test : public EnemyFamilyTest
{
protected:
    // A hero with its own states, standing on its depth line.
    CInstance* RealHero(double x, double by)
    {
        CInstance* hero = Spawn(OBJ_o_tarren, x, by);
        if (hero == nullptr)
            return nullptr;
        Set(hero, g_var_n, 0);
        Set(hero, g_var_by, by);
        Switch(hero, "stand");
        return hero;
    }
    void Touch(CInstance* enemy, CInstance* hero)
    {
        try {
            tsl_Object_o_enemy08a_Collision_o_player(enemy, hero);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    void Shot(CInstance* hero, CInstance* bullet)
    {
        try {
            tsl_Object_o_player_Collision_o_bullet_e(hero, bullet);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    static double HeroHealth() { return *TestGame::Real(TestGame::kGlobal, "hp", 0); }
    // A grab of hero, started by a walking Ombrel to its left.
    CInstance* Grabbing(CInstance* hero)
    {
        CInstance* c = Fighter(OBJ_o_enemy08a, Builtin(hero, g_var_x) - 20, Own(hero, g_var_by), "walk");
        Touch(c, hero);
        return c;
    }
};

} // namespace

// Every object of the two families as its Create leaves it, the variants
// after their parent's whole Create, each below the parent the object table
// gives it.
TEST_F(EnemyFamily08To09Test, Families08And09TakeTheirStatsAndDrops)
{
    const struct
    {
        int32_t object;
        const char* name;
        double head, hp, ap, walkX, walkY, standTime, item;
        int32_t parent;
        double mask;
    } rows[] = {
        {OBJ_o_enemy08a, "Ombrel", 19, 280, 14, 1.2, 1, 10, -1, OBJ_o_enemy, 87},
        {OBJ_o_enemy08b, "Lumek", 19, 130, 14, 1.2, 1, 10, OBJ_o_item06a, OBJ_o_enemy08a, 87},
        {OBJ_o_enemy09a, "Vorlan", 23, 360, 10, 2, 1.8, 12, -1, OBJ_o_enemy, 59},
        {OBJ_o_enemy09b, "Morrok", 28, 130, 10, 2, 1.8, 12, OBJ_o_item06a, OBJ_o_enemy09a, 59},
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
        EXPECT_TRUE(GameEqual(Var(c, "walk_xspd2"), row.walkX * 0.8));
        EXPECT_TRUE(GameEqual(Var(c, "walk_yspd2"), row.walkY * 0.8));
        EXPECT_TRUE(GameEqual(Var(c, "stand_tm"), row.standTime));
        EXPECT_TRUE(GameEqual(Var(c, "item"), row.item));
        EXPECT_TRUE(GameEqual(Var(c, "ski"), 1));
        EXPECT_EQ(Object_Find(row.object)->m_parentIndex, row.parent);
        EXPECT_TRUE(GameEqual(Builtin(c, g_var_mask_index), row.mask));
        EXPECT_GT(Var(c, "hw"), 0);
        EXPECT_EQ(Anim(c), "wait");
    }
    // The guard of the variant counts from its own health.
    EXPECT_TRUE(GameEqual(Var(Spawn(OBJ_o_enemy08b, 120, 150), "old_hp"), 130));
    EXPECT_TRUE(GameEqual(Var(Spawn(OBJ_o_enemy09a, 120, 150), "fire_time"), 1200));
}

// A dying variant leaves its drop; the full fighters leave nothing.
TEST_F(EnemyFamily08To09Test, OnlyTheVariantsDrop)
{
    for (int32_t object : {OBJ_o_enemy08a, OBJ_o_enemy09a, OBJ_o_enemy08b, OBJ_o_enemy09b})
        CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, Fighter(object, 120, 160), {500});
    EXPECT_EQ(TestGame::Find(OBJ_o_item06a).size(), 2u);
}

// The guard blocks a hit on the ground once 40 points of damage piled up,
// spending 70 of them; an unblocked hit adds its damage.
TEST_F(EnemyFamily08To09Test, TheGuardAnswersPiledUpDamage)
{
    const struct
    {
        double hurt;
        const char* state;
        bool pow;
        bool blocked;
        double hurtAfter;
    } cases[] = {
        {40, "stand", false, true, 0},   {100, "walk", false, true, 30}, {39, "stand", false, false, 44},
        {100, "diaup", false, false, 105}, {100, "stand", true, false, 105},
    };
    CInstance* hero = Hero(0, 130, 150);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hurt);
        SCOPED_TRACE(k.state);
        CInstance* c = Fighter(OBJ_o_enemy08a, 120, 150, k.state);
        Set(c, g_var_hurt_hp, k.hurt);
        MeleeHit(c, Hitbox(hero, 125, 150, 0, 5, 6, 1, k.pow));
        EXPECT_TRUE(GameEqual(Var(c, "hp"), k.blocked ? 280 : 275));
        EXPECT_TRUE(GameEqual(Var(c, "hurt_hp"), k.hurtAfter));
        EXPECT_EQ(Anim(c) == "stand2", k.blocked);
        Destroy(c);
    }
}

// The guard stands untouchable for 40 steps and then runs at the hero; the
// run is untouchable too and grabs the hero it reaches.
TEST_F(EnemyFamily08To09Test, AGuardEndsInARunThatGrabs)
{
    CInstance* hero = RealHero(200, 150);
    CInstance* c = Fighter(OBJ_o_enemy08a, 120, 150);
    Target(c, hero);
    Switch(c, "stand2");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 39);
    EXPECT_EQ(Anim(c), "stand2");
    Step(c);
    ASSERT_EQ(Anim(c), "run");
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 3));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    // The run moves from the step it starts.
    Steps(c, 20);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_x), 183));
    Touch(c, hero);
    EXPECT_EQ(Anim(c), "kiss");
    EXPECT_EQ(Anim(hero), "bekiss");
}

// A walker grabs a hero on the ground one depth line beyond its reach, a
// runner any hero two lines beyond; nothing else grabs.
TEST_F(EnemyFamily08To09Test, TheGrabReachesFurtherRunning)
{
    const struct
    {
        const char* state;
        bool heroInAir;
        double depth;
        bool grabs;
    } cases[] = {
        {"walk", false, 7, true},  {"walk", false, 8, false}, {"run", false, 8, true}, {"run", false, 9, false},
        {"walk", true, 0, false},  {"run", true, 0, true},    {"punch", false, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.state);
        SCOPED_TRACE(k.depth);
        CInstance* hero = RealHero(140, 150 + k.depth);
        if (k.heroInAir)
            Set(hero, g_var_anim_event, 3);
        CInstance* c = Fighter(OBJ_o_enemy08a, 120, 150);
        Target(c, hero);
        Switch(c, k.state);
        Touch(c, hero);
        EXPECT_EQ(Anim(c) == "kiss", k.grabs);
        EXPECT_EQ(Anim(hero) == "bekiss", k.grabs);
        Destroy(c);
        Destroy(hero);
    }
}

// A hero that cannot be hurt now is not grabbed.
TEST_F(EnemyFamily08To09Test, AnUntouchableHeroIsNotGrabbed)
{
    for (const VariableSlotRecord* guard : {&g_var_miss, &g_var_miss_time, &g_var_born_time}) {
        CInstance* hero = RealHero(140, 150);
        Set(hero, *guard, guard == &g_var_miss ? 1 : 1001);
        CInstance* c = Grabbing(hero);
        EXPECT_EQ(Anim(c), "walk");
        Destroy(c);
        Destroy(hero);
    }
}

// The grab lifts the hero in front, squeezes it twice for 10, hurts it for
// 12 more and throws it off at step 48; the enemy lets go at step 60.
TEST_F(EnemyFamily08To09Test, TheGrabHoldsSqueezesAndThrowsTheHero)
{
    CInstance* hero = RealHero(140, 150);
    CInstance* c = Grabbing(hero);
    ASSERT_EQ(Anim(c), "kiss");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    EXPECT_TRUE(GameEqual(Var(hero, "miss"), 1));
    EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x), 144));
    EXPECT_TRUE(GameEqual(Builtin(hero, g_var_y), 138));
    EXPECT_TRUE(GameEqual(Builtin(hero, g_var_image_xscale), -1));
    const struct
    {
        int step;
        double x, y, health;
        const char* state;
    } holds[] = {
        {8, 136, 134, 125, "bekiss"},  {16, 140, 130, 115, "bekiss2"}, {24, 136, 134, 115, "bekiss2"},
        {32, 140, 130, 105, "bekiss2"}, {40, 136, 134, 105, "bekiss2"}, {48, 140, 130, 93, "diaup"},
    };
    int step = 0;
    for (const auto& h : holds) {
        SCOPED_TRACE(h.step);
        Steps(c, h.step - step);
        step = h.step;
        EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x), h.x));
        EXPECT_TRUE(GameEqual(Builtin(hero, g_var_y), h.y));
        EXPECT_TRUE(GameEqual(HeroHealth(), h.health));
        EXPECT_EQ(Anim(hero), h.state);
    }
    EXPECT_TRUE(GameEqual(Var(hero, "xspd"), 2));
    EXPECT_TRUE(GameEqual(Var(hero, "yspd"), -5));
    Steps(c, 11);
    EXPECT_EQ(Anim(c), "kiss");
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
}

// A squeeze that empties the hero's health knocks it away at once and the
// grab ends at the next hold.
TEST_F(EnemyFamily08To09Test, ASqueezeThatFinishesTheHeroEndsTheGrab)
{
    CInstance* hero = RealHero(140, 150);
    CInstance* c = Grabbing(hero);
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "hp", 10, 0));
    Steps(c, 16);
    EXPECT_EQ(Anim(hero), "diaup");
    EXPECT_TRUE(GameEqual(HeroHealth(), 0));
    EXPECT_TRUE(GameEqual(Own(c, g_var_tag), -4));
    Steps(c, 7);
    EXPECT_EQ(Anim(c), "kiss");
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
}

// A grab cut short by the wave's end or the enemy's removal throws the held
// hero off instead of leaving it frozen and untouchable.
TEST_F(EnemyFamily08To09Test, AGrabCutShortLetsTheHeroGo)
{
    for (const bool waveEnd : {true, false}) {
        SCOPED_TRACE(waveEnd ? "wave end" : "removed");
        CInstance* hero = RealHero(140, 150);
        CInstance* c = Grabbing(hero);
        Steps(c, 20);
        ASSERT_EQ(Anim(hero), "bekiss2");
        if (waveEnd) {
            UserEvent(c, 5);
            EXPECT_EQ(Anim(c), "diaup");
        } else {
            Destroy(c);
        }
        EXPECT_EQ(Anim(hero), "diaup");
        EXPECT_TRUE(GameEqual(Var(hero, "xspd"), 2));
        EXPECT_TRUE(GameEqual(Var(hero, "yspd"), -5));
        EXPECT_TRUE(GameEqual(HeroHealth(), 115));
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "hp", 125, 0));
        Destroy(hero);
        if (waveEnd)
            Destroy(c);
    }
}

// A hold whose hero is gone does nothing: the squeezes and the throw of a
// hero that vanished are skipped without a fault, and the next lift ends
// the grab standing.
TEST_F(EnemyFamily08To09Test, AGrabWhoseHeroIsGoneSkipsItsPositions)
{
    CInstance* hero = RealHero(140, 150);
    CInstance* c = Grabbing(hero);
    Steps(c, 8);
    const double held = hero->m_id;
    Destroy(hero);
    // The hold of the very step the hero went, before the enemy's own step
    // drops the target: nothing is held, nothing is hurt.
    Set(c, g_var_tag, held);
    for (double position : {2.0, 4.0, 6.0}) {
        SCOPED_TRACE(position);
        CallMethod(tsl_Script_kiss_update_tsl_Object_o_enemy08a_Other_10, c, {position});
        EXPECT_EQ(Anim(c), "kiss");
        EXPECT_TRUE(GameEqual(HeroHealth(), 125));
    }
    CallMethod(tsl_Script_kiss_update_tsl_Object_o_enemy08a_Other_10, c, {3});
    EXPECT_EQ(Anim(c), "stand");

    // Stepped: the squeeze at step 16 finds no target and passes, the lift
    // at step 24 ends the grab.
    CInstance* second = RealHero(140, 150);
    CInstance* other = Grabbing(second);
    Steps(other, 10);
    Destroy(second);
    Steps(other, 6);
    EXPECT_EQ(Anim(other), "kiss");
    EXPECT_TRUE(GameEqual(Own(other, g_var_tag), -4));
    Steps(other, 8);
    EXPECT_EQ(Anim(other), "stand");
    EXPECT_TRUE(GameEqual(HeroHealth(), 125));
}

// Only the enemy that holds the hero lets it go: another that has the same
// hero as its target leaves the hold alone when it goes.
TEST_F(EnemyFamily08To09Test, AnEnemyThatDoesNotHoldTheHeroLeavesTheHoldAlone)
{
    CInstance* hero = RealHero(140, 150);
    CInstance* holder = Grabbing(hero);
    CInstance* onlooker = Fighter(OBJ_o_enemy08a, 200, 150, "walk");
    Target(onlooker, hero);
    Steps(holder, 20);
    ASSERT_EQ(Anim(hero), "bekiss2");
    Destroy(onlooker);
    EXPECT_EQ(Anim(hero), "bekiss2");
    EXPECT_EQ(Anim(holder), "kiss");
    Steps(holder, 28);
    EXPECT_EQ(Anim(hero), "diaup");
    EXPECT_TRUE(GameEqual(HeroHealth(), 93));
}

// The jab lives from step 6 to 18; a landed one backs off on a draw below
// 4 of 10, a missed one with the hero in reach jabs again.
TEST_F(EnemyFamily08To09Test, TheJabBacksOffOnlyAfterItLanded)
{
    const struct
    {
        bool landed;
        double draw;
        const char* next;
    } cases[] = {{true, 3.9, "back"}, {true, 4, "punch"}, {false, 0, "punch"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.draw);
        ForcedDraws draws{k.draw};
        CInstance* hero = Hero(0, 150, 150);
        CInstance* c = Fighter(OBJ_o_enemy08a, 120, 150, "punch");
        Target(c, hero);
        Steps(c, 6);
        CInstance* box = HitboxOf(c);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 14));
        EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 0));
        if (k.landed)
            Set(c, g_var_hit, 1);
        Steps(c, 12);
        EXPECT_EQ(HitboxOf(c), nullptr);
        Steps(c, 6);
        EXPECT_EQ(Anim(c), k.next);
        if (!k.landed) {
            EXPECT_EQ(ForcedDraws::Left(), 1u) << "a jab that missed draws nothing";
        }
        Destroy(c);
        Destroy(hero);
    }
}

// "back" retreats at 1.5 pixels a step for 50 steps, the dash starting on
// the last; the dash creeps at the hero for 12 steps, then lunges at 8
// pixels a step, slowing by 8 % a step, with a knock-down hitbox of ap + 6
// until its 30th step.
TEST_F(EnemyFamily08To09Test, TheBackstepLeadsToTheDash)
{
    CInstance* hero = Hero(0, 200, 150);
    CInstance* c = Fighter(OBJ_o_enemy08a, 120, 150, "back");
    Target(c, hero);
    Steps(c, 49);
    EXPECT_EQ(Anim(c), "back");
    EXPECT_NEAR(Builtin(c, g_var_x), 120 - 49 * 1.5, 1e-4);
    Step(c);
    ASSERT_EQ(Anim(c), "punch3");
    Steps(c, 11);
    EXPECT_NEAR(Builtin(c, g_var_x), 120 - 49 * 1.5 + 12 * 2, 1e-4);
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 20));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
    double x = Builtin(c, g_var_x), speed = 8;
    for (int step = 13; step < 30; ++step) {
        Step(c);
        speed *= 0.92;
        x += speed;
    }
    EXPECT_NEAR(Builtin(c, g_var_x), x, 1e-3);
    EXPECT_NE(HitboxOf(c), nullptr);
    Step(c);
    EXPECT_NEAR(Builtin(c, g_var_x), x + speed * 0.92, 1e-3);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_EQ(HitboxOf(c), nullptr);
}

// The uppercut answers a hittable hero in the air within 32 pixels, once
// per knock-down, untouchable throughout.
TEST_F(EnemyFamily08To09Test, TheUppercutMeetsAHeroInTheAirOncePerKnockDown)
{
    CInstance* hero = Hero(0, 152, 150);
    Set(hero, g_var_anim_event, 3);
    CInstance* c = Fighter(OBJ_o_enemy08a, 120, 150);
    Target(c, hero);
    Steps(c, 10);
    ASSERT_EQ(Anim(c), "punch2");
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    Steps(c, 8);
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 16));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
    Steps(c, 15);
    EXPECT_EQ(Anim(c), "walk");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    // Spent, the enemy jabs the same hero instead; a knock-down recharges it.
    Switch(c, "stand");
    Steps(c, 10);
    EXPECT_EQ(Anim(c), "punch");
    Switch(c, "lie");
    Steps(c, 40);
    EXPECT_EQ(Anim(c), "squat");
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 1));
}

// The four-hit combo: three jabs at ap and a knock-down finisher at ap + 4,
// each hitbox gone 3 steps later; it ends standing at step 27.
TEST_F(EnemyFamily08To09Test, TheGunnersComboEndsAtStep27)
{
    CInstance* hero = Hero(0, 140, 150);
    CInstance* c = Fighter(OBJ_o_enemy09a, 120, 150, "punch");
    Target(c, hero);
    std::vector<Strike> strikes;
    CInstance* last = nullptr;
    int steps = 0;
    for (; steps < 100 && Anim(c) == "punch"; ++steps) {
        Step(c);
        CInstance* box = HitboxOf(c);
        if (box != nullptr && box != last)
            strikes.emplace_back(Own(box, g_var_ap), Own(box, g_var_kind));
        last = box;
    }
    EXPECT_EQ(steps, 27);
    EXPECT_EQ(strikes, (std::vector<Strike>{{10, 0}, {10, 0}, {10, 0}, {14, 1}}));
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_EQ(HitboxOf(c), nullptr);
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
}

// The lunge starts on the hero's line at 100 to 120 pixels from the
// straight walk, 100 to 116 from the walk round.
TEST_F(EnemyFamily08To09Test, TheLungeStartsInItsBand)
{
    const struct
    {
        const char* walk;
        double ax;
        bool lunges;
    } cases[] = {
        {"walk", 99, false},   {"walk", 100, true},   {"walk", 120, true},   {"walk", 121, false},
        {"walk2", 100, true},  {"walk2", 116, true},  {"walk2", 117, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.walk);
        SCOPED_TRACE(k.ax);
        CInstance* hero = Hero(0, 120 + k.ax, 150);
        CInstance* c = Fighter(OBJ_o_enemy09a, 120, 150);
        Target(c, hero);
        Switch(c, k.walk);
        Step(c);
        EXPECT_EQ(Anim(c) == "punch2", k.lunges);
        Destroy(c);
        Destroy(hero);
    }
}

// The lunge winds up untouchable for 20 steps, flies 23 steps with a
// knock-down hitbox of ap + 10, 7 pixels a step until it lands standing.
TEST_F(EnemyFamily08To09Test, TheLungeFliesAndLandsStanding)
{
    CInstance* hero = Hero(0, 230, 150);
    CInstance* c = Fighter(OBJ_o_enemy09a, 120, 150, "walk");
    Target(c, hero);
    Step(c);
    ASSERT_EQ(Anim(c), "punch2");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    EXPECT_TRUE(GameEqual(Var(c, "ski"), 0));
    Steps(c, 18);
    EXPECT_EQ(Anim(c), "punch2");
    Step(c);
    ASSERT_EQ(Anim(c), "punch2a");
    CInstance* box = HitboxOf(c);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GameEqual(Own(box, g_var_ap), 20));
    EXPECT_TRUE(GameEqual(Own(box, g_var_kind), 1));
    int flight = 0;
    for (; flight < 100 && Anim(c) == "punch2a"; ++flight)
        Step(c);
    EXPECT_EQ(flight, 23);
    EXPECT_EQ(Anim(c), "stand");
    EXPECT_NEAR(Builtin(c, g_var_x), 120 + 22 * 7, 1e-4);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_y), 150));
    EXPECT_EQ(HitboxOf(c), nullptr);
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
}

// Getting up, the gunner dashes untouchable to the view's edge and fires
// exactly eight volleys of its shot at ap + 14 with a shuffle between
// them; then it stands open.
TEST_F(EnemyFamily08To09Test, ARetaliationFiresEightVolleys)
{
    CInstance* hero = Hero(0, 60, 150);
    CInstance* c = Fighter(OBJ_o_enemy09a, 120, 150, "lie");
    Target(c, hero);
    Steps(c, 60);
    ASSERT_EQ(Anim(c), "walk3");
    EXPECT_TRUE(GameEqual(Var(c, "xspd"), 8));
    int steps = 0;
    for (; steps < 100 && Anim(c) == "walk3"; ++steps)
        Step(c);
    ASSERT_EQ(Anim(c), "punch3");
    EXPECT_GE(Builtin(c, g_var_x), 314);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_image_xscale), -1));
    MeleeHit(c, Hitbox(hero, Builtin(c, g_var_x), 150, 0));
    EXPECT_TRUE(GameEqual(Var(c, "hp"), 360));
    for (steps = 0; steps < 400 && Anim(c) != "stand2"; ++steps)
        Step(c);
    const std::vector<int32_t> shots = TestGame::Find(OBJ_o_blt_e02);
    ASSERT_EQ(shots.size(), 8u);
    for (int32_t id : shots) {
        EXPECT_TRUE(GameEqual(*TestGame::Real(id, "ap"), 24));
        EXPECT_TRUE(GameEqual(Own(Instance_FindById(id), g_var_owner), c->m_id));
        EXPECT_TRUE(GameEqual(*TestGame::Real(id, "image_xscale"), -1));
    }
    EXPECT_EQ(Anim(c), "stand2");
    EXPECT_TRUE(GameEqual(Var(c, "count"), 8));
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
}

// A shot of a volley knocks down a hero on its depth line.
TEST_F(EnemyFamily08To09Test, AVolleyShotKnocksTheHeroDown)
{
    CInstance* c = Fighter(OBJ_o_enemy09a, 300, 150, "punch3");
    SetBuiltin(c, g_var_image_xscale, -1);
    Steps(c, 8);
    const std::vector<int32_t> shots = TestGame::Find(OBJ_o_blt_e02);
    ASSERT_EQ(shots.size(), 1u);
    CInstance* shot = Instance_FindById(shots[0]);
    EXPECT_TRUE(GameEqual(Builtin(shot, g_var_x), 283));
    EXPECT_TRUE(GameEqual(Builtin(shot, g_var_y), 130));
    CInstance* hero = RealHero(200, 150);
    Shot(hero, shot);
    EXPECT_TRUE(GameEqual(HeroHealth(), 101));
    EXPECT_EQ(Anim(hero), "diaup");
}

// A wall short of the view's edge ends the dash there: the volleys start
// facing back rather than the dash running on untouchable against it.
TEST_F(EnemyFamily08To09Test, AWallEndsTheDash)
{
    Spawn(OBJ_o_block, 240, 170); // its box: x 232 to 247, y 131 to 170
    CInstance* c = Fighter(OBJ_o_enemy09a, 120, 150, "walk3");
    int steps = 0;
    for (; steps < 100 && Anim(c) == "walk3"; ++steps)
        Step(c);
    ASSERT_EQ(Anim(c), "punch3");
    EXPECT_LT(steps, 20);
    EXPECT_LT(Builtin(c, g_var_x), 232);
    EXPECT_TRUE(GameEqual(Builtin(c, g_var_image_xscale), -1));
    EXPECT_TRUE(GameEqual(Var(c, "count"), 0));
}

// The crouch special comes once fire_time ran out in view, untouchable; it
// sends its flare up at step 20 and re-arms for 1200 steps.
TEST_F(EnemyFamily08To09Test, TheCrouchSpecialSendsUpAFlare)
{
    CInstance* hero = Hero(0, 60, 150);
    CInstance* c = Fighter(OBJ_o_enemy09a, 120, 150);
    Target(c, hero);
    Set(c, g_var_fire_time, 2);
    Step(c);
    EXPECT_EQ(Anim(c), "stand");
    Step(c);
    ASSERT_EQ(Anim(c), "squat2");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 1));
    // The step that starts the crouch is its first.
    Steps(c, 19);
    const std::vector<int32_t> flares = TestGame::Find(OBJ_o_blt_e04);
    ASSERT_EQ(flares.size(), 1u);
    EXPECT_TRUE(GameEqual(*TestGame::Real(flares[0], "y"), 118));
    ForcedDraws draws{0, 0};
    Steps(c, 19);
    EXPECT_EQ(Anim(c), "squat2");
    Step(c);
    EXPECT_EQ(Anim(c), "walk");
    EXPECT_TRUE(GameEqual(Var(c, "miss"), 0));
    EXPECT_TRUE(GameEqual(Var(c, "fire_time"), 1200));
}

namespace {

class EnemyFamily08To09StageTest : public DemoRoomTest
{
};

} // namespace

// Frame by frame in a stage room: the gunner's last volley flies down the
// floor, knocks down the hero on its line, and the gunner opens up.
TEST_F(EnemyFamily08To09StageTest, TheLastVolleyFliesDownTheFloorAndKnocksTheHeroDown)
{
    ASSERT_TRUE(m_game.GotoRoom("r_stage3a"));
    QuietStage();
    ASSERT_TRUE(m_game.Step());
    NewGame(false);
    const int32_t hero = TestGame::Create(OBJ_o_tarren, 100, 180);
    const int32_t gunner = TestGame::Create(OBJ_o_enemy09a, 280, 180);
    ASSERT_GT(hero, 0);
    ASSERT_GT(gunner, 0);
    CInstance* c = Instance_FindById(gunner);
    ScopedValue ignored;
    const GameString punch3("punch3");
    const RValue volley = punch3.Value();
    Run(tsl_Script_anim_switch, c, {&volley}, &ignored.value);
    ASSERT_TRUE(TestGame::Set(gunner, "visible", 1));
    ASSERT_TRUE(TestGame::Set(gunner, "miss", 1));
    ASSERT_TRUE(TestGame::Set(gunner, "image_xscale", -1));
    ASSERT_TRUE(TestGame::Set(gunner, "count", 7));
    int frames = 0;
    for (; frames < 120 && TestGame::Real(TestGame::kGlobal, "hp", 0) == 125; ++frames)
        ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "hp", 0), 101);
    EXPECT_EQ(TestGame::Text(hero, "anim"), "diaup");
    // Fired on the volley's 8th step, the shot covers the 156 pixels to the
    // hero at 7 pixels a step.
    EXPECT_GT(frames, 8 + 20);
    EXPECT_LT(frames, 8 + 25);
    EXPECT_EQ(TestGame::Text(gunner, "anim"), "stand2");
}

// Leaving the room during a grab takes the enemy and the held hero with it
// without a fault, whichever goes first.
TEST_F(EnemyFamily08To09StageTest, LeavingTheRoomDuringAGrabEndsQuietly)
{
    ASSERT_TRUE(m_game.GotoRoom("r_stage3a"));
    QuietStage();
    ASSERT_TRUE(m_game.Step());
    NewGame(false);
    const int32_t hero = TestGame::Create(OBJ_o_tarren, 140, 180);
    const int32_t enemy = TestGame::Create(OBJ_o_enemy08a, 150, 180);
    CInstance* c = Instance_FindById(enemy);
    ScopedValue ignored;
    const GameString walk("walk");
    const RValue state = walk.Value();
    Run(tsl_Script_anim_switch, c, {&state}, &ignored.value);
    tsl_Object_o_enemy08a_Collision_o_player(c, Instance_FindById(hero));
    ASSERT_EQ(TestGame::Text(enemy, "anim"), "kiss");
    ASSERT_TRUE(m_game.Step(3));
    ASSERT_TRUE(m_game.GotoRoom("r_stage3c"));
    EXPECT_TRUE(m_game.Step());
    EXPECT_TRUE(TestGame::Find(OBJ_o_enemy08a).empty());
}
