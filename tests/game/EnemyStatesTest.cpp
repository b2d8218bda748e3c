// The states every enemy shares: their table, the knock-down chain through
// lying and getting up, dying with and without the director's report, the
// throws' carried projectile, and the wave end.
#include "tests/game/EnemyFixture.h"

#include "runner/run/TestGame.h"

namespace {

// Steps the enemy until its state changes or it is gone: the steps taken.
class EnemyStatesTest : public EnemyTest
{
protected:
    // The state is checked after each step, so a change in the very first step gives 1, and limit
    // + 1 means that it never changed. The enemy must already be in the given state, otherwise the
    // result is 1 as well.
    int StepsIn(CInstance* enemy, const std::string& state, int limit = 200)
    {
        for (int n = 1; n <= limit; ++n) {
            Step(enemy);
            // Existence is tested first, so that the state of a destroyed enemy is not read.
            if (TestGame::ObjectOf(enemy->m_id) < 0 || Anim(enemy) != state)
                return n;
        }
        return limit + 1;
    }
};

TEST_F(EnemyStatesTest, EachSharedStateShowsItsFrameAndRunsItsControlEvent)
{
    const struct
    {
        const char* state;
        double image;
        double event;
    } states[] = {{"wait", 0, 2},    {"stand", 0, 2},   {"becatch", 0, 2},  {"becatch2", 0, 3}, {"becatch3", 1, 3},
                  {"hurt", 1, 2},    {"churt", 1, 2},   {"churt2", 1, 3},   {"diaup", 2, 3},    {"diaup2", 3, 3},
                  {"diaup3", 2, 3},  {"diaup4", 4, 3},  {"lie", 3, 2},      {"squat", 5, 2},    {"die", 3, 2},
                  {"bethrow", 1, 3}, {"bethrow2", 2, 3}, {"bethrow3", 4, 2}, {"bethrow4", 4, 3}};
    CInstance* enemy = Enemy(100, 100);
    // Health must be above zero: without it "lie" would switch on to "die" at once and the row
    // would fail.
    Set(enemy, g_var_hp, 10);
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        // The loop takes no Step, so the frame and the event number are what the switch itself
        // leaves. One enemy runs through all rows, so each state also has to replace what the one
        // before it set.
        Switch(enemy, s.state);
        EXPECT_EQ(Anim(enemy), s.state);
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_image_index), s.image));
        EXPECT_TRUE(GameEqual(Own(enemy, g_var_anim_event), s.event));
    }
}

TEST_F(EnemyStatesTest, AKnockedDownEnemyBouncesLiesGetsUpAndStandsAgain)
{
    CInstance* hero = Hero(0, 60, 100);
    CInstance* enemy = Enemy(100, 100);
    // The last Hitbox argument decides the reaction: 1 knocks the enemy down into "diaup", while 0
    // in the hurt test below only leads to "hurt".
    MeleeHit(enemy, Hitbox(hero, 96, 100, 1));
    ASSERT_EQ(Anim(enemy), "diaup");
    StepsIn(enemy, "diaup");
    ASSERT_EQ(Anim(enemy), "diaup2");
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_miss), 1));
    // The first landing does not end the fall: the body goes up again at -2.8, and the next
    // landing brings it to "lie".
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_yspd), -2.8));
    StepsIn(enemy, "diaup2");
    ASSERT_EQ(Anim(enemy), "lie");
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_y), 100));
    // The landing step is the first of the 40.
    EXPECT_EQ(StepsIn(enemy, "lie"), 39);
    ASSERT_EQ(Anim(enemy), "squat");
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_miss), 1));
    EXPECT_EQ(StepsIn(enemy, "squat"), 20);
    EXPECT_EQ(Anim(enemy), "stand");
    // The enemy stays unhittable from the bounce through "squat"; miss returns to 0 only with
    // "stand".
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_miss), 0));
    int bounces = 0;
    for (const TestRecordEntry& sound : m_game.SoundPlays())
        bounces += sound.index == 25;
    EXPECT_EQ(bounces, 2);
}

TEST_F(EnemyStatesTest, AnEnemyLandingWithoutHealthDiesAndReportsToTheDirectorOnce)
{
    CInstance* enemy = Enemy(100, 100, 0);
    // Starting at the second flight makes the next landing the final one, without a hit or a hero.
    Switch(enemy, "diaup2");
    StepsIn(enemy, "diaup2");
    EXPECT_EQ(Anim(enemy), "die"); // lie's start switched on in the same step
    // The landing step is the first of the 30.
    EXPECT_EQ(StepsIn(enemy, "die"), 29);
    EXPECT_LT(TestGame::ObjectOf(enemy->m_id), 0);
    // The enemy spends many steps in "die", yet the director hears of it exactly once.
    EXPECT_EQ(DirectorEvents(), 1);
}

