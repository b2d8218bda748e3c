// Kesh in the demo game's running first room: creation and table, magic and
// the air shot, the ground and air controls under scripted input, the grab,
// the hold's blows and throws, the weapon, every hitbox of his attacks, his
// afterimage and his drawing.
#include "game/heroes/Heroes_Code.h"
#include "graphics/textures/ImagePNG.h"
#include "tests/game/HeroRoom.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"

namespace {

// Input flags of o_input's action list.
enum Action
{
    kUp = 0,
    kUp1 = 1,
    // The cost table calls kUp together with kUp1 "up pressed", while kUp alone is "up held" in
    // the throw table, so a fresh press needs both flags set.
    kDown = 2,
    kDown1 = 3,
    kLeft = 4,
    kRight = 6,
    kRight1 = 7,
    kPunchHeld = 8,
    kPunchPressed = 9,
    kJumpPressed = 10,
    kSkillPressed = 11,
    kPowerPressed = 12,
};

// Fixture for a hero of object o_kesh. Tests either call Step, which feeds scripted keys through
// the player's Step event, or switch a state and call one script or event directly, so that a
// failure points at a single rule.
class HeroKeshTest : public HeroRoomTest
{
protected:
    HeroKeshTest() : HeroRoomTest(OBJ_o_kesh) {}

    // An enemy that can be held, struck, knocked down, thrown and let go.
    CInstance* Foe(double x, double by)
    {
        CInstance* e = Enemy(x, by);
        // These are the states the tests see an enemy enter: churt and diaup from the hold's
        // blows, bethrow from a throw, stand when an idle hold ends.
        for (const char* state : {"churt", "diaup", "bethrow", "stand"})
            AddState(e, state, nullptr);
        Bind(e, g_var_get_hurt, GetHurt);
        return e;
    }

    void Hold(std::initializer_list<int> actions)
    {
        // The 13 flags, 0 to 12, are cleared before the wanted ones are set, so a key from the
        // last step does not stay down and a press lasts for one step only.
        for (int i = 0; i < 13; ++i)
            TestGame::Set(m_input, "action", 0, i);
        for (int a : actions)
            TestGame::Set(m_input, "action", 1, a);
    }

    // One step of the hero's own Step (controls, then the state machine).
    void Step(CInstance* hero, std::initializer_list<int> actions = {})
    {
        // The input has to be in place before the event reads it. With no actions given, this step
        // also releases the keys of the step before.
        Hold(actions);
        // The event belongs to the parent object o_player and runs with Kesh as both self and
        // other. Enemies and shots are not stepped here, so what a test reads from them is what
        // the hero's code left.
        Event(tsl_Object_o_player_Step_0, hero, hero);
    }

    // Slot 0 is the one Kesh spends from and refills in these tests.
    void Mp(double v) { TestGame::Set(TestGame::kGlobal, "mp", v, 0); }
    void Sp(double v) { TestGame::Set(TestGame::kGlobal, "sp", v, 0); }
};

// ---- creation, table and timing ----

TEST_F(HeroKeshTest, CreateGivesTheStatsAndTheTableAndStands)
{
    CInstance* hero = Hero();
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Text(hero, "anim_prev"), "") << "stand_start ran from no state";
    EXPECT_EQ(Own(hero, g_var_anim_event), 2);
    EXPECT_EQ(Own(hero, g_var_anim_index), 0);
    EXPECT_EQ(Builtin(hero, g_var_image_index), 0);
    // These counts change with each state added to or taken from Kesh's tables, so they must be
    // updated together with them.
    EXPECT_EQ(RunnerBuiltin("ds_map_size", {Own(hero, g_var_anim_map)}), 41);
    EXPECT_EQ(RunnerBuiltin("ds_map_size", {Own(hero, g_var_anim_endmap)}), 5);
    EXPECT_EQ(Builtin(hero, g_var_mask_index), 122);
    // A lower bound is enough here: the reference picture test draws frames 0 to 60, which needs
    // 61 images, and further images do no harm.
    EXPECT_GE(RunnerBuiltin("sprite_get_number", {Builtin(hero, g_var_sprite_index)}), 61) << "frames 0 to 60";
    // The diagonal speeds are 0.8 of the straight ones that the walking test measures: 1.6 * 0.8 =
    // 1.28 across and 1.15 * 0.8 = 0.92 down.
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_xspd2), 1.28));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_yspd2), 0.92));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_jump_spd), -5.2));
    EXPECT_EQ(Own(hero, g_var_skill2_mp), 20);
    EXPECT_EQ(Own(hero, g_var_shadow), OBJ_o_kesh_shadow);
    // The diagonal speeds are taken once.
    TestGame::Set(hero->m_id, "walk_xspd", 3);
    // A speed worked out again from the new 3 would read 2.4.
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_xspd2), 1.28));
}

