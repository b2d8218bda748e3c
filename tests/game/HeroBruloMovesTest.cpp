// Brulo's moves under scripted input in the hero room: every hitbox his
// strikes and specials make, a punch landing on the training sandbag, the
// grab chain's blows, throws and slams on a held enemy, the costs of his
// specials, the flurry's and the spinning jump's timing, his drawing and his
// afterimage.
#include "game/heroes/Heroes_Code.h"
#include "tests/game/HeroRoom.h"

#include <tuple>

namespace {

enum Action
{
    kUp1 = 1,
    kDown = 2,
    kLeft = 4,
    kRight = 6,
    kPunchHeld = 8,
    kJumpPressed = 10,
    kSkillPressed = 11,
    kPowerPressed = 12,
};

// The draw observer is a plain function with no object behind it, so the draws it sees are kept at
// file level.
std::vector<TestSpriteDraw> s_draws;
void NoteDraw(const TestSpriteDraw& draw)
{
    s_draws.push_back(draw);
}

class HeroBruloMovesTest : public HeroRoomTest
{
protected:
    HeroBruloMovesTest() : HeroRoomTest(OBJ_o_brulo) {}

    // An enemy that can be held, struck, lifted, thrown and knocked down.
    CInstance* Foe(double x, double by)
    {
        CInstance* e = Enemy(x, by);
        // The states are registered without functions, so a switch to one of them shows in the
        // enemy's anim while no enemy code moves it. Positions and speeds seen afterwards
        // therefore come from Brulo's moves.
        for (const char* state : {"becatch2", "becatch3", "churt2", "bethrow2", "bethrow3", "bethrow4", "diaup", "diaup4", "stand"})
            AddState(e, state, nullptr);
        // Hurt calls go to the recording function, and Damages reads them back from there.
        Bind(e, g_var_get_hurt, GetHurt);
        return e;
    }

    // Brulo walks into the enemy and holds it.
    void Hold(CInstance* hero, CInstance* enemy)
    {
        // The collision event is called directly, so the two need not overlap on screen. A failed
        // assertion here ends only this helper, and the test that called it goes on.
        Switch(hero, "walk");
        Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
        ASSERT_EQ(Text(hero, "anim"), "catch");
    }