TEST_F(EnemyStatesTest, AWaveEndDeathIsNotReported)
{
    CInstance* enemy = Enemy(100, 100);
    // The wave end takes the health and sets autodie, as the wave end test below checks. "lie"
    // therefore leads to "die" as in the test above, but the report stays out.
    UserEvent(enemy, 5);
    Switch(enemy, "lie");
    ASSERT_EQ(Anim(enemy), "die");
    StepsIn(enemy, "die");
    EXPECT_LT(TestGame::ObjectOf(enemy->m_id), 0);
    EXPECT_EQ(DirectorEvents(), 0);
}

TEST_F(EnemyStatesTest, ADyingEnemyIsDrawnOnlyWhenTheStepCounterModThreeIsTwo)
{
    Call(g_var_cam_set_pos, {0, 0});
    CInstance* enemy = Enemy(160, 150, 0);
    Switch(enemy, "lie");
    ASSERT_EQ(Anim(enemy), "die");
    // The counter is set by hand and no step runs between the pictures, so it alone separates the
    // first two: 0 mod 3 is 0, 2 mod 3 is 2.
    TestGame::Set(TestGame::kGlobal, "time", 0);
    const std::vector<uint8_t> hidden = Picture();
    TestGame::Set(TestGame::kGlobal, "time", 2);
    const std::vector<uint8_t> shown = Picture();
    // The reference picture is taken with the counter still at 2, a value at which the enemy would
    // be drawn, so only the visible flag removes it.
    SetBuiltin(enemy, g_var_visible, 0);
    const std::vector<uint8_t> absent = Picture();
    EXPECT_TRUE(hidden == absent);
    EXPECT_FALSE(shown == absent);
}

TEST_F(EnemyStatesTest, AHurtEnemyReturnsToStandFiveStepsAfterTheFirstHit)
{
    CInstance* hero = Hero(0, 60, 100);
    CInstance* enemy = Enemy(100, 100);
    MeleeHit(enemy, Hitbox(hero, 96, 100, 0));
    Step(enemy);
    Step(enemy);
    MeleeHit(enemy, Hitbox(hero, 96, 100, 0));
    // Two steps before the second hit and three after it make five. If that hit restarted the
    // count, this would be 5 and not 3.
    EXPECT_EQ(StepsIn(enemy, "hurt"), 3);
    EXPECT_EQ(Anim(enemy), "stand");
}

TEST_F(EnemyStatesTest, TheThrowsCarriedProjectileEndsWithTheThrow)
{
    // Leaving "bethrow3" destroys it.
    CInstance* held = Enemy(100, 100);
    CInstance* first = Spawn(OBJ_o_blt_p00, 100, 100);
    Set(held, g_var_throw_blt, first->m_id);
    Switch(held, "bethrow3");
    EXPECT_TRUE(Exists(first));
    // Any change of state will do, not just the throw's own next state: the projectile is tied to
    // leaving "bethrow3".
    Switch(held, "diaup");
    EXPECT_FALSE(Exists(first));

    // A throw lands, bounces and lands again: then it is gone.
    CInstance* thrown = Enemy(200, 100);
    CInstance* second = Spawn(OBJ_o_blt_p00, 200, 100);
    Set(thrown, g_var_throw_blt, second->m_id);
    Switch(thrown, "bethrow");
    EXPECT_TRUE(GameEqual(Own(thrown, g_var_xspd), 4));
    StepsIn(thrown, "bethrow");
    ASSERT_EQ(Anim(thrown), "diaup3");
    // The projectile outlives the end of "bethrow" and goes only when "diaup3" ends. The field
    // must return to -4 with it, because Step moves whatever throw_blt names.
    EXPECT_TRUE(Exists(second));
    StepsIn(thrown, "diaup3");
    EXPECT_EQ(Anim(thrown), "lie");
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(GameEqual(Own(thrown, g_var_throw_blt), -4));
}