TEST_F(HeroKeshTest, ThePowerSpecialsRunTheirPositionsOnTime)
{
    CInstance* hero = Hero();
    // The recorder takes the place of both update scripts, and only then is the animation table
    // set up again through anim_init and the Other_11 event, so that the states call the recorder
    // and s_calls shows each position with its time.
    Bind(hero, g_var_skill_update, PunchUpdate);
    Bind(hero, g_var_skill2_update, PunchUpdate);
    ScopedValue ignored;
    Run(tsl_Script_anim_init, hero, {}, &ignored.value);
    Event(tsl_Object_o_kesh_Other_11, hero, hero);
    Step(hero); // no input

    Switch(hero, "skill");
    for (int step = 0; step < 116; ++step)
        Update(hero);
    // 38 positions plus the return to position 0 make 39 calls. The first recorded call is for
    // position 1, so call k carries position k + 1.
    ASSERT_EQ(s_calls.size(), 39u);
    for (size_t k = 0; k < 38; ++k)
        EXPECT_EQ(s_calls[k].args[0], static_cast<double>(k + 1));
    EXPECT_EQ(s_calls[38].args[0], 0) << "the wrap after 116 steps";
    // Position 38 begins at time 108 and the wrap comes at step 116, so the last picture stays for
    // 8 steps.
    EXPECT_EQ(s_calls[37].args[1], 108);

    s_calls.clear();
    // Going through "stand" leaves "skill" before "skill2" begins, and the cleared list makes the
    // second count start at nothing.
    Switch(hero, "stand");
    Switch(hero, "skill2");
    for (int step = 0; step < 94; ++step)
        Update(hero);
    ASSERT_EQ(s_calls.size(), 6u);
    // Five positions come 16 steps apart and the sixth 14 steps later, at 94, which is also the
    // last step run; the frame checked below is therefore that of position 6.
    const double at[] = {16, 32, 48, 64, 80, 94};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(s_calls[k].args[0], static_cast<double>(k + 1));
        EXPECT_EQ(s_calls[k].args[1], at[k]);
    }
    EXPECT_EQ(Builtin(hero, g_var_image_index), 39);
}

// ---- magic and the air shot ----

TEST_F(HeroKeshTest, MagicFillsIn120StepsAndWaitsWhileAnAirShotFlies)
{
    CInstance* hero = Hero();
    Mp(0);
    // Alarm 1 is set to 2 steps. One point of magic comes every second step, so the first arrives
    // at step 2, the 59th at step 118 and the 60th at step 120; step 119 still shows 59.
    TestGame::Set(hero->m_id, "alarm", 2, 1);
    for (int step = 1; step <= 120; ++step) {
        ASSERT_TRUE(m_game.Step());
        if (step == 119) {
            EXPECT_EQ(Global("mp", 0), 59);
        }
    }
    EXPECT_EQ(Global("mp", 0), 60);
    // The event is called by hand with the magic already full, to show that the cap holds on the
    // very next refill.
    Event(tsl_Object_o_kesh_Alarm_1, hero, hero);
    EXPECT_EQ(Global("mp", 0), 60) << "never above 60";

    // The other player's shot holds it too.
    Mp(10);
    CInstance* other = Hero(200, 150);
    CInstance* shot = Spawn(OBJ_o_blt_p03, 50, 150);
    // The shot belongs to the second hero, yet the first one's refill is expected to wait: any
    // o_blt_p03 in the room counts, whoever owns it.
    TestGame::Set(shot->m_id, "owner", other->m_id);
    Event(tsl_Object_o_kesh_Alarm_1, hero, hero);
    EXPECT_EQ(Global("mp", 0), 10);
    // The alarm is armed again even when no magic is given. Without that the refill would not
    // resume once the shot is gone.
    EXPECT_EQ(TestGame::Real(hero->m_id, "alarm", 1), 2.0);
    RunnerBuiltin("instance_destroy", {static_cast<double>(shot->m_id)});
    Event(tsl_Object_o_kesh_Alarm_1, hero, hero);
    EXPECT_EQ(Global("mp", 0), 11);
}

