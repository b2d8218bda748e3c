// The enemy parent's fields, targeting, damage with the item drop, facing,
// the flight of knocked-away and thrown bodies, and its Step.
#include "tests/game/EnemyFixture.h"

#include "runner/run/TestGame.h"

namespace {

using EnemyParentTest = EnemyTest;

// Where the view's left edge is in these tests.
constexpr double kLeft = 100;

// Spawns the object directly, not through the Enemy helper the other tests use, so the values read
// are the ones the spawn itself leaves. The fields at -4 refer to no instance: the same value
// marks a dropped target in the Step test.
TEST_F(EnemyParentTest, ANewEnemyIsHiddenUnhittableAndWaiting)
{
    CInstance* enemy = Spawn(OBJ_o_enemy, 70, 90);
    ASSERT_NE(enemy, nullptr);
    const struct
    {
        const VariableSlotRecord& slot;
        double value;
    } fields[] = {{g_var_by, 90},     {g_var_miss, 1},        {g_var_miss_time, 0},     {g_var_hb, OBJ_o_hitbox_e},
                  {g_var_hitbox, -4}, {g_var_aydis, 6},       {g_var_xspd, 0},          {g_var_yspd, 0},
                  {g_var_grav, 0.25}, {g_var_tag, -4},        {g_var_autodie, 0},       {g_var_throw_blt, -4},
                  {g_var_stand_tm, 30}, {g_var_walk_tm, 180}, {g_var_item, -1}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.slot.name);
        EXPECT_TRUE(GameEqual(Own(enemy, field.slot), field.value));
    }
    // Depth follows the vertical position with its sign turned: spawned at 90, the enemy sorts at
    // -90. Lower depths are drawn later, so a body further down the screen covers those behind it.
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_depth), -90));
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_visible), 0));
    // The state name and its control event are read only after user events 0 and 1 have run, in
    // that order. The fields above are checked before them, so they do not depend on either event.
    UserEvent(enemy, 0);
    UserEvent(enemy, 1);
    EXPECT_EQ(Anim(enemy), "wait");
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_anim_event), 2));
}

// Pins the choice rule of find_tag: a standing hero goes before a lying one, then the smaller
// distance wins, and on equal distances the later hero replaces the earlier. Here both are 30
// away, |70 - 100| and |130 - 100|, so the second is taken and dx becomes 1 for a target on the
// right.
TEST_F(EnemyParentTest, FindTagTakesTheSecondHeroOnATieAndPrefersAStandingHero)
{
    CInstance* enemy = Enemy(100, 100);
    CInstance* first = Hero(0, 70, 100);
    CInstance* second = Hero(1, 130, 100);
    CallMethod(tsl_Script_find_tag_tsl_Object_o_enemy_Create_0, enemy, {});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), second->m_id));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_dx), 1));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_ax), 30));

    // The first is nearer but lying; the distance is on the floor, not in y.
    SetBuiltin(first, g_var_x, 95);
    // Only y changes and by is not written, as for a hero high in the air. The first is now 5 away
    // and the second still 30 along x, yet the second wins because the first is lying.
    SetBuiltin(second, g_var_y, 20);
    TestGame::Set(first->m_id, "anim", "lie");
    CallMethod(tsl_Script_find_tag_tsl_Object_o_enemy_Create_0, enemy, {});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), second->m_id));
    // Standing again, the first wins with 5 against 30. The search compares afresh on each call
    // and does not hold on to the target it already has.
    TestGame::Set(first->m_id, "anim", "stand");
    CallMethod(tsl_Script_find_tag_tsl_Object_o_enemy_Create_0, enemy, {});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), first->m_id));

    // Neither usable: the target stays, and the next Step drops it.
    TestGame::Set(first->m_id, "anim", "lie");
    // The heroes are ruled out by different conditions: the first lies, the second has 0 in its
    // entry of the global hp array. The search then writes nothing, so an unchanged tag after the
    // call is no proof of a fresh match.
    TestGame::Set(TestGame::kGlobal, "hp", 0, 1);
    CallMethod(tsl_Script_find_tag_tsl_Object_o_enemy_Create_0, enemy, {});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), first->m_id));
    Step(enemy);
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), -4));
}