    void Press(const std::vector<int>& actions)
    {
        // All 13 entries are cleared first, so a key that this step does not name counts as
        // released. Without that, a key from an earlier step would stay down.
        for (int i = 0; i < 13; ++i)
            TestGame::Set(m_input, "action", 0, i);
        for (int a : actions)
            TestGame::Set(m_input, "action", 1, a);
    }
    // One step of the hero's own Step (controls, then the state machine).
    void Step(CInstance* hero, std::initializer_list<int> actions = {}) { Step(hero, std::vector<int>(actions)); }
    void Step(CInstance* hero, const std::vector<int>& actions)
    {
        // The keys are written before the event runs, because the controls read them in that same
        // step.
        Press(actions);
        Event(tsl_Object_o_player_Step_0, hero, hero);
    }
    // Runs the steps with every key released, which lets a move play out on its own.
    void Steps(CInstance* hero, int n)
    {
        for (int i = 0; i < n; ++i)
            Step(hero);
    }
    static void Mp(double v) { TestGame::Set(TestGame::kGlobal, "mp", v, 0); }
    static void Sp(double v) { TestGame::Set(TestGame::kGlobal, "sp", v, 0); }
    // The damages the held enemy took, in order.
    static std::vector<double> Damages()
    {
        // Takes the first argument of each recorded get_hurt call. The record covers all enemies,
        // so a loop that compares damages for several of them must empty it between passes.
        std::vector<double> out;
        for (const SeenCall& c : s_calls)
            if (c.method == "get_hurt")
                out.push_back(c.args.at(0));
        return out;
    }
    // The shake is read from the stage's alarm 11. If there is no value, -12345 comes back, which
    // cannot match an expected shake such as 10.
    double QuakeSteps() { return TestGame::Real(m_stage->m_id, "alarm", 11).value_or(-12345); }
};

TEST_F(HeroBruloMovesTest, EveryStrikeAndSpecialMakesItsHitbox)
{
    // Rows that name a start function have -1 in the third column, and those that name an update
    // function have a frame there. The figures tie in with later tests: the finisher's 30 and 6
    // are the ap and kind read after the flurry, and the first punch's 5 is what the sandbag
    // loses.
    const HitboxRow rows[] = {
        {"punch", tsl_Script_punch_update_tsl_Object_o_brulo_Other_10, 1, 13, -13, 92, 5, 20, 0, 6, 1, 0},
        {"punch2", tsl_Script_punch2_update_tsl_Object_o_brulo_Other_10, 2, 13, -19, 92, 8, 20, 0, 6, 1, 0},
        {"punch3", tsl_Script_punch3_update_tsl_Object_o_brulo_Other_10, 1, 13, -19, 92, 14, 28, 1, 6, 1, 0},
        {"punch4", tsl_Script_punch4_update_tsl_Object_o_brulo_Other_10, 2, 14, -20, 92, 20, 32, 6, 6, 1, 0},
        {"airkick", tsl_Script_airkick_start_tsl_Object_o_brulo_Other_10, -1, 4, -11, 92, 6, 20, 2, 6, 1, 0},
        {"airkick2", tsl_Script_airkick2_update_tsl_Object_o_brulo_Other_10, 1, 14, -12, 92, 12, 28, 1, 6, 1, 0},
        {"rush", tsl_Script_rush_update_tsl_Object_o_brulo_Other_10, 1, 5, -19, 23, 3, 20, 8, 6, 1, 0},
        {"cyclone", tsl_Script_cyclone_start_tsl_Object_o_brulo_Other_10, -1, 2, -19, 82, 6, 20, 3, 12, 0, 1},
        {"flurry jab", tsl_Script_skill_update_tsl_Object_o_brulo_Other_10, 5, 13, -13, 92, 4, 20, 0, 8, 1, 1},
        {"flurry spin", tsl_Script_skill_update_tsl_Object_o_brulo_Other_10, 15, 2, -19, 82, 5, 20, 0, 8, 0, 1},
        {"flurry last spin", tsl_Script_skill_update_tsl_Object_o_brulo_Other_10, 17, 2, -19, 82, 5, 20, 5, 8, 0, 1},
        {"finisher", tsl_Script_skilla_update_tsl_Object_o_brulo_Other_10, 1, 14, -20, 92, 30, 32, 6, 7, 1, 1},
        {"air grab slam", tsl_Script_cpunch2a_start_tsl_Object_o_brulo_Other_10, -1, 11, -5, 41, 4, 20, 2, 8, 0, 1},
        {"jump slam", tsl_Script_cpunch3a_start_tsl_Object_o_brulo_Other_10, -1, 11, -5, 16, 4, 20, 2, 8, 0, 1},
        {"spinning slam", tsl_Script_skill3b_start_tsl_Object_o_brulo_Other_10, -1, 11, -6, 49, 20, 20, 7, 8, 0, 1},
    };
    CInstance* hero = Hero(100, 150);
    ExpectHitboxes(hero, std::vector<HitboxRow>(std::begin(rows), std::end(rows)));
}

// The punch chain under the punch button: a punch whose blow lands keeps the
// count going, one that lands nothing ends it, the finisher starts afresh.
TEST_F(HeroBruloMovesTest, APunchThatConnectsKeepsTheChainAndOneThatMissesEndsIt)
{
    CInstance* hero = Hero(100, 150);
    CInstance* bag = Spawn(OBJ_o_bagwork0, 112, 150);
    ASSERT_NE(bag, nullptr);
    // The bag gets one step of its own before the fight, and the check that follows makes sure it
    // is standing when the punch comes.
    Event(tsl_Object_o_enemy_Step_0, bag, bag);
    ASSERT_EQ(Text(bag, "anim"), "stand");
    const double hp = Own(bag, g_var_hp);
    Step(hero, {kPunchHeld});
    ASSERT_EQ(Text(hero, "anim"), "punch");
    // The press is the state's first step; the blow comes out at step 7.
    int out = -1;
    // Counting starts at 2 because the press was step 1. The loop stops at the step that brings
    // the hitbox out, or gives up after step 14.
    for (int step = 2; step <= 14 && out < 0; ++step) {
        Step(hero);
        if (Own(hero, g_var_hitbox) != kNoOne)
            out = step;
    }
    EXPECT_EQ(out, 7);
    ASSERT_NE(Own(hero, g_var_hitbox), kNoOne);
    try {
        // The bag is self and the hitbox other, as in a real collision. The hitbox is found
        // through the id the hero keeps, which is why it is checked against kNoOne first.
        tsl_Object_o_enemy_Collision_o_hitbox_p(bag, Instance_FindById(static_cast<int32_t>(Own(hero, g_var_hitbox))));
    } catch (const ZqTSLException& e) {
        ADD_FAILURE() << e.Message();
    }
    EXPECT_EQ(Own(bag, g_var_hp), hp - 5);
    EXPECT_EQ(Own(hero, g_var_combo), 1);
    // The blow came out at step 7, so six more steps reach step 13 with the hitbox still there,
    // and the next one is step 14.
    Steps(hero, 6);
    EXPECT_NE(Own(hero, g_var_hitbox), kNoOne);
    Step(hero);
    EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne) << "gone at step 14";
    EXPECT_EQ(Own(hero, g_var_combo), 1) << "a blow that landed keeps the count";

    // A punch that lands nothing ends the chain at its release frame.
    Switch(hero, "stand");
    Step(hero, {kPunchHeld});
    ASSERT_EQ(Text(hero, "anim"), "punch");
    // Press plus 12 steps is step 13, the last at which the count stands. Step 14 clears it, six
    // more reach step 20 with the punch still playing, and step 21 returns him to standing.
    Steps(hero, 12);
    EXPECT_EQ(Own(hero, g_var_combo), 1);
    Step(hero);
    EXPECT_EQ(Own(hero, g_var_combo), 0) << "ended at step 14";
    Steps(hero, 6);
    EXPECT_EQ(Text(hero, "anim"), "punch");
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand") << "played through at step 21";

    // The finisher clears the count before its blow.
    TestGame::Set(hero->m_id, "combo", 3);
    TestGame::Set(hero->m_id, "hiter", kNoOne);
    Step(hero, {kPunchHeld});
    ASSERT_EQ(Text(hero, "anim"), "punch3");
    Steps(hero, 4);
    EXPECT_EQ(Own(hero, g_var_combo), 0);
    EXPECT_EQ(Hitbox(hero, "kind"), 1);
}