TEST_F(HeroKeshTest, TheAirShotCostsTwentyAndFliesTheWayHeld)
{
    // The first two rows sit on both sides of the cost of 20. The next two have plenty of magic,
    // so only the state can be what refuses the shot.
    const struct
    {
        const char* name;
        const char* state;
        double mp, xd, yd;
        bool fires;
    } cases[] = {
        {"exactly 20", "jump", 20, 0, 0, true},
        {"19", "jump", 19, 0, 0, false},
        {"spinning", "cyclone", 60, 0, 0, false},
        {"held by an enemy", "becatch", 60, 0, 0, false},
        {"aimed back and down", "fall", 30, -1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        Switch(hero, c.state);
        Mp(c.mp);
        for (const char* f : {"sk", "xd", "yd"})
            TestGame::Set(hero->m_id, f, 0);
        // The script is called directly and not through Step, so the values it reads are written
        // onto the hero here.
        TestGame::Set(hero->m_id, "sk", 1);
        TestGame::Set(hero->m_id, "xd", c.xd);
        TestGame::Set(hero->m_id, "yd", c.yd);
        // Shots from earlier rows are still in the room, so each row compares with the count
        // before its own call and takes the last entry as the new shot.
        const size_t before = TestGame::Find("o_blt_p03").size();
        RunNumber(tsl_Script_air_blt_tsl_Object_o_kesh_Create_0, hero, {});
        const std::vector<int32_t> shots = TestGame::Find("o_blt_p03");
        ASSERT_EQ(shots.size(), before + (c.fires ? 1 : 0));
        EXPECT_EQ(Global("mp", 0), c.fires ? c.mp - 20 : c.mp);
        if (c.fires) {
            const int32_t shot = shots.back();
            EXPECT_EQ(TestGame::Real(shot, "ap"), 6.0);
            EXPECT_EQ(Own(Instance_FindById(shot), g_var_owner), hero->m_id);
            // With no direction given the shot faces right, as the new hero does; with -1 it flies
            // left although he has not turned.
            EXPECT_EQ(TestGame::Real(shot, "image_xscale"), c.xd != 0 ? c.xd : 1.0);
            if (c.yd != 0) {
                EXPECT_TRUE(GameEqual(*TestGame::Real(shot, "yspd"), 1.2));
            }
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

// ---- the ground and air controls ----

TEST_F(HeroKeshTest, WalkingSpeedsFollowTheHeldDirections)
{
    const struct
    {
        const char* name;
        std::initializer_list<int> keys;
        double dx, dy;
    } cases[] = {
        {"right and down", {kRight, kDown}, 1.28, 0.92},
        {"right", {kRight}, 1.6, 0},
        {"down", {kDown}, 0, 1.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        // The first step only brings him into "walk"; the distance is measured over the second,
        // when he is already walking.
        Step(hero, c.keys);
        EXPECT_EQ(Text(hero, "anim"), "walk");
        const double x = Builtin(hero, g_var_x), by = Own(hero, g_var_by);
        Step(hero, c.keys);
        EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x) - x, c.dx));
        EXPECT_TRUE(GameEqual(Own(hero, g_var_by) - by, c.dy));
        // A lower depth is drawn nearer the viewer, so a hero further down the screen covers those
        // standing above him.
        EXPECT_TRUE(GameEqual(Builtin(hero, g_var_depth), -Builtin(hero, g_var_y)));
        Step(hero);
        EXPECT_EQ(Text(hero, "anim"), "stand") << "in the step the keys go";
        EXPECT_EQ(Own(hero, g_var_xspd), 0);
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

// Each limit is tried at the exact value and just below it, which shows the comparison includes
// the limit: 25 magic pays for the spin and 24.99 leaves him standing. The starting state matters
// as well, since the same punch with up pressed gives "punch4" from "squat" and "airkick3" from
// "land".
TEST_F(HeroKeshTest, CostsAreTestedAtTheirExactThresholds)
{
    const struct
    {
        const char* name;
        const char* from;
        double mp, sp;
        std::initializer_list<int> keys;
        const char* to;
    } cases[] = {
        {"full gauge, no direction", "stand", 0, 60, {kPowerPressed}, "skill"},
        {"full gauge, forward", "stand", 0, 60, {kPowerPressed, kRight}, "skill2"},
        {"gauge 59.99", "stand", 0, 59.99, {kPowerPressed}, "stand"},
        {"25 magic", "stand", 25, 0, {kSkillPressed}, "cyclone"},
        {"25 magic, forward", "stand", 25, 0, {kSkillPressed, kRight}, "kick2"},
        {"24.99 magic", "stand", 24.99, 0, {kSkillPressed}, "stand"},
        {"15 magic, up pressed", "squat", 15, 0, {kPunchHeld, kUp, kUp1}, "punch4"},
        {"14.99 magic, up pressed", "squat", 14.99, 0, {kPunchHeld, kUp, kUp1}, "squat"},
        {"15 magic on landing", "land", 15, 0, {kPunchHeld, kUp, kUp1}, "airkick3"},
        {"hurt gives the spin always", "hurt", 25, 0, {kSkillPressed, kRight}, "cyclone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        // The state is switched directly, so he can be tested from "hurt" or "land" without
        // playing out a hit or a jump.
        Switch(hero, c.from);
        Mp(c.mp);
        Sp(c.sp);
        Step(hero, c.keys);
        EXPECT_EQ(Text(hero, "anim"), c.to);
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

TEST_F(HeroKeshTest, AComboThrowReachesThirtyPixels)
{
    // Equal x counts as ahead only when he faces left. The grab treats equal x the other way
    // round, so the two tests must not share one helper.
    const struct
    {
        const char* name;
        double dx;
        double facing;
        std::initializer_list<int> keys;
        bool throws;
        double facingAfter;
    } cases[] = {
        {"30 ahead, down held", 30, 1, {kPunchHeld, kDown}, true, 1},
        {"30.01 ahead", 30.01, 1, {kPunchHeld, kDown}, false, 1},
        {"up held turns him", 20, 1, {kPunchHeld, kUp}, true, -1},
        {"no up or down", 20, 1, {kPunchHeld}, false, 1},
        {"equal x facing left", 0, -1, {kPunchHeld, kDown}, true, -1},
        {"equal x facing right", 0, 1, {kPunchHeld, kDown}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        CInstance* enemy = Foe(100 + c.dx, 150);
        TestGame::Set(hero->m_id, "image_xscale", c.facing);
        // After three hits the next punch would be "punch3"; the throw takes its place only when
        // the enemy last hit is near enough, in front, and up or down is held.
        TestGame::Set(hero->m_id, "combo", 3);
        TestGame::Set(hero->m_id, "hiter", enemy->m_id);
        Step(hero, c.keys);
        EXPECT_EQ(Text(hero, "anim"), c.throws ? "throw" : "punch3");
        if (c.throws) {
            EXPECT_EQ(Builtin(hero, g_var_image_xscale), c.facingAfter);
            EXPECT_EQ(Text(enemy, "anim"), "bethrow");
            // This throw does not go through the hold, so no enemy may be left recorded as held.
            EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
        RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    }
    // An enemy gone since the hit is no throw.
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(110, 150);
    TestGame::Set(hero->m_id, "combo", 3);
    TestGame::Set(hero->m_id, "hiter", enemy->m_id);
    // The hero keeps the id of an enemy that no longer exists. At 10 pixels with down held he
    // would throw a living one, so the result depends on the check that it is still there.
    RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    Step(hero, {kPunchHeld, kDown});
    EXPECT_EQ(Text(hero, "anim"), "punch3");
}

TEST_F(HeroKeshTest, AJumpTakesItsDirectionOnceAndLands)
{
    CInstance* hero = Hero(100, 150);
    Step(hero, {kJumpPressed});
    EXPECT_EQ(Text(hero, "anim"), "jump");
    EXPECT_TRUE(GameEqual(Own(hero, g_var_yspd), -5.2));
    // The direction is read in the step after the jump begins: "jump" turns into "jump2" and the
    // speed across is set to 1.6.
    Step(hero, {kRight});
    EXPECT_EQ(Text(hero, "anim"), "jump2");
    EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), 1.6));
    int steps = 0;
    // Left is held through the whole flight to show that neither state nor facing reacts to it.
    // The limit of 200 steps makes a hero who does not land fail the next check instead of hanging
    // the test.
    while (Text(hero, "anim") == "jump2" && steps++ < 200)
        Step(hero, {kLeft});
    EXPECT_EQ(Text(hero, "anim"), "land");
    EXPECT_EQ(Builtin(hero, g_var_y), 150);
    EXPECT_EQ(Builtin(hero, g_var_image_xscale), 1) << "no turning in the air";
}

TEST_F(HeroKeshTest, SlowingDownAlternatesAroundZero)
{
    CInstance* hero = Hero(100, 150);
    Step(hero);
    // No key is held and "punch3" sets no walking speed, so the slowing down is the only thing
    // acting on xspd.
    Switch(hero, "punch3");
    TestGame::Set(hero->m_id, "xspd", 0.5);
    // Each step takes 0.2 against the sign of the speed and does not stop at zero: 0.5, 0.3, 0.1,
    // then 0.1 - 0.2 = -0.1, and -0.1 + 0.2 = 0.1 again.
    for (double expected : {0.3, 0.1, -0.1, 0.1, -0.1}) {
        Step(hero);
        EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), expected)) << expected;
    }
}

TEST_F(HeroKeshTest, EachAirStateLandsIntoItsOwnState)
{
    const struct
    {
        const char* state;
        const char* lands;
    } cases[] = {
        {"fall", "land"},     {"fall2", "land"},    {"airkick", "land"},    {"airkick2", "stand"}, {"diaup", "diaup2"},
        {"diaup3", "lie"},    {"born", "stand"},    {"airkick3a", "squat2"}, {"airpunch", "squat2"}, {"cyclone", "stand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        CInstance* hero = Hero(100, 150);
        Step(hero);
        Mp(60);
        Switch(hero, c.state);
        // He is put 30 pixels above the ground at 150 after the switch, so every state starts its
        // fall from the same height whatever its start script did.
        SetBuiltin(hero, g_var_y, 120);
        TestGame::Set(hero->m_id, "by", 150);
        int steps = 0;
        // As with the jump, the step limit turns a state that does not land into a failed check.
        while (Text(hero, "anim") == c.state && steps++ < 300)
            Step(hero);
        EXPECT_EQ(Text(hero, "anim"), c.lands);
        // An air attack's hitbox has to go with its state; one left behind would still be there
        // while he stands.
        EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne);
        EXPECT_EQ(Own(hero, g_var_skilling), 0) << "a paid move ends with its landing";
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

TEST_F(HeroKeshTest, AHitEndsAPaidMoveAndAKnockDownKeepsTheWeapon)
{
    CInstance* hero = Hero(100, 150);
    Step(hero);
    Step(hero, {kSkillPressed, kRight});
    ASSERT_EQ(Text(hero, "anim"), "kick2");
    // No magic was set in this test: he begins with the full 60 and "kick2" takes 25.
    EXPECT_EQ(Global("mp", 0), 35);
    EXPECT_EQ(Own(hero, g_var_skilling), 1);
    Switch(hero, "hurt");
    EXPECT_EQ(Own(hero, g_var_skilling), 0);

    TestGame::Set(TestGame::kGlobal, "wpn", 3, 0);
    Switch(hero, "diaup");
    // Being knocked down sets miss, the same flag he has during a blow from the hold.
    EXPECT_EQ(Own(hero, g_var_miss), 1);
    EXPECT_EQ(Global("wpn", 0), 3);
    // The weapon count stays at 3 and no item appears on the floor, so the weapon is neither lost
    // nor dropped.
    EXPECT_TRUE(TestGame::Find("o_item00a").empty());
}

// ---- the grab and the hold ----

TEST_F(HeroKeshTest, AWalkingKeshGrabsAnEnemyJustInFront)
{
    // The limits of 4 between the depth lines and 8 across are both included. A protection time
    // equal to the present time has run out, while one step later still protects.
    const struct
    {
        const char* name;
        double facing, dx, dby, missTime;
        bool grabs;
    } cases[] = {
        {"depth lines 4 apart", 1, 5, 4, 0, true},
        {"depth lines 4.01 apart", 1, 5, 4.01, 0, false},
        {"x 8 apart", 1, 8, 0, 0, true},
        {"x 8.01 apart", 1, 8.01, 0, 0, false},
        {"equal x facing right", 1, 0, 0, 0, true},
        {"equal x facing left", -1, 0, 0, 0, false},
        {"protected until now", 1, 5, 0, 1000, true},
        {"protected one step more", 1, 5, 0, 1001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        Switch(hero, "walk");
        TestGame::Set(hero->m_id, "image_xscale", c.facing);
        CInstance* enemy = Foe(100 + c.dx, 150 + c.dby);
        TestGame::Set(enemy->m_id, "miss_time", c.missTime);
        // The collision event is called directly, so the sprites need not touch and only the
        // script's own limits decide.
        Event(tsl_Object_o_kesh_Collision_o_enemy, hero, enemy);
        EXPECT_EQ(Text(hero, "anim"), c.grabs ? "catch" : "walk");
        if (c.grabs) {
            EXPECT_EQ(Own(hero, g_var_catch_tag), enemy->m_id);
            // A grabbed enemy is moved to 18 pixels in front of him: one met at 105 ends at 118.
            EXPECT_EQ(Builtin(enemy, g_var_x), 100 + 18 * c.facing);
            EXPECT_EQ(Text(enemy, "anim"), "becatch");
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
        RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    }
}

TEST_F(HeroKeshTest, ThreeBlowsDealFourFourAndSevenAndKnockTheEnemyDown)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(105, 150);
    Switch(hero, "walk");
    Event(tsl_Object_o_kesh_Collision_o_enemy, hero, enemy);
    ASSERT_EQ(Text(hero, "anim"), "catch");
    const char* reactions[] = {"churt", "churt", "diaup"};
    // The enemy starts with 40: 40 - 4 = 36, 36 - 4 = 32 and 32 - 7 = 25.
    const double hp[] = {36, 32, 25};
    for (int blow = 0; blow < 3; ++blow) {
        SCOPED_TRACE(blow);
        Step(hero, {kPunchHeld});
        EXPECT_EQ(Text(hero, "anim"), "cpunch");
        EXPECT_EQ(Own(hero, g_var_miss), 1);
        EXPECT_EQ(Text(enemy, "anim"), reactions[blow]);
        EXPECT_EQ(Own(enemy, g_var_hp), hp[blow]);
        // Twenty steps without input are enough to finish a blow. After the first two he is back
        // in the hold; the third has ended it and he stands.
        for (int step = 0; step < 20; ++step)
            Step(hero);
        EXPECT_EQ(Own(hero, g_var_miss), 0);
        EXPECT_EQ(Text(hero, "anim"), blow < 2 ? "catch" : "stand");
    }
    EXPECT_EQ(Own(hero, g_var_combo), 0);
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    EXPECT_EQ(Own(enemy, g_var_miss), 0);
    // Negative is upward. The value is still the launch speed because only the hero has been
    // stepped since the blow.
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_yspd), -5));
    EXPECT_EQ(CallsOf("set_e_bar"), 4u) << "the grab and three blows";
    EXPECT_EQ(TestGame::Find("o_eft02").size(), 3u);
}

TEST_F(HeroKeshTest, AWeakEnemyFallsToTheFirstBlowAndAnIdleHoldLetsGo)
{
    CInstance* hero = Hero(100, 150);
    CInstance* weak = Foe(105, 150);
    // The first blow deals 4, which leaves nothing, so the enemy goes straight to "diaup" and out
    // of the hold instead of to "churt".
    TestGame::Set(weak->m_id, "hp", 4);
    Switch(hero, "walk");
    Event(tsl_Object_o_kesh_Collision_o_enemy, hero, weak);
    Step(hero, {kPunchHeld});
    EXPECT_EQ(Text(weak, "anim"), "diaup");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    for (int step = 0; step < 20; ++step)
        Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");

    CInstance* idle = Foe(105, 150);
    Switch(hero, "walk");
    Event(tsl_Object_o_kesh_Collision_o_enemy, hero, idle);
    // The hold lasts through 79 idle steps and ends in the 80th, when both are back in "stand" and
    // the enemy's miss flag is cleared.
    for (int step = 0; step < 79; ++step)
        Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "catch");
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Text(idle, "anim"), "stand");
    EXPECT_EQ(Own(idle, g_var_miss), 0);
}

TEST_F(HeroKeshTest, PunchWithADirectionThrowsTheHeldEnemyTheWayHeld)
{
    for (double held : {1.0, -1.0}) {
        SCOPED_TRACE(held);
        CInstance* hero = Hero(100, 150);
        CInstance* enemy = Foe(105, 150);
        Switch(hero, "walk");
        Event(tsl_Object_o_kesh_Collision_o_enemy, hero, enemy);
        Step(hero, {kPunchHeld, held > 0 ? kRight : kLeft});
        EXPECT_EQ(Text(hero, "anim"), "throw");
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), -held) << "he turns when pushing forward";
        EXPECT_EQ(Builtin(enemy, g_var_image_xscale), held);
        // The enemy is put 16 pixels on the side away from the throw: held right gives 84, held
        // left 116. He faces that side, so the body then flies across him.
        EXPECT_EQ(Builtin(enemy, g_var_x), 100 - held * 16);
        // The throw costs 12 of the enemy's 40.
        EXPECT_EQ(Own(enemy, g_var_hp), 28);
        // The enemy keeps the id of a separate object that carries the throw; its direction must
        // match the enemy's.
        const double body = Own(enemy, g_var_throw_blt);
        EXPECT_EQ(TestGame::Real(static_cast<int32_t>(body), "image_xscale"), held);
        EXPECT_EQ(TestGame::Real(static_cast<int32_t>(body), "pow"), 1.0);
        for (int step = 0; step < 36; ++step)
            Step(hero);
        EXPECT_EQ(Text(hero, "anim"), "stand");
        // After the throw he is protected for 60 more steps, through the same kind of time stamp
        // that protects an enemy from a grab.
        EXPECT_EQ(Own(hero, g_var_miss_time), Global("time") + 60);
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

TEST_F(HeroKeshTest, AWeaponGivesEightThrows)
{
    CInstance* hero = Hero(100, 150);
    TestGame::Set(TestGame::kGlobal, "wpn", 8, 0);
    for (int t = 1; t <= 8; ++t) {
        SCOPED_TRACE(t);
        Step(hero, {kPunchHeld});
        EXPECT_EQ(Text(hero, "anim"), "weapon");
        // One throw takes no more than these 16 steps and uses one of the 8, so the ninth punch
        // finds the count at 0.
        for (int step = 0; step < 16; ++step)
            Step(hero);
        EXPECT_EQ(Global("wpn", 0), 8 - t);
        EXPECT_EQ(Text(hero, "anim"), "stand");
    }
    EXPECT_EQ(TestGame::Find("o_blt_p05").size(), 8u);
    Step(hero, {kPunchHeld});
    EXPECT_EQ(Text(hero, "anim"), "punch") << "punches again without the weapon";
}

// ---- every hitbox ----

TEST_F(HeroKeshTest, EveryAttackMakesItsHitboxWithItsArguments)
{
    // The number after each script is the position passed to it, with -1 for the start scripts,
    // which go by no position. The three rows of "punch" differ only in height, -20, -15 and -10,
    // the same heights the flurry's jabs use below.
    const HitboxRow rows[] = {
        {"punch 1", tsl_Script_punch_update_tsl_Object_o_kesh_Other_10, 1, 11, -20, 36, 2, 20, 0, 6, 1, 0},
        {"punch 3", tsl_Script_punch_update_tsl_Object_o_kesh_Other_10, 3, 11, -15, 36, 2, 20, 0, 6, 1, 0},
        {"punch 5", tsl_Script_punch_update_tsl_Object_o_kesh_Other_10, 5, 11, -10, 36, 2, 20, 0, 6, 1, 0},
        {"punch2 1", tsl_Script_punch2_update_tsl_Object_o_kesh_Other_10, 1, 11, -15, 36, 4, 20, 0, 6, 1, 0},
        {"punch3 2", tsl_Script_punch3_update_tsl_Object_o_kesh_Other_10, 2, 12, -20, 92, 12, 20, 1, 6, 1, 0},
        {"punch4a", tsl_Script_punch4a_start_tsl_Object_o_kesh_Other_10, -1, 10, -19, 43, 16, 44, 1, 6, 1, 0},
        {"airkick", tsl_Script_airkick_start_tsl_Object_o_kesh_Other_10, -1, 11, -9, 36, 4, 20, 2, 6, 1, 0},
        {"airkick2", tsl_Script_airkick2_start_tsl_Object_o_kesh_Other_10, -1, 4, -6, 36, 3, 20, 0, 6, 0, 0},
        {"airkick3a", tsl_Script_airkick3a_start_tsl_Object_o_kesh_Other_10, -1, 11, -10, 12, 16, 20, 1, 6, 1, 0},
        {"airpunch", tsl_Script_airpunch_start_tsl_Object_o_kesh_Other_10, -1, 11, -17, 92, 12, 20, 1, 6, 1, 0},
        {"kick 1", tsl_Script_kick_update_tsl_Object_o_kesh_Other_10, 1, 14, -15, 92, 8, 20, 0, 6, 1, 0},
        {"kick 5", tsl_Script_kick_update_tsl_Object_o_kesh_Other_10, 5, 12, -22, 142, 12, 20, 1, 6, 1, 0},
        {"kick2 1", tsl_Script_kick2_update_tsl_Object_o_kesh_Other_10, 1, 12, -22, 142, 10, 20, 7, 6, 1, 0},
        {"cyclone", tsl_Script_cyclone_start_tsl_Object_o_kesh_Other_10, -1, 0, -10, 49, 6, 20, 3, 12, 0, 1},
        {"skill 26", tsl_Script_skill_update_tsl_Object_o_kesh_Other_10, 26, 14, -15, 92, 6, 20, 0, 8, 1, 1},
        {"skill 30", tsl_Script_skill_update_tsl_Object_o_kesh_Other_10, 30, 12, -22, 142, 8, 20, 0, 8, 1, 1},
        {"skill 33", tsl_Script_skill_update_tsl_Object_o_kesh_Other_10, 33, 14, -15, 92, 6, 20, 0, 8, 1, 1},
        {"skill 37", tsl_Script_skill_update_tsl_Object_o_kesh_Other_10, 37, 12, -22, 142, 16, 20, 6, 8, 1, 1},
        {"skill2 6", tsl_Script_skill2_update_tsl_Object_o_kesh_Other_10, 6, 11, -10, 12, 22, 20, 7, 8, 1, 1},
    };
    CInstance* hero = Hero(100, 150);
    ExpectHitboxes(hero, std::vector<HitboxRow>(std::begin(rows), std::end(rows)));
    // The flurry's jabs, by position.
    const struct
    {
        double position, dy;
    } jabs[] = {{1, -20}, {9, -20}, {17, -20}, {3, -15}, {7, -15}, {11, -15}, {15, -15}, {19, -15}, {24, -15},
                {5, -10}, {13, -10}, {21, -10}};
    // The position alone decides the jab, so the list can run by height and not in playing order.
    // Jabs fall on the odd positions 1 to 21, and the last on 24.
    for (const auto& j : jabs) {
        SCOPED_TRACE(j.position);
        RunNumber(tsl_Script_skill_update_tsl_Object_o_kesh_Other_10, hero, {j.position});
        EXPECT_EQ(Hitbox(hero, "dy"), j.dy);
        EXPECT_EQ(Hitbox(hero, "ap"), 2);
        EXPECT_EQ(Hitbox(hero, "dis"), 8);
        EXPECT_EQ(Hitbox(hero, "pow"), 1);
        // The position after a jab has none of its own and clears the hitbox, 1 at 2 and 24 at 25,
        // so each jab gets a fresh one.
        RunNumber(tsl_Script_skill_update_tsl_Object_o_kesh_Other_10, hero, {j.position + 1 == 25 ? 25 : j.position + 1});
        EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne) << "removed at the next position";
    }
}