// Unlike find_tag, near_tag goes by hero order and not by distance, and it ignores lying. The
// first hero, 30 away and lying, is taken although the second stands only 5 away. The range
// includes its limit: 30 reaches a hero at 30, and 5 reaches one at 5.
TEST_F(EnemyParentTest, NearTagTakesTheFirstLivingHeroInRangeEvenLying)
{
    CInstance* enemy = Enemy(100, 100);
    CInstance* first = Hero(0, 130, 100);
    CInstance* second = Hero(1, 95, 100);
    TestGame::Set(first->m_id, "anim", "lie");
    CallMethod(tsl_Script_near_tag_tsl_Object_o_enemy_Create_0, enemy, {30});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), first->m_id));
    TestGame::Set(TestGame::kGlobal, "hp", 0, 0);
    // Clearing the tag keeps the earlier match out of the next check: -4 after the call with range
    // 4 then means that no hero was accepted.
    Set(enemy, g_var_tag, -4);
    CallMethod(tsl_Script_near_tag_tsl_Object_o_enemy_Create_0, enemy, {4});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), -4)); // the second is 5 away
    CallMethod(tsl_Script_near_tag_tsl_Object_o_enemy_Create_0, enemy, {5});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), second->m_id));
}

// With equal x the sign must still be -1 and not 0, since an image_xscale of 0 would collapse the
// sprite. Vertically the hero at 90 is above the enemy at 100, which gives dy -1 and ay 10.
TEST_F(EnemyParentTest, ATargetLevelAlongXCountsAsToTheLeft)
{
    CInstance* enemy = Enemy(100, 100);
    CInstance* hero = Hero(0, 100, 90);
    Set(enemy, g_var_tag, hero->m_id);
    CallMethod(tsl_Script_calc_daxy_tsl_Object_o_enemy_Create_0, enemy, {});
    CallMethod(tsl_Script_player_dir_tsl_Object_o_enemy_Create_0, enemy, {});
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_dx), -1));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_dy), -1));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_ay), 10));
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_image_xscale), -1));
}

TEST_F(EnemyParentTest, DamageStopsAtZeroAndDropsTheItemOnceAtTheViewEdge)
{
    // The view starts at 100 and not at 0, so edge checks that left out the camera offset would
    // fail here.
    Call(g_var_cam_set_pos, {kLeft, 0});
    CInstance* enemy = Enemy(kLeft - 10, 100, 8);
    Set(enemy, g_var_item, OBJ_o_item00);
    EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, enemy, {3}), 0));
    EXPECT_TRUE(TestGame::Find(OBJ_o_item00).empty());
    // Health goes 8 - 3 = 5, then 5 - 20 is held at 0 instead of -15. The return value tells
    // whether the enemy is out of health, and the item appears only with the hit that brings it
    // there.
    EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, enemy, {20}), 1));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 0));
    const std::vector<int32_t> items = TestGame::Find(OBJ_o_item00);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(GameEqual(*TestGame::Real(items[0], "x"), kLeft - 10));
    EXPECT_TRUE(GameEqual(*TestGame::Real(items[0], "by"), 100));
    EXPECT_TRUE(GameEqual(*TestGame::Real(items[0], "xspd"), 1.6));
    // The enemy itself is pulled from 90 to 96, while the item lies at 90: the drop takes the x
    // from before this move. Its speed of 1.6 then carries it into the view.
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_x), kLeft - 4));
    // Dead already: true again, and no second item.
    EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, enemy, {1}), 1));
    EXPECT_EQ(TestGame::Find(OBJ_o_item00).size(), 1u);
}