// The magic strikes pay on entry; leaving them by any switch resumes the
// regeneration. The dash bursts forward only at its first frame change.
TEST_F(HeroBruloMovesTest, MagicStrikesPayOnEntryAndTheRushBurstsAtItsFirstFrameChange)
{
    for (const char* state : {"punch4", "airkick2", "aircatch"}) {
        SCOPED_TRACE(state);
        CInstance* hero = Hero(100, 150);
        // The amount is exactly the price, so 0 left over proves both that 20 is enough and that
        // 20 is taken.
        Mp(20);
        Switch(hero, state);
        EXPECT_EQ(Global("mp", 0), 0);
        EXPECT_EQ(Own(hero, g_var_skilling), 1);
        EXPECT_LT(Own(hero, g_var_yspd), 0);
        // Being hurt is a switch the move did not ask for, so this shows that leaving the state
        // clears skilling, not just playing it through.
        Switch(hero, "hurt");
        EXPECT_EQ(Own(hero, g_var_skilling), 0);
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
    CInstance* hero = Hero(100, 150);
    TestGame::Set(hero->m_id, "image_xscale", -1);
    Switch(hero, "rush");
    // Thirteen updates leave him still, and the fourteenth sets the speed. He faces left, so the
    // burst of 10 must come out as -10.
    for (int step = 1; step < 14; ++step)
        Update(hero);
    EXPECT_EQ(Own(hero, g_var_xspd), 0);
    Update(hero);
    EXPECT_EQ(Own(hero, g_var_xspd), -10);
    EXPECT_EQ(Hitbox(hero, "kind"), 8);
}

TEST_F(HeroBruloMovesTest, HeldPunchesDealSevenSevenAndTenAndTheThirdKnocksTheEnemyAway)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(105, 150);
    Hold(hero, enemy);
    // The third blow has another reaction because it ends the hold: after the first two the enemy
    // goes back to becatch2, after the third it flies off.
    const char* reactions[] = {"churt2", "churt2", "diaup"};
    for (int blow = 0; blow < 3; ++blow) {
        SCOPED_TRACE(blow);
        Step(hero, {kPunchHeld});
        EXPECT_EQ(Text(hero, "anim"), "cpunch");
        EXPECT_EQ(Own(hero, g_var_miss), 1);
        EXPECT_EQ(Text(enemy, "anim"), reactions[blow]);
        // Press plus 20 steps play one blow through. Only then is miss back at 0 and the next
        // press able to start a fresh blow.
        Steps(hero, 20);
        EXPECT_EQ(Own(hero, g_var_miss), 0);
        EXPECT_EQ(Text(hero, "anim"), blow < 2 ? "catch" : "stand");
        if (blow < 2) {
            EXPECT_EQ(Text(enemy, "anim"), "becatch2");
        }
    }
    EXPECT_EQ(Damages(), (std::vector<double>{7, 7, 10}));
    EXPECT_EQ(Own(hero, g_var_combo), 0);
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    // The speeds are compared with GameEqual, as decimals like 1.2 have no exact binary form.
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_xspd), 1.2)) << "away from Brulo, who faces right";
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_yspd), -4));
    EXPECT_EQ(Own(enemy, g_var_miss), 0);
    EXPECT_EQ(CallsOf("set_e_bar"), 4u) << "the grab and three blows";
    EXPECT_EQ(TestGame::Find("o_eft02").size(), 3u);

    // A light blow that empties the enemy lets it go at once.
    CInstance* weak = Foe(105, 150);
    // The enemy's hp equals the 7 a light blow deals, so the very first blow has to take the path
    // that otherwise belongs to the third.
    TestGame::Set(weak->m_id, "hp", 7);
    Hold(hero, weak);
    Step(hero, {kPunchHeld});
    EXPECT_EQ(Text(weak, "anim"), "diaup");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    Steps(hero, 20);
    EXPECT_EQ(Text(hero, "anim"), "stand");
}

// Punch towards his facing: he turns, lifts the enemy in front of his new
// facing, slams it down behind him at step 10 and lets go at step 28.
TEST_F(HeroBruloMovesTest, TheBackThrowSlamsAtStepTenAndReleasesAtStepTwentyEight)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(105, 150);
    Hold(hero, enemy);
    // A fixed clock makes the end of the move predictable: miss_time is checked as 1060, that is
    // 60 after this time.
    TestGame::Set(TestGame::kGlobal, "time", 1000);
    Step(hero, {kPunchHeld, kRight});
    ASSERT_EQ(Text(hero, "anim"), "throw");
    EXPECT_EQ(Builtin(hero, g_var_image_xscale), -1);
    EXPECT_EQ(Text(enemy, "anim"), "bethrow2");
    // He now faces left, so in front of him means a smaller x: 100 - 24 = 76, with the enemy
    // lifted 8 above the ground line.
    EXPECT_EQ(Builtin(enemy, g_var_x), 100 - 24);
    EXPECT_EQ(Builtin(enemy, g_var_y), 150 - 8);
    const std::vector<int32_t> bodies = TestGame::Find("o_blt_p01");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Own(enemy, g_var_throw_blt), bodies[0]);
    EXPECT_EQ(TestGame::Real(bodies[0], "ap"), 4.0);
    EXPECT_EQ(TestGame::Real(bodies[0], "image_xscale"), 1.0);
    // The press was step 1, so the loop starts at 2. Each step checks that the damage comes once,
    // at step 10, and that the hold lasts through step 27.
    for (int step = 2; step <= 38; ++step) {
        SCOPED_TRACE(step);
        Step(hero);
        EXPECT_EQ(Damages().size(), step < 10 ? 0u : 1u);
        if (step == 10) {
            EXPECT_EQ(Text(enemy, "anim"), "bethrow3");
            // The enemy lands at 134, on the other side of him from the 76 where it was lifted,
            // and back on the ground line.
            EXPECT_EQ(Builtin(enemy, g_var_x), 100 + 34);
            EXPECT_EQ(Builtin(enemy, g_var_y), 150);
        }
        EXPECT_EQ(Own(hero, g_var_catch_tag), step < 28 ? enemy->m_id : kNoOne);
        if (step == 28) {
            EXPECT_EQ(Text(enemy, "anim"), "diaup");
            EXPECT_TRUE(GameEqual(Own(enemy, g_var_xspd), 0.5));
            EXPECT_TRUE(GameEqual(Own(enemy, g_var_yspd), -4));
        }
    }
    EXPECT_EQ(Damages(), std::vector<double>{18});
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_miss_time), 1060);
}

