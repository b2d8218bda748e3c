// The enemy parent's reception of the heroes' hitboxes and projectiles: the
// hit tests, blocking, the hit record, damage, HUD bar, facing and the
// reaction of each attack kind.
#include "tests/game/EnemyFixture.h"

#include "runner/run/TestGame.h"

#include <optional>

namespace {

using EnemyHitTest = EnemyTest;

// The guard of a guarding enemy: turns on the attacker and blocks; and one
// that blocks without turning on anyone. Each counts its calls; the result
// is kGuardResult.
int s_guardCalls = 0;
// In these tests 1 means blocked, which breaks a projectile, and 2 means dodged, which lets it fly
// on. Neither does damage. The value is shared by every bound guard.
double s_guardResult = 1;

RValue* GuardAndTarget(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue** argv)
{
    ++s_guardCalls;
    // The enemy's target becomes whatever the script passes as first argument. The blocked push
    // relies on this to find the hero it stops; GuardOnly leaves the target alone to show the
    // difference.
    GameCall_SetVar(self, g_var_tag, argv[0]);
    *result = GameCall_Real(s_guardResult);
    return result;
}

RValue* GuardOnly(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    ++s_guardCalls;
    *result = GameCall_Real(s_guardResult);
    return result;
}

// Binding starts the count again and changes the answer for guards bound earlier too, so a test
// must finish with one guarding enemy before it binds the next. The method is bound to the enemy,
// which makes it the self that GuardAndTarget writes to.
void BindGuard(CInstance* enemy, TSLScriptFunction guard, double answer)
{
    s_guardCalls = 0;
    s_guardResult = answer;
    ScopedValue method;
    GameCall_NewMethod(&method.value, guard, CODE_Script_defend_action_tsl_Object_o_enemy_Create_0, enemy);
    GameCall_SetVar(enemy, g_var_defend_action, &method.value);
}

// The size of the attack's hit map: 0 means that no enemy has been noted, so the attack can still
// land on any of them.
double HitsRecorded(CInstance* attack)
{
    ScopedValue size;
    GameCall_Builtin(attack, attack, &size.value, g_fn_ds_map_size, {GameCall_Var(attack, g_var_hits)});
    return RValue_ToReal(&size.value);
}

// A kind's knock-away speeds; a light kind flinches an enemy on the ground
// instead. The attack goes right, so the enemy faces left and flies right.
struct ReactionCase
{
    // Melee and projectile kinds are numbered separately: kind 1 is a knock-away for a hitbox but
    // a light hit for a projectile.
    bool melee;
    double kind;
    double xspd;
    double yspd;
    bool light;
};

// Runs 13 kinds twice, on the ground and in the air, for 26 strikes in one room. A melee hit of
// kind 0 on the ground gives "hurt", no speed and a combo of 1; the same hit in the air gives
// "diaup", speeds 1 and -3, and no combo.
TEST_F(EnemyHitTest, EachKindOfAttackGivesItsReactionOnTheGroundAndInTheAir)
{
    const ReactionCase cases[] = {
        {true, 0, 1, -3, true},       {true, 1, 1.1, -5.3, false}, {true, 2, 1.2, -3.5, false},
        {true, 3, 1.5, -4, false},    {true, 4, 1.2, -4, false},   {true, 5, 0.8, -4, false},
        {true, 6, 4.8, -4.2, false},  {true, 7, 0.8, -6, false},   {true, 8, 1, -3, true},
        {false, 0, 1, -5, false},     {false, 1, 1, -3.5, true},   {false, 2, 0.5, -6, false},
        {false, 3, 1, -3, false},
    };
    int i = 0;
    for (const ReactionCase& c : cases) {
        for (const bool airborne : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (c.melee ? "melee" : "projectile") << " kind " << c.kind
                                              << (airborne ? " in the air" : " on the ground"));
            // Each pass gets a fresh hero and enemy 40 pixels further right, from x = 20 to x =
            // 1020, so no state carries over from the strike before.
            const double x = 20 + 40 * i++;
            CInstance* hero = Hero(0, x - 20, 100);
            CInstance* enemy = Enemy(x, 100);
            // The state alone puts the enemy in the air for the script; its position is not
            // changed.
            if (airborne)
                Switch(enemy, "diaup");
            if (c.melee)
                MeleeHit(enemy, Hitbox(hero, x - 4, 100, c.kind));
            else
                BulletHit(enemy, Bullet(hero, x - 4, 100, c.kind));
            const bool flinch = c.light && !airborne;
            // Health starts at 40 and the default attack takes 5, whatever the reaction.
            EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 35));
            EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_image_xscale), -1));
            EXPECT_TRUE(GameEqual(Own(enemy, g_var_xspd), flinch ? 0 : c.xspd));
            EXPECT_TRUE(GameEqual(Own(enemy, g_var_yspd), flinch ? 0 : c.yspd));
            EXPECT_EQ(Anim(enemy), flinch ? "hurt" : "diaup");
            // Only a light melee hit of kind 0 on the ground counts.
            EXPECT_TRUE(GameEqual(Own(hero, g_var_combo), flinch && c.melee && c.kind == 0 ? 1 : 0));
        }
    }
}