TEST_F(HeroKeshTest, TheSecondPowerSpecialFansFiveShots)
{
    CInstance* hero = Hero(100, 150);
    // Each of the first five positions fires one shot; the sixth makes the hitbox listed as
    // "skill2 6" in the table above.
    for (double p = 1; p <= 5; ++p)
        RunNumber(tsl_Script_skill2_update_tsl_Object_o_kesh_Other_10, hero, {p});
    const std::vector<int32_t> shots = TestGame::Find("o_blt_p04");
    ASSERT_EQ(shots.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        // The picture number follows the order of firing, 0 to 4, which is how the five shots of
        // the fan differ.
        EXPECT_EQ(TestGame::Real(shots[k], "image_index"), static_cast<double>(k));
        EXPECT_EQ(TestGame::Real(shots[k], "ap"), 6.0);
        EXPECT_EQ(TestGame::Real(shots[k], "pow"), 1.0);
    }
}

// ---- afterimage and drawing ----

TEST_F(HeroKeshTest, TheAfterimageFadesAndIsGoneInItsThirtyFourthStep)
{
    CInstance* hero = Hero(100, 150);
    // He is turned left first, because a copy that ignored his facing would still show 1.
    TestGame::Set(hero->m_id, "image_xscale", -1);
    RunNumber(tsl_Script_create_shadow, hero, {100, 150, 7});
    const std::vector<int32_t> shadows = TestGame::Find("o_kesh_shadow");
    ASSERT_EQ(shadows.size(), 1u);
    CInstance* s = Instance_FindById(shadows[0]);
    EXPECT_EQ(Builtin(s, g_var_image_index), 7);
    EXPECT_EQ(Builtin(s, g_var_image_xscale), -1);
    // One more than his depth puts the afterimage behind him.
    EXPECT_EQ(Builtin(s, g_var_depth), Builtin(hero, g_var_depth) + 1);
    for (int step = 1; step <= 34; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Exists(s->m_id));
        Event(tsl_Object_o_kesh_shadow_Step_0, s, s);
        // Each step takes 0.03 from the alpha: after 33 steps 1 - 0.99 = 0.01 is left, and the
        // 34th brings it below zero and removes the instance, so there is no alpha left to read.
        // The tolerance covers the rounding of repeated subtraction.
        if (step < 34) {
            EXPECT_NEAR(Builtin(s, g_var_image_alpha), 1 - 0.03 * step, 1e-5);
        }
    }
    EXPECT_FALSE(Exists(s->m_id));
}