TEST_F(HeroBruloMovesTest, TheForwardThrowCostsExactlyItsMagicAndHurlsABody)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(105, 150);
    Hold(hero, enemy);
    // Both sides of the price are tried: with 29 the press does nothing and the hold goes on, with
    // 30 the throw starts and leaves 0.
    Mp(29);
    Step(hero, {kSkillPressed});
    EXPECT_EQ(Text(hero, "anim"), "catch") << "one point short";
    Mp(30);
    Step(hero, {kSkillPressed});
    ASSERT_EQ(Text(hero, "anim"), "throw2");
    EXPECT_EQ(Global("mp", 0), 0);
    EXPECT_EQ(Own(hero, g_var_skilling), 1);
    EXPECT_EQ(Text(enemy, "anim"), "churt2");
    EXPECT_EQ(Builtin(enemy, g_var_x), 100 - 10);
    EXPECT_EQ(Builtin(enemy, g_var_y), 150 - 18);
    // Press plus eight steps is step 9, still without damage. The next is step 10, where the blow,
    // the release and the thrown body all come together.
    Steps(hero, 8);
    EXPECT_TRUE(Damages().empty());
    Step(hero);
    EXPECT_EQ(Damages(), std::vector<double>{14}) << "at step 10";
    EXPECT_EQ(Text(enemy, "anim"), "bethrow4");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    const std::vector<int32_t> bodies = TestGame::Find("o_blt_p01");
    ASSERT_EQ(bodies.size(), 1u);
    // The body of this throw carries twice the ap of the one from the back throw, which has 4.
    EXPECT_EQ(TestGame::Real(bodies[0], "ap"), 8.0);
    EXPECT_EQ(TestGame::Real(bodies[0], "image_xscale"), 1.0);
    EXPECT_EQ(Own(enemy, g_var_throw_blt), bodies[0]);
    // Nine steps after step 10 make 19, the last one of the throw. Step 20 puts him back on his
    // feet and clears skilling and miss.
    Steps(hero, 9);
    EXPECT_EQ(Text(hero, "anim"), "throw2");
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand") << "at step 20";
    EXPECT_EQ(Own(hero, g_var_skilling), 0);
    EXPECT_EQ(Own(hero, g_var_miss), 0);
}

// Each slam on landing: its damage to the held enemy, its screen shake,
// its two-step hitbox, then the enemy bounces off and Brulo hops back.
TEST_F(HeroBruloMovesTest, SlamsDealTheirDamageShakeTheScreenAndLetGo)
{
    const struct
    {
        const char* state;
        double damage, quake;
        const char* after;
    } slams[] = {{"cpunch2a", 24, 10, "cpunch2b"}, {"cpunch3a", 34, 14, "cpunch2b"}, {"skill3b", 64, 20, "skill3c"}};
    for (const auto& s : slams) {
        SCOPED_TRACE(s.state);
        // The damage check expects a single entry, so the blows of the slam before must be gone.
        s_calls.clear();
        CInstance* hero = Hero(100, 150);
        CInstance* enemy = Foe(105, 150);
        Hold(hero, enemy);
        TestGame::Set(TestGame::kGlobal, "time", 1000);
        // The damage and the shake belong to the start of the state, so they are checked right
        // after the switch, before any update.
        Switch(hero, s.state);
        EXPECT_EQ(Damages(), std::vector<double>{s.damage});
        EXPECT_EQ(QuakeSteps(), s.quake);
        EXPECT_EQ(Text(enemy, "anim"), "churt2");
        EXPECT_NE(Own(hero, g_var_hitbox), kNoOne);
        // The hitbox lasts for two updates. The third moves on to the next state, and only that
        // one lets the enemy go.
        Update(hero);
        Update(hero);
        EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne) << "out for two steps";
        Update(hero);
        EXPECT_EQ(Text(hero, "anim"), s.after);
        EXPECT_EQ(Text(enemy, "anim"), "diaup4");
        EXPECT_EQ(Builtin(enemy, g_var_y), 150);
        EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
        // He faces right, so a negative speed carries him backwards, away from where the enemy was
        // slammed.
        EXPECT_EQ(Own(hero, g_var_xspd), -1) << "hops back";
        EXPECT_TRUE(GameEqual(Own(hero, g_var_yspd), -2.8));
        // Both are removed so that the next slam starts with a single hero and a single enemy in
        // the room.
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
        RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    }
}