// Melee kind 9 and projectile kind 5 lie just outside or beyond the kinds tabled above. Damage and
// facing do not depend on the kind being known, but the state stays "stand". The single impact
// comes from the projectile, as a hitbox makes none.
TEST_F(EnemyHitTest, AKindWithoutAReactionStillHurtsAndTurnsTheEnemy)
{
    CInstance* hero = Hero(0, 60, 100);
    CInstance* struck = Enemy(100, 100);
    CInstance* shot = Enemy(200, 100);
    MeleeHit(struck, Hitbox(hero, 96, 100, 9));
    BulletHit(shot, Bullet(hero, 196, 100, 5));
    for (CInstance* enemy : {struck, shot}) {
        EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 35));
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_image_xscale), -1));
        EXPECT_EQ(Anim(enemy), "stand");
    }
    EXPECT_EQ(Impacts().size(), 1u);
}

// 4 health less 5 damage ends at 0, not -1. Kind 0 would make a standing enemy flinch, but a
// killing hit takes the airborne reaction with its upward speed of -3.
TEST_F(EnemyHitTest, TheKillingLightHitKnocksAwayWithoutCountingForTheCombo)
{
    CInstance* hero = Hero(0, 80, 100);
    CInstance* enemy = Enemy(100, 100, 4);
    MeleeHit(enemy, Hitbox(hero, 96, 100, 0, 5));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 0));
    EXPECT_EQ(Anim(enemy), "diaup");
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_yspd), -3));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_combo), 0));
}

// The limit is inclusive: 106 - 100 = 6 equals the reach and hits, while 107 - 100 = 7 misses. The
// miss is not noted in the hit map either, hence a size of 1.
TEST_F(EnemyHitTest, AnAttackReachesExactlyItsDistanceAlongTheDepthLine)
{
    CInstance* hero = Hero(0, 80, 100);
    CInstance* near = Enemy(100, 106);
    CInstance* far = Enemy(200, 107);
    CInstance* attack = Hitbox(hero, 150, 100, 1, 5, 6);
    MeleeHit(near, attack);
    MeleeHit(far, attack);
    EXPECT_TRUE(GameEqual(Own(near, g_var_hp), 35));
    EXPECT_TRUE(GameEqual(Own(far, g_var_hp), 40));
    EXPECT_TRUE(GameEqual(HitsRecorded(attack), 1));
}

// Tries the two protections one at a time: first the miss flag, then a miss_time of 5 that lies
// ahead of the global time. The same attack is used throughout, so the last strike lands only
// because the ignored ones left no record.
TEST_F(EnemyHitTest, AProtectedEnemyIgnoresTheHitAndTheAttackCanStillHitItLater)
{
    CInstance* hero = Hero(0, 80, 100);
    CInstance* enemy = Enemy(100, 100);
    CInstance* attack = Hitbox(hero, 96, 100, 1);
    Set(enemy, g_var_miss, 1);
    MeleeHit(enemy, attack);
    Set(enemy, g_var_miss, 0);
    Set(enemy, g_var_miss_time, 5); // global time is 0
    MeleeHit(enemy, attack);
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 40));
    EXPECT_TRUE(GameEqual(HitsRecorded(attack), 0));
    Set(enemy, g_var_miss_time, 0);
    MeleeHit(enemy, attack);
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 35));
}