TEST_F(EnemyStatesTest, HeldBodiesStayPutAndThrownOnesFlyUntilAWallEndsTheThrow)
{
    CInstance* held = Enemy(100, 100);
    CInstance* carried = Enemy(140, 100);
    Switch(held, "becatch2");
    Switch(carried, "bethrow2");
    SetBuiltin(carried, g_var_image_xscale, 1);
    Step(held);
    Step(carried);
    EXPECT_TRUE(GameEqual(Builtin(held, g_var_x), 100));
    EXPECT_TRUE(GameEqual(Builtin(held, g_var_y), 100));
    // One step of "bethrow2" moves the body 2 against its facing and 1 up: with a facing of 1, x
    // goes from 140 to 138 and y from 100 to 99.
    EXPECT_TRUE(GameEqual(Builtin(carried, g_var_x), 138));
    EXPECT_TRUE(GameEqual(Builtin(carried, g_var_y), 99));

    // Thrown at a wall: the impact ends the throw with its projectile.
    Call(g_var_cam_set_pos, {0, 0});
    CInstance* wall = Spawn(OBJ_o_block, 240, 120);
    SetBuiltin(wall, g_var_mask_index, 37);
    CInstance* thrown = Enemy(200, 100);
    CInstance* projectile = Spawn(OBJ_o_blt_p00, 200, 100);
    Set(thrown, g_var_throw_blt, projectile->m_id);
    SetBuiltin(thrown, g_var_image_xscale, 1);
    Switch(thrown, "bethrow4");
    // StepsIn gives 11 when the state never changes within 10 steps, so this bound fails if the
    // body misses the wall.
    EXPECT_LE(StepsIn(thrown, "bethrow4", 10), 10);
    EXPECT_EQ(Anim(thrown), "diaup");
    EXPECT_FALSE(Exists(projectile));
    // These are the rebound speeds of enemy_move_x. They can be read here because StepsIn stops in
    // the step of the impact.
    EXPECT_TRUE(GameEqual(Own(thrown, g_var_xspd), -2));
    EXPECT_TRUE(GameEqual(Own(thrown, g_var_yspd), -4.4));
}

TEST_F(EnemyStatesTest, TheWaveEndThrowsUpTheLivingAndLeavesTheHeldBeingHeld)
{
    CInstance* hurt = Enemy(100, 100);
    CInstance* held = Enemy(140, 100);
    CInstance* dead = Enemy(180, 100, 0);
    CInstance* lying = Enemy(220, 100);
    Switch(hurt, "hurt");
    SetBuiltin(hurt, g_var_image_xscale, 1);
    Switch(held, "becatch");
    Switch(lying, "lie");
    // The order of this list fixes the order of the bar updates checked at the end: hurt, held,
    // lying.
    for (CInstance* c : {hurt, held, dead, lying})
        UserEvent(c, 5);

    EXPECT_TRUE(GameEqual(Own(hurt, g_var_hp), 0));
    // The throw goes against the facing: with image_xscale 1 the body flies left at -0.8.
    EXPECT_TRUE(GameEqual(Own(hurt, g_var_xspd), -0.8));
    EXPECT_TRUE(GameEqual(Own(hurt, g_var_yspd), -5.2));
    EXPECT_EQ(Anim(hurt), "diaup");
    EXPECT_TRUE(GameEqual(Own(held, g_var_hp), 0));
    // A held enemy loses its health but keeps its state, so the hold is not broken off by the wave
    // end.
    EXPECT_EQ(Anim(held), "becatch");
    EXPECT_EQ(Anim(lying), "diaup");
    for (CInstance* c : {hurt, held, dead, lying})
        EXPECT_TRUE(GameEqual(Own(c, g_var_autodie), 1));
    // The bar is refreshed for the three it killed, not for the one dead
    // already.
    ASSERT_EQ(Bars().size(), 3u);
    EXPECT_EQ(Bars()[0].method, "update_bar");
    EXPECT_EQ(Bars()[0].enemy, hurt->m_id);
    EXPECT_EQ(Bars()[2].enemy, lying->m_id);
}

TEST_F(EnemyStatesTest, AnItemCarrierDropsItsItemWhereItStandsAtTheWaveEnd)
{
    // With the view at 0 the enemy stands away from both edges, so no pull towards the view shifts
    // it and the item lies at exactly its x and floor position.
    Call(g_var_cam_set_pos, {0, 0});
    CInstance* enemy = Enemy(150, 110);
    Set(enemy, g_var_item, OBJ_o_item00);
    UserEvent(enemy, 5);
    const std::vector<int32_t> items = TestGame::Find(OBJ_o_item00);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(GameEqual(*TestGame::Real(items[0], "x"), 150));
    EXPECT_TRUE(GameEqual(*TestGame::Real(items[0], "by"), 110));
}

} // namespace