// The air grab under input: up and punch from a crouch leaps for 20 magic,
// an enemy touched on the way up is slammed on landing, and Brulo hops back
// to his feet.
TEST_F(HeroBruloMovesTest, TheAirGrabCatchesOnTheRiseAndSlamsOnLanding)
{
    CInstance* hero = Hero(100, 150);
    Mp(20);
    Switch(hero, "squat2");
    Step(hero, {kPunchHeld, kUp1});
    ASSERT_EQ(Text(hero, "anim"), "aircatch");
    EXPECT_EQ(Global("mp", 0), 0);
    EXPECT_EQ(Own(hero, g_var_skilling), 1);
    Step(hero);
    // The enemy is made only after the leap has begun, 6 ahead of where the hero is now, so the
    // catch happens on the way up and not from the crouch.
    CInstance* enemy = Foe(Builtin(hero, g_var_x) + 6, 150);
    Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
    ASSERT_EQ(Text(hero, "anim"), "cpunch2");
    EXPECT_EQ(Own(hero, g_var_skilling), 1) << "kept through the slam";
    EXPECT_EQ(Own(hero, g_var_miss), 1);
    int steps = 0;
    // The limit of 100 steps turns a hero who never lands into a failed check instead of a test
    // that hangs.
    while (Text(hero, "anim") == "cpunch2" && steps < 100) {
        Step(hero);
        ++steps;
        if (Text(hero, "anim") == "cpunch2") {
            // The position is compared only while the carry lasts, since the step that lands has
            // already begun the slam.
            EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_y), Builtin(hero, g_var_y) - 24));
        }
    }
    ASSERT_EQ(Text(hero, "anim"), "cpunch2a");
    EXPECT_EQ(Damages(), std::vector<double>{24});
    EXPECT_EQ(QuakeSteps(), 10);
    // Three steps, as in the slam test: two with the hitbox out, then the one that lets go. Only
    // here do skilling and miss clear, having been held since the leap and the catch.
    Steps(hero, 3);
    EXPECT_EQ(Text(enemy, "anim"), "diaup4");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    EXPECT_EQ(Own(hero, g_var_skilling), 0);
    EXPECT_EQ(Own(hero, g_var_miss), 0);
    for (steps = 0; Text(hero, "anim") != "stand" && steps < 100; ++steps)
        Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Builtin(hero, g_var_y), 150);
}

// The whole chain of the air grab under input: rise, catch, land, slam.
TEST_F(HeroBruloMovesTest, TheJumpWithTheEnemySlamsOnlyWhenPunchedInTheAir)
{
    // The same jump runs twice, with and without a punch in the air, so the punch is the only
    // cause of the different endings.
    for (const bool punch : {false, true}) {
        SCOPED_TRACE(punch);
        s_calls.clear();
        CInstance* hero = Hero(100, 150);
        CInstance* enemy = Foe(105, 150);
        Hold(hero, enemy);
        Step(hero, {kJumpPressed});
        ASSERT_EQ(Text(hero, "anim"), "cjump");
        EXPECT_EQ(Own(hero, g_var_miss), 1);
        Step(hero);
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_y), Builtin(hero, g_var_y) - 8));
        if (punch) {
            Step(hero, {kPunchHeld});
            EXPECT_EQ(Text(hero, "anim"), "cpunch3");
        }
        // Steps until he is back on the ground line at 150, with 60 as the limit.
        for (int step = 0; step < 60 && Builtin(hero, g_var_y) < 150; ++step)
            Step(hero);
        EXPECT_EQ(Text(hero, "anim"), punch ? "cpunch3a" : "land");
        EXPECT_EQ(Damages(), punch ? std::vector<double>{34} : std::vector<double>{});
        // Only the plain landing drops the enemy at this point. The slam has just begun and still
        // holds it until its own release.
        if (!punch) {
            EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
        RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    }
}

TEST_F(HeroBruloMovesTest, TheSpinCostsMagicAndThePowerMovesTheFullGauge)
{
    CInstance* hero = Hero(100, 150);
    Mp(30);
    Sp(60);
    Step(hero, {kSkillPressed});
    ASSERT_EQ(Text(hero, "anim"), "cyclone");
    EXPECT_EQ(Global("mp", 0), 0);
    EXPECT_EQ(Global("sp", 0), 60) << "the spin leaves the power gauge alone";
    EXPECT_EQ(Own(hero, g_var_skilling), 1);
    EXPECT_EQ(Own(hero, g_var_miss), 1);
    // The spin starts with 96 on its timer, which is what makes it last 97 steps with the press
    // when nothing stops it.
    EXPECT_EQ(Own(hero, g_var_act_time), 96);
    // A jump press breaks the spin off early and goes to standing, not into a jump.
    Step(hero, {kJumpPressed});
    EXPECT_EQ(Text(hero, "anim"), "stand");

    // One below the full 60, so the press must be ignored.
    Sp(59);
    Step(hero, {kPowerPressed});
    EXPECT_EQ(Text(hero, "anim"), "stand") << "the gauge must be full";
    // The order of the two passes matters: the sideways one comes last and leaves him dashing to
    // the left, and the checks after the loop go on from there.
    for (const bool sideways : {false, true}) {
        SCOPED_TRACE(sideways);
        Switch(hero, "stand");
        Sp(60);
        if (sideways)
            Step(hero, {kPowerPressed, kLeft});
        else
            Step(hero, {kPowerPressed});
        EXPECT_EQ(Text(hero, "anim"), sideways ? "skill2" : "skill");
        EXPECT_EQ(Global("sp", 0), 0);
        EXPECT_EQ(Own(hero, g_var_miss), 1);
    }
    EXPECT_EQ(Builtin(hero, g_var_image_xscale), -1) << "the dash faces the way held";
    // The dash: still for 13 steps, 12 a step from step 14, slowing by a
    // tenth each step after.
    Steps(hero, 12);
    EXPECT_EQ(Own(hero, g_var_xspd), 0);
    Step(hero);
    EXPECT_EQ(Own(hero, g_var_xspd), -12);
    Step(hero);
    EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), -12 * 0.9));
    TestGame::Set(TestGame::kGlobal, "time", 1000);
    // From step 15, sixteen more steps reach 31 with the dash still on, and step 32 ends it. The
    // clock was set to 1000, so miss_time becomes 1000 + 60.
    Steps(hero, 16);
    EXPECT_EQ(Text(hero, "anim"), "skill2");
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand") << "a dash that caught nothing";
    EXPECT_EQ(Own(hero, g_var_miss_time), 1060);
}