// Kesh's Draw on a black 64 x 64 surface: the pixels lit, and those drawn
// white by the flash shader.
struct Lit
{
    int any = 0;
    // A white pixel is counted in both fields.
    int white = 0;
};

TEST_F(HeroKeshTest, DyingBlinksRebirthFlashesAndThePowerSpecialsGlow)
{
    CInstance* hero = Hero(32, 56);
    Step(hero);
    auto draw = [&](double time) {
        // Blinking and flashing go by the global time, so each picture sets its own time instead
        // of stepping the game.
        TestGame::Set(TestGame::kGlobal, "time", time);
        const double surface = RunnerBuiltin("surface_create", {64, 64});
        RunnerBuiltin("surface_set_target", {surface});
        // A new surface has undefined contents, so it is filled with opaque black before anything
        // is counted.
        RunnerBuiltin("draw_clear_alpha", {0, 1});
        Event(tsl_Object_o_kesh_Draw_0, hero, hero);
        RunnerBuiltin("surface_reset_target", {});
        Lit lit;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The top byte holds the alpha. Without the mask the opaque black background would
                // count as lit.
                const uint32_t rgb = static_cast<uint32_t>(RunnerBuiltin("surface_getpixel_ext", {surface, static_cast<double>(x), static_cast<double>(y)})) & 0xFFFFFF;
                lit.any += rgb != 0;
                lit.white += rgb == 0xFFFFFF;
            }
        RunnerBuiltin("surface_free", {surface});
        return lit;
    };
    // The plain picture has no pure white pixel, so white found later can only come from the
    // flash.
    const Lit plain = draw(1000);
    ASSERT_GT(plain.any, 0);
    EXPECT_EQ(plain.white, 0);

    Switch(hero, "die");
    EXPECT_EQ(draw(1000).any, 0) << "even steps show nothing";
    EXPECT_GT(draw(1001).any, 0);

    Switch(hero, "stand");
    // A time ahead of those drawn keeps the flash going. It is white when time mod 4 is 0 or 1 and
    // plain at 2 and 3; setting it back to 0 ends the flash for the checks that follow.
    TestGame::Set(hero->m_id, "born_time", 1100);
    EXPECT_GT(draw(1000).white, 0) << "time mod 4 is 0";
    EXPECT_GT(draw(1001).white, 0);
    EXPECT_EQ(draw(1002).white, 0);
    EXPECT_EQ(draw(1003).white, 0);
    TestGame::Set(hero->m_id, "born_time", 0);

    // The glow over the first frame of "skill" lights more than the frame.
    SetBuiltin(hero, g_var_image_index, 16);
    const Lit frame = draw(1000);
    Switch(hero, "skill");
    const Lit glowing = draw(1000);
    EXPECT_NE(glowing.any, frame.any);
    // Only the animation position moves on; the picture stays the same, so an equal count shows
    // that the glow hangs on the position.
    TestGame::Set(hero->m_id, "anim_index", 1);
    EXPECT_EQ(draw(1000).any, frame.any) << "only on the first frame";
}