// The hero stands left of the enemy and the hitbox right of it, so facing right proves that the
// hitbox's place decides when xd is 0.
TEST_F(EnemyHitTest, AStrikeMarksTheHeroTheTargetTheBarTheSparkAndTheFacing)
{
    CInstance* hero = Hero(1, 60, 100);
    CInstance* enemy = Enemy(100, 100);
    SetBuiltin(enemy, g_var_depth, -100);
    CInstance* attack = Hitbox(hero, 110, 100, 1, 5, 6, 0); // no direction: face the hitbox
    // Moves the hitbox off its ground line of 100, so that the spark's y shows which of the two it
    // follows.
    SetBuiltin(attack, g_var_y, 84);
    MeleeHit(enemy, attack);
    EXPECT_TRUE(GameEqual(Own(hero, g_var_hiter), enemy->m_id));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), hero->m_id));
    ASSERT_EQ(Bars().size(), 1u);
    EXPECT_EQ(Bars()[0].method, "set_e_bar");
    EXPECT_TRUE(GameEqual(Bars()[0].player, 1));
    EXPECT_EQ(Bars()[0].enemy, enemy->m_id);
    EXPECT_TRUE(GameEqual(Bars()[0].count, 1));
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_image_xscale), 1));
    const std::vector<int32_t> sparks = TestGame::Find(OBJ_o_eft02);
    ASSERT_EQ(sparks.size(), 1u);
    // The spark's own Create scatters it by up to 2 pixels each way.
    EXPECT_NEAR(*TestGame::Real(sparks[0], "x"), 106, 2);
    EXPECT_NEAR(*TestGame::Real(sparks[0], "y"), 84, 2);
    EXPECT_TRUE(GameEqual(*TestGame::Real(sparks[0], "depth"), -101)); // in front of the enemy and the hero
    const std::vector<TestRecordEntry>& sounds = m_game.SoundPlays();
    ASSERT_FALSE(sounds.empty());
    // The sound played last is the attack's sfx, left at its default of 12.
    EXPECT_EQ(sounds.back().index, 12);
}

// Steps the game instead of calling MeleeHit, so the runner finds the overlaps itself and raises
// one collision for each enemy. Both lose 5 health, yet the combo rises to 1 and not 2.
TEST_F(EnemyHitTest, OneHitboxOverTwoEnemiesHitsBothOnceAndCountsTheComboOnce)
{
    CInstance* hero = Hero(0, 20, 100);
    CInstance* first = Enemy(150, 100);
    CInstance* second = Enemy(156, 100);
    Hitbox(hero, 153, 100, 0);
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(GameEqual(Own(first, g_var_hp), 35));
    EXPECT_TRUE(GameEqual(Own(second, g_var_hp), 35));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_combo), 1));
    // This 35 is the hero's alarm 0 after the step, a countdown that has nothing to do with the
    // enemies' health of 35.
    EXPECT_TRUE(GameEqual(*TestGame::Real(hero->m_id, "alarm", 0), 35));
    // The boxes keep overlapping: nothing more.
    ASSERT_TRUE(m_game.Step(3));
    EXPECT_TRUE(GameEqual(Own(first, g_var_hp), 35));
    EXPECT_TRUE(GameEqual(Own(second, g_var_hp), 35));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_combo), 1));
}

// Three steps with the boxes overlapping must give one hit and one impact. RecordImpact only notes
// the impact and does nothing to the projectile itself.
TEST_F(EnemyHitTest, AProjectileOverAnEnemyHitsItOnceWhileTheyOverlap)
{
    CInstance* hero = Hero(0, 20, 100);
    CInstance* enemy = Enemy(150, 100);
    Bullet(hero, 152, 100, 1);
    ASSERT_TRUE(m_game.Step(3));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 35));
    EXPECT_EQ(Impacts().size(), 1u);
}

// The hero starts in "punch", so "stand" shows that the block has stopped it. The guard must set
// the target for this to happen, which is why GuardAndTarget is bound.
TEST_F(EnemyHitTest, ABlockedPushStopsTheTargetedHeroAndDoesNoDamage)
{
    CInstance* hero = Hero(0, 80, 100);
    CInstance* enemy = Enemy(100, 100);
    BindGuard(enemy, GuardAndTarget, 1);
    CInstance* attack = Hitbox(hero, 96, 100, 8);
    MeleeHit(enemy, attack);
    EXPECT_EQ(s_guardCalls, 1);
    EXPECT_EQ(Anim(hero), "stand");
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 40));
    EXPECT_EQ(Anim(enemy), "stand");
    // Not recorded: the guard is asked again while the boxes overlap.
    EXPECT_TRUE(GameEqual(HitsRecorded(attack), 0));
    MeleeHit(enemy, attack);
    EXPECT_EQ(s_guardCalls, 2);
}

TEST_F(EnemyHitTest, AGuardWithoutATargetStopsNobodyAndAPowerAttackIsNeverOffered)
{
    CInstance* hero = Hero(0, 80, 100);
    CInstance* enemy = Enemy(100, 100);
    BindGuard(enemy, GuardOnly, 1);
    MeleeHit(enemy, Hitbox(hero, 96, 100, 8));
    EXPECT_EQ(Anim(hero), "punch");
    // The last argument makes this a power attack. The guard count stays at 1 from the first
    // strike and the damage goes through, although the guard would have answered "blocked".
    MeleeHit(enemy, Hitbox(hero, 96, 100, 1, 5, 6, 1, true));
    EXPECT_EQ(s_guardCalls, 1);
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 35));
}