// One hitbox serves the whole spin; its whirl sounds again every 8 steps.
TEST_F(HeroBruloMovesTest, TheSpinKeepsOneHitboxAndWhirlsEveryEightSteps)
{
    CInstance* hero = Hero(100, 150);
    Mp(30);
    const size_t before = m_game.SoundPlays().size();
    Step(hero, {kSkillPressed});
    ASSERT_EQ(Text(hero, "anim"), "cyclone");
    const double hitbox = Own(hero, g_var_hitbox);
    ASSERT_NE(hitbox, kNoOne);
    // The press plays the first whirl, before the loop starts listening, so step 1 is entered by
    // hand.
    std::vector<int> whirls{1};
    int step = 1;
    while (Text(hero, "anim") == "cyclone" && step < 200) {
        const size_t sounds = m_game.SoundPlays().size();
        Step(hero);
        ++step;
        // Looks only at the sounds this step added, and takes sound 41 as the whirl.
        for (size_t k = sounds; k < m_game.SoundPlays().size(); ++k)
            if (m_game.SoundPlays()[k].index == 41)
                whirls.push_back(step);
        if (Text(hero, "anim") == "cyclone") {
            EXPECT_EQ(Own(hero, g_var_hitbox), hitbox) << step;
        }
    }
    EXPECT_EQ(step, 97) << "96 runs of the ground control after the press";
    EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne) << "standing removes it";
    ASSERT_GT(m_game.SoundPlays().size(), before);
    ASSERT_GE(whirls.size(), 3u);
    // Starts at the third whirl, so the gap between the press and the first repeat is left out and
    // only the steady rhythm of 8 is checked.
    for (size_t k = 2; k < whirls.size(); ++k)
        EXPECT_EQ(whirls[k] - whirls[k - 1], 8) << k;
}

TEST_F(HeroBruloMovesTest, TheFlurryStrikesOnItsStepsThenLeaps)
{
    CInstance* hero = Hero(100, 150);
    Switch(hero, "skill");
    std::vector<int> steps;
    double last = kNoOne;
    for (int step = 1; step <= 89; ++step) {
        Update(hero);
        const double hitbox = Own(hero, g_var_hitbox);
        // A hitbox stays out for several steps, so a strike counts only when the id differs from
        // that of the step before.
        if (hitbox != kNoOne && hitbox != last) {
            steps.push_back(step);
            EXPECT_EQ(Hitbox(hero, "ap"), step < 45 ? 4 : 5) << step;
            EXPECT_EQ(Hitbox(hero, "kind"), step == 85 ? 5 : 0) << step;
        }
        last = hitbox;
    }
    // The first three strikes are the jabs, 10 steps apart with ap 4. From step 45 the spins
    // follow every 8 steps with ap 5, and only the last, at 85, has kind 5.
    EXPECT_EQ(steps, (std::vector<int>{16, 26, 36, 45, 53, 61, 69, 77, 85}));
    EXPECT_EQ(Text(hero, "anim"), "skilla");
    EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne);
    EXPECT_EQ(Own(hero, g_var_yspd), -3);
    // The leap's own blow needs a few updates to come out. Its 30 and 6 are the figures of the
    // finisher row in the hitbox table.
    for (int step = 1; step <= 4; ++step)
        Update(hero);
    EXPECT_EQ(Hitbox(hero, "ap"), 30);
    EXPECT_EQ(Hitbox(hero, "kind"), 6);
}

// Caught by the dash, the enemy goes up with Brulo: both turn every 6 steps
// from step 3, the enemy always in front of him, overhead from step 36.
TEST_F(HeroBruloMovesTest, TheSpinningJumpTurnsBothEverySixStepsFromStepThree)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(110, 150);
    Switch(hero, "skill2");
    Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
    ASSERT_EQ(Text(hero, "anim"), "skill2a");
    EXPECT_EQ(Text(enemy, "anim"), "becatch3");
    // Ten updates carry the lift over into the jump itself. The enemy then stands at 100 + 18 =
    // 118, in front of a hero who faces right.
    for (int step = 0; step < 10; ++step)
        Update(hero);
    ASSERT_EQ(Text(hero, "anim"), "skill3a");
    EXPECT_TRUE(GameEqual(Own(hero, g_var_yspd), -6.5));
    EXPECT_EQ(Builtin(enemy, g_var_x), 118);
    std::vector<int> turns;
    double facing = Builtin(hero, g_var_image_xscale);
    for (int step = 1; step <= 40; ++step) {
        SCOPED_TRACE(step);
        Update(hero);
        // A turn is a change of facing since the last step, so the list holds the steps on which
        // he swung round.
        if (Builtin(hero, g_var_image_xscale) != facing)
            turns.push_back(step);
        facing = Builtin(hero, g_var_image_xscale);
        EXPECT_EQ(Builtin(enemy, g_var_image_xscale), -facing);
        // The distance is multiplied by the facing, so it is positive when the enemy is in front
        // of him, whichever way he looks.
        const double ahead = (Builtin(enemy, g_var_x) - Builtin(hero, g_var_x)) * facing;
        EXPECT_TRUE(ahead == 12 || ahead == 18) << ahead;
        EXPECT_EQ(Builtin(enemy, g_var_image_yscale), step < 36 ? 1 : -1);
    }
    // Turns come at 3 and then every 6 steps up to 33. None follows at 39, as from step 36 the
    // enemy is held upside down overhead.
    EXPECT_EQ(turns, (std::vector<int>{3, 9, 15, 21, 27, 33}));
    EXPECT_EQ(Builtin(enemy, g_var_y), Builtin(hero, g_var_y) - 24);
}