// Kesh's frames 0 to 60 side by side, each drawn by his Draw event with its
// frame correction.
TEST_F(HeroKeshTest, HisFramesInARowMatchTheReferencePicture)
{
    constexpr int kCell = 24, kFrames = 61, kWidth = kCell * kFrames, kHeight = 64;
    CInstance* hero = Hero(0, 56);
    const double surface = RunnerBuiltin("surface_create", {kWidth, kHeight});
    RunnerBuiltin("surface_set_target", {surface});
    RunnerBuiltin("draw_clear_alpha", {0, 1});
    for (int frame = 0; frame < kFrames; ++frame) {
        // He is drawn at the middle of his cell: frame 0 at x 12 and frame 60 at 1452, in a
        // picture 61 * 24 = 1464 wide.
        SetBuiltin(hero, g_var_x, kCell * frame + kCell / 2);
        SetBuiltin(hero, g_var_image_index, frame);
        Event(tsl_Object_o_kesh_Draw_0, hero, hero);
    }
    RunnerBuiltin("surface_reset_target", {});
    ScopedTempDir dir;
    // The picture goes to an absolute path in the temporary folder, so file access is opened for
    // the length of this test.
    ScopedFreeFileAccess anywhere;
    const std::string path = (dir.Path() / "frames.png").string();
    // The arguments are built by hand because one of them is a string, which has to be freed after
    // the call.
    std::vector<RValue> args(2);
    RValue_FromReal(&args[0], surface);
    RValue_InitString(&args[1], path.c_str());
    CallRegistered("surface_save", hero, hero, args);
    RValue_Free(&args[1]);
    RunnerBuiltin("surface_free", {surface});
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four bytes for each pixel: 1464 * 64 * 4 = 374784.
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    int w = 0, h = 0;
    // Decoding and size are asserted, since comparing a picture that was not read or has another
    // size would mean nothing.
    ASSERT_TRUE(PNG_DecodeInto(png.data(), static_cast<uint32_t>(png.size()), rgba.data(), rgba.size(), &w, &h, false));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    ExpectMatchesReference(rgba, w, h, "game/kesh_frames.png", 2);
}

} // namespace