TEST_F(EnemyParentTest, AnItemDroppedAtTheRightEdgeDriftsLeftAndInTheMiddleKeepsItsOwnSpeed)
{
    Call(g_var_cam_set_pos, {kLeft, 0});
    CInstance* right = Enemy(kLeft + 330, 100, 1);
    CInstance* middle = Enemy(kLeft + 160, 100, 1);
    // Two different item objects let the searches below tell which enemy dropped which.
    Set(right, g_var_item, OBJ_o_item00);
    Set(middle, g_var_item, OBJ_o_item01);
    CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, right, {1});
    CallMethod(tsl_Script_get_hurt_tsl_Object_o_enemy_Create_0, middle, {1});
    const std::vector<int32_t> drifting = TestGame::Find(OBJ_o_item00), kept = TestGame::Find(OBJ_o_item01);
    ASSERT_EQ(drifting.size(), 1u);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(GameEqual(*TestGame::Real(drifting[0], "xspd"), -1.6));
    // The pull is six pixels on both sides: 330 becomes 324 here, as -10 became -4 at the left
    // edge.
    EXPECT_TRUE(GameEqual(Builtin(right, g_var_x), kLeft + 324));
    // The variable is absent, not zero: away from the edges the drop writes no xspd and leaves it
    // to the item's own events.
    EXPECT_FALSE(TestGame::Real(kept[0], "xspd").has_value());
    EXPECT_TRUE(GameEqual(Builtin(middle, g_var_x), kLeft + 160));
}

// The limit for turning back at the view edge is a speed of 4, with 4 itself included. At -4 the
// body rebounds, at -3.9 it keeps flying out.
TEST_F(EnemyParentTest, AFastBodyLeavingTheViewTurnsBackAndASlowerOneFliesOn)
{
    Call(g_var_cam_set_pos, {kLeft, 0});
    CInstance* fast = Enemy(kLeft - 2, 100);
    CInstance* slow = Enemy(kLeft - 2, 100);
    for (CInstance* c : {fast, slow}) {
        Switch(c, "diaup");
        SetBuiltin(c, g_var_image_xscale, 1);
    }
    // Speeds are set after the Switch because entering a state can write xspd itself, as "bethrow"
    // does.
    Set(fast, g_var_xspd, -4);
    Set(slow, g_var_xspd, -3.9);
    EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_enemy_move_x_tsl_Object_o_enemy_Create_0, fast, {}), 1));
    // The rebound speed is a fixed 2 against the old direction, not a share of it: -4 gives 2
    // here, and 6 gives -2 at the wall in the next test.
    EXPECT_TRUE(GameEqual(Own(fast, g_var_xspd), 2));
    EXPECT_TRUE(GameEqual(Own(fast, g_var_yspd), -4.4));
    EXPECT_TRUE(GameEqual(Builtin(fast, g_var_image_xscale), -1));
    // A rebound uses up the move: x stays at 98 and the return value 1 reports the turn. The
    // slower body returns 0 and moves its full 3.9, from 98 to 94.1.
    EXPECT_TRUE(GameEqual(Builtin(fast, g_var_x), kLeft - 2));
    EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_enemy_move_x_tsl_Object_o_enemy_Create_0, slow, {}), 0));
    EXPECT_TRUE(GameEqual(Builtin(slow, g_var_x), kLeft - 5.9));
    EXPECT_TRUE(GameEqual(Own(slow, g_var_xspd), -3.9));
}

TEST_F(EnemyParentTest, AThrownBodyReboundsOffAWallKeepingItsFacingAndAWalkerIsOnlyStopped)
{
    // With the view at 0 both bodies start well inside it, so a rebound can only come from the
    // wall.
    Call(g_var_cam_set_pos, {0, 0});
    CInstance* wall = Spawn(OBJ_o_block, 118, 120);
    ASSERT_NE(wall, nullptr);
    SetBuiltin(wall, g_var_mask_index, 37);
    CInstance* thrown = Enemy(100, 100);
    CInstance* walker = Enemy(100, 100);
    for (CInstance* c : {thrown, walker}) {
        SetBuiltin(c, g_var_image_xscale, 1);
        Set(c, g_var_xspd, 6);
    }
    Switch(thrown, "bethrow4");
    // Set again because the Switch before it may have replaced the 6 from the loop. Both bodies
    // then differ only in their state.
    Set(thrown, g_var_xspd, 6);
    const double walls = CallMethod(tsl_Script_enemy_move_x_tsl_Object_o_enemy_Create_0, walker, {});
    // Unhindered, the walker would reach 100 + 6 = 106. If the wall did not block, the checks
    // after this one would prove nothing.
    ASSERT_LT(Builtin(walker, g_var_x), 106) << "the wall must stop the move";
    EXPECT_TRUE(GameEqual(walls, 0));
    EXPECT_TRUE(GameEqual(Own(walker, g_var_xspd), 6));
    EXPECT_TRUE(GameEqual(CallMethod(tsl_Script_enemy_move_x_tsl_Object_o_enemy_Create_0, thrown, {}), 1));
    EXPECT_TRUE(GameEqual(Own(thrown, g_var_xspd), -2));
    EXPECT_TRUE(GameEqual(Own(thrown, g_var_yspd), -4.4));
    // The facing stays at 1 although the body now flies left, whereas the view edge turns it
    // round.
    EXPECT_TRUE(GameEqual(Builtin(thrown, g_var_image_xscale), 1));
}