// Under the input object's keys the held enemy stays 18 in front, 8 above
// the depth line and one level behind, whether he stands or walks with it;
// gone, it is let go at the next press, with no script error.
TEST_F(HeroBruloMovesTest, UnderInputTheHeldEnemyIsPinnedUntilItIsGone)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(105, 150);
    Hold(hero, enemy);
    // Mixes standing and walking, so the enemy's place is checked both when the hero moves and
    // when he stops. No key means catch, and any direction here means cmove.
    const std::vector<std::vector<int>> keys = {{}, {kLeft}, {kLeft, kDown}, {kDown}, {}, {kRight}};
    for (size_t step = 0; step < keys.size(); ++step) {
        SCOPED_TRACE(step);
        Step(hero, keys[step]);
        EXPECT_EQ(Text(hero, "anim"), keys[step].empty() ? "catch" : "cmove");
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), 1) << "the facing never follows the stick";
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_x), Builtin(hero, g_var_x) + 18));
        EXPECT_TRUE(GameEqual(Own(enemy, g_var_by), Own(hero, g_var_by)));
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_y), Own(hero, g_var_by) - 8));
        // A greater depth is drawn earlier, so one more than the hero's puts the enemy just behind
        // him.
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_depth), Builtin(hero, g_var_depth) + 1));
    }
    // Two steps left against one right and two steps down leave him left of 100 and below 150.
    // This shows he really walked, so the checks above were not made on a hero who stood still.
    EXPECT_LT(Builtin(hero, g_var_x), 100);
    EXPECT_GT(Own(hero, g_var_by), 150);

    RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    // The press would normally start a throw. With the enemy gone it must only clear the hold, and
    // the 40 steps after it must pass without an error.
    Step(hero, {kPunchHeld, kRight});
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    Steps(hero, 40);
    EXPECT_EQ(Text(hero, "anim"), "stand");
}

// A real enemy under the back throw: slammed at step 10 into its own
// "bethrow3", whose start stops it and takes its hitbox away, and whose end
// at the release takes the thrown body away.
TEST_F(HeroBruloMovesTest, TheBackThrowRunsTheEnemysOwnSlammedState)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Spawn(OBJ_o_enemy00a, 105, 150);
    ASSERT_NE(enemy, nullptr);
    TestGame::Set(enemy->m_id, "miss", 0);
    // The enemy gets the hero's own depth line of 150, since it was spawned by position alone.
    TestGame::Set(enemy->m_id, "by", 150);
    ASSERT_EQ(Own(enemy, g_var_anim_event), 2);
    Hold(hero, enemy);
    ASSERT_EQ(Text(enemy, "anim"), "becatch2");
    // The other test of this throw holds right, this one left: either direction together with
    // punch starts it.
    Step(hero, {kPunchHeld, kLeft});
    ASSERT_EQ(Text(hero, "anim"), "throw");
    const std::vector<int32_t> bodies = TestGame::Find("o_blt_p01");
    ASSERT_EQ(bodies.size(), 1u);
    // Press plus eight steps is step 9. The hitbox and the speeds are planted here, just before
    // the slam, so that the start of bethrow3 has something to take away.
    Steps(hero, 8);
    CInstance* swing = Spawn(OBJ_o_hitbox_e, 105, 150);
    TestGame::Set(enemy->m_id, "hitbox", swing->m_id);
    TestGame::Set(enemy->m_id, "xspd", 3);
    TestGame::Set(enemy->m_id, "yspd", 1);
    Step(hero);
    ASSERT_EQ(Text(enemy, "anim"), "bethrow3") << "step 10";
    EXPECT_EQ(Own(enemy, g_var_xspd), 0);
    EXPECT_EQ(Own(enemy, g_var_yspd), 0);
    EXPECT_FALSE(Exists(swing->m_id));
    EXPECT_TRUE(Exists(bodies[0]));
    // Eighteen steps after step 10 make step 28, the release, where the end of bethrow3 removes
    // the thrown body.
    Steps(hero, 18);
    EXPECT_EQ(Text(enemy, "anim"), "diaup") << "step 28";
    EXPECT_FALSE(Exists(bodies[0]));
}

// A held enemy that is gone when the blow ends leaves Brulo standing.
TEST_F(HeroBruloMovesTest, AnEnemyGoneDuringAHeldPunchIsLetGo)
{
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Foe(105, 150);
    Hold(hero, enemy);
    Step(hero, {kPunchHeld});
    ASSERT_EQ(Text(hero, "anim"), "cpunch");
    // The enemy disappears in the middle of the blow, so the end of the punch finds a hold on an
    // id that no longer exists.
    RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    Steps(hero, 20);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
}