// The projectile comes from the left at x = 96, but the impact lies at 106, on the side the enemy
// faces. Its depth is one less than the enemy's -100, which draws it in front.
TEST_F(EnemyHitTest, AGuardedProjectileBreaksOnTheEnemysFrontAndADodgedOneFliesOn)
{
    CInstance* hero = Hero(0, 60, 100);
    CInstance* guarded = Enemy(100, 100);
    SetBuiltin(guarded, g_var_depth, -100);
    BindGuard(guarded, GuardOnly, 1);
    CInstance* first = Bullet(hero, 96, 100, 0);
    BulletHit(guarded, first);
    ASSERT_EQ(Impacts().size(), 1u);
    EXPECT_EQ(Impacts()[0].bullet, first->m_id);
    EXPECT_TRUE(GameEqual(Impacts()[0].ex, 106)); // the enemy faces right
    EXPECT_TRUE(GameEqual(Impacts()[0].ed, -101));
    EXPECT_TRUE(GameEqual(HitsRecorded(first), 0));

    CInstance* dodging = Enemy(200, 100);
    // The answer 2 now holds for the first enemy as well, which is harmless because its collision
    // is over. The impact count staying at 1 shows that a dodge makes none.
    BindGuard(dodging, GuardOnly, 2);
    CInstance* second = Bullet(hero, 196, 100, 0);
    BulletHit(dodging, second);
    EXPECT_EQ(Impacts().size(), 1u);
    EXPECT_TRUE(GameEqual(Own(guarded, g_var_hp), 40));
    EXPECT_TRUE(GameEqual(Own(dodging, g_var_hp), 40));
}

// With image_xscale at -1 the enemy turns right to face the shot and is thrown left: the tabled
// speed of 0.5 for kind 2 becomes -0.5.
TEST_F(EnemyHitTest, AProjectileTurnsTheEnemyAgainstItsFlightAndMakesItsImpact)
{
    CInstance* hero = Hero(0, 200, 100);
    CInstance* enemy = Enemy(100, 100);
    SetBuiltin(enemy, g_var_depth, -100);
    CInstance* bullet = Bullet(hero, 104, 100, 2, -1); // flying left
    BulletHit(enemy, bullet);
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_image_xscale), 1));
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_xspd), -0.5));
    ASSERT_EQ(Impacts().size(), 1u);
    EXPECT_TRUE(GameEqual(Impacts()[0].ex, 106));
    EXPECT_TRUE(GameEqual(Impacts()[0].ed, -101));
    EXPECT_TRUE(GameEqual(HitsRecorded(bullet), 1));
    ASSERT_EQ(Bars().size(), 1u);
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), hero->m_id));
}

TEST_F(EnemyHitTest, AProjectileWhoseHeroIsGoneStillHurtsWithoutAnError)
{
    CInstance* hero = Hero(0, 60, 100);
    CInstance* enemy = Enemy(100, 100);
    // The projectile has to be made while the hero exists, because Attack reads the owner's id.
    // After the destruction that id leads to no instance.
    CInstance* bullet = Bullet(hero, 96, 100, 1);
    ScopedValue ignored;
    const RValue id = GameCall_Real(hero->m_id);
    GameCall_Builtin(hero, hero, &ignored.value, g_fn_instance_destroy, {&id});
    ASSERT_FALSE(Exists(hero));
    BulletHit(enemy, bullet);
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_hp), 35));
    EXPECT_EQ(Anim(enemy), "hurt");
    // The target stays at -4, GameMaker's value for no instance, and no bar is shown, since both
    // need a living hero. Damage, flinch and impact do not.
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_tag), -4));
    EXPECT_TRUE(Bars().empty());
    EXPECT_EQ(Impacts().size(), 1u);
}

// 5 health less 5 damage kills exactly at 0. The item field holds an object index, and one
// instance of that object must exist after the hit.
TEST_F(EnemyHitTest, AnItemCarrierKilledByAProjectileDropsItsItem)
{
    CInstance* hero = Hero(0, 60, 100);
    CInstance* enemy = Enemy(150, 100, 5);
    Set(enemy, g_var_item, OBJ_o_item00);
    BulletHit(enemy, Bullet(hero, 146, 100, 1));
    EXPECT_EQ(TestGame::Find(OBJ_o_item00).size(), 1u);
    EXPECT_EQ(Anim(enemy), "diaup"); // a killing hit never flinches
}

} // namespace