TEST_F(EnemyParentTest, StepDropsALostTargetAndCarriesTheHitboxAndTheThrownProjectile)
{
    CInstance* enemy = Enemy(100, 100);
    CInstance* hero = Hero(0, 60, 100);
    SetBuiltin(enemy, g_var_image_xscale, -1);
    Set(enemy, g_var_tag, hero->m_id);
    Step(enemy);
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), hero->m_id));
    // Nothing here calls calc_daxy, so the 40 from |60 - 100| shows that Step refreshes the
    // distances itself.
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_ax), 40));

    // The first two arguments are the hitbox's offset from the enemy, 10 along its facing and -16
    // in y.
    const RValue args[] = {GameCall_Real(10), GameCall_Real(-16), GameCall_Real(36), GameCall_Real(6),
                           GameCall_Real(20), GameCall_Real(0),   GameCall_Real(6),  GameCall_Real(1)};
    ScopedValue ignored;
    Run(tsl_Script_act_hitbox, enemy, {&args[0], &args[1], &args[2], &args[3], &args[4], &args[5], &args[6], &args[7]},
        &ignored.value);
    const int32_t hitbox = static_cast<int32_t>(Own(enemy, g_var_hitbox));
    CInstance* carried = Spawn(OBJ_o_blt_p00, 0, 0);
    Set(enemy, g_var_throw_blt, carried->m_id);
    // x, y and by change by different amounts, so a mixed-up field shows. Facing left, the hitbox
    // belongs at 120 - 10 = 110 and 80 - 16 = 64, with by copied as 104. The projectile takes x
    // and y without an offset.
    SetBuiltin(enemy, g_var_x, 120);
    SetBuiltin(enemy, g_var_y, 80);
    Set(enemy, g_var_by, 104);
    Step(enemy);
    EXPECT_TRUE(GameEqual(*TestGame::Real(hitbox, "x"), 110));
    EXPECT_TRUE(GameEqual(*TestGame::Real(hitbox, "y"), 64));
    EXPECT_TRUE(GameEqual(*TestGame::Real(hitbox, "by"), 104));
    EXPECT_TRUE(GameEqual(Builtin(carried, g_var_x), 120));
    EXPECT_TRUE(GameEqual(Builtin(carried, g_var_y), 80));

    // Lying, without health, gone: each drops the target.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Every round starts with a new hero at full tag and restored health, so only the
        // condition under test can drop the target.
        CInstance* target = Hero(0, 60, 100);
        Set(enemy, g_var_tag, target->m_id);
        TestGame::Set(TestGame::kGlobal, "hp", 125, 0);
        if (way == 0)
            TestGame::Set(target->m_id, "anim", "lie");
        else if (way == 1)
            TestGame::Set(TestGame::kGlobal, "hp", 0, 0);
        else {
            // The tag still holds the destroyed hero's id when Step runs, so Step has to cope with
            // an id that no longer names an instance.
            const RValue id = GameCall_Real(target->m_id);
            GameCall_Builtin(target, target, &ignored.value, g_fn_instance_destroy, {&id});
        }
        Step(enemy);
        EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), -4));
    }
}

} // namespace