TEST_F(HeroBruloMovesTest, DrawingShowsTheWeaponOnFramesZeroToThreeAndTheGlow)
{
    // Each case sets frame, facing, weapon and clock by hand and lists the draws expected. A born
    // time later than the clock means protected: at 1000 the shader is on, at 1002 it is off.
    // Offsets mirror with the facing, so the weapon at 100 - 7 = 93 moves to 107 when he looks
    // left.
    const struct
    {
        const char* name;
        const char* anim;
        double frame, facing, wpn, time, bornTime;
        // Sprites drawn in order: sprite (0: his own), x, y, through the shader.
        std::vector<std::tuple<int, double, double, bool>> draws;
    } cases[] = {
        {"frame 0 with a weapon", "stand", 0, 1, 1, 1001, 0, {{0, 100, 150, false}, {15, 93, 126, false}}},
        {"frame 3 facing left", "stand", 3, -1, 1, 1001, 0, {{0, 100, 150, false}, {15, 107, 127, false}}},
        {"frame 4 shows no weapon", "stand", 4, 1, 1, 1001, 0, {{0, 100, 150, false}}},
        {"frame 7 facing left", "stand", 7, -1, 0, 1001, 0, {{0, 107, 152, false}}},
        {"frame 39", "stand", 39, 1, 0, 1001, 0, {{0, 90, 150, false}}},
        {"protected, time mod 4 = 0", "stand", 1, 1, 1, 1000, 1001, {{0, 100, 150, true}, {15, 93, 127, true}}},
        {"protected, time mod 4 = 2", "stand", 1, 1, 0, 1002, 1003, {{0, 100, 150, false}}},
        {"dying, even step", "die", 6, 1, 0, 1000, 0, {}},
        {"the flurry's glow", "skill", 11, -1, 0, 1000, 1001, {{0, 100, 150, true}, {35, 93, 124, false}}},
        {"the dash's glow", "skill2", 21, 1, 0, 1001, 0, {{0, 100, 150, false}, {35, 95, 128, false}}},
        {"the lift's glow", "skill3", 37, 1, 0, 1001, 0, {{0, 100, 150, false}, {35, 105, 124, false}}},
    };
    // The draw event is run by hand, so a surface is made and set as the target for it. The checks
    // read only the observer's record, not the pixels.
    const double surface = RunnerBuiltin("surface_create", {64, 64});
    RunnerBuiltin("surface_set_target", {surface});
    TestHooks_SetSpriteDrawObserver(NoteDraw);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        Switch(hero, c.anim);
        // The frame is set after the switch, so the frame of the case is the one drawn, whatever
        // the switch itself does to it.
        TestGame::Set(hero->m_id, "image_index", c.frame);
        TestGame::Set(hero->m_id, "image_xscale", c.facing);
        TestGame::Set(hero->m_id, "born_time", c.bornTime);
        TestGame::Set(TestGame::kGlobal, "wpn", c.wpn, 0);
        TestGame::Set(TestGame::kGlobal, "time", c.time);
        s_draws.clear();
        Event(tsl_Object_o_brulo_Draw_0, hero, hero);
        // The loop below indexes the record by the expected list, so a wrong count has to end the
        // test here. The dying case expects no draw at all.
        ASSERT_EQ(s_draws.size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const auto& [sprite, x, y, shaded] = c.draws[i];
            const TestSpriteDraw& d = s_draws[i];
            // A 0 in the case stands for whatever sprite his present state gives him, so the table
            // need not name it.
            EXPECT_EQ(d.sprite, sprite == 0 ? Builtin(hero, g_var_sprite_index) : sprite) << i;
            EXPECT_EQ(d.x, x) << i;
            EXPECT_EQ(d.y, y) << i;
            EXPECT_EQ(d.xscale, c.facing) << i;
            EXPECT_EQ(d.userShader, shaded) << i;
        }
        // Only the glow, sprite 35, is held to these values. The weapon is also a second draw but
        // is sprite 15.
        if (c.draws.size() == 2 && std::get<0>(c.draws[1]) == 35) {
            EXPECT_EQ(s_draws[1].yscale, 1.0f);
            EXPECT_FLOAT_EQ(s_draws[1].alpha, 0.8f);
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
    // The observer is taken off so that later tests do not add to this record, and the target is
    // reset before its surface is freed.
    TestHooks_SetSpriteDrawObserver(nullptr);
    RunnerBuiltin("surface_reset_target", {});
    RunnerBuiltin("surface_free", {surface});
}

TEST_F(HeroBruloMovesTest, TheAfterimageFadesAndIsGoneInItsThirtyFourthStep)
{
    CInstance* hero = Hero(100, 150);
    // He is flipped both ways before the shadow is made: it has to take over the facing, yet be
    // drawn upright below.
    TestGame::Set(hero->m_id, "image_xscale", -1);
    TestGame::Set(hero->m_id, "image_yscale", -1);
    RunNumber(tsl_Script_create_shadow, hero, {100, 150, 7});
    const std::vector<int32_t> shadows = TestGame::Find("o_brulo_shadow");
    ASSERT_EQ(shadows.size(), 1u);
    CInstance* s = Instance_FindById(shadows[0]);
    EXPECT_EQ(Builtin(s, g_var_image_index), 7);
    EXPECT_EQ(Builtin(s, g_var_image_xscale), -1);
    EXPECT_EQ(Builtin(s, g_var_depth), Builtin(hero, g_var_depth) + 1);
    // Drawn through the flash shader, shifted as his frame 7 is, upright.
    const double surface = RunnerBuiltin("surface_create", {64, 64});
    RunnerBuiltin("surface_set_target", {surface});
    TestHooks_SetSpriteDrawObserver(NoteDraw);
    s_draws.clear();
    Event(tsl_Object_o_brulo_shadow_Draw_0, s, s);
    TestHooks_SetSpriteDrawObserver(nullptr);
    RunnerBuiltin("surface_reset_target", {});
    RunnerBuiltin("surface_free", {surface});
    ASSERT_EQ(s_draws.size(), 1u);
    // The shift is the one of frame 7 facing left in the drawing test: 100 + 7 = 107 and 150 + 2 =
    // 152.
    EXPECT_EQ(s_draws[0].x, 107);
    EXPECT_EQ(s_draws[0].y, 152);
    EXPECT_EQ(s_draws[0].yscale, 1.0f);
    EXPECT_TRUE(s_draws[0].userShader);
    // Each step takes 0.03 off the alpha. After 33 steps 0.01 is left, and the 34th would bring it
    // to -0.02, so that is the step that removes the shadow.
    for (int step = 1; step <= 34; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Exists(s->m_id));
        Event(tsl_Object_o_brulo_shadow_Step_0, s, s);
        if (step < 34) {
            // The tolerance leaves room for the rounding that builds up over repeated subtractions
            // of 0.03.
            EXPECT_NEAR(Builtin(s, g_var_image_alpha), 1 - 0.03 * step, 1e-5);
        }
    }
    EXPECT_FALSE(Exists(s->m_id));
}

} // namespace
