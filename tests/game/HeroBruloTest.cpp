// Brulo in the demo game's running first room: his stats and state table,
// the three grabs, the ground control with a held enemy and the "cyclone"
// countdown, and the weapon he loses when knocked down. The director and
// the enemies stand in with the fields and methods their own code gives
// them.
#include "game/Module/GameAssets.h"
#include "game/Module/GameScripts_Code.h"
#include "game/heroes/Heroes_Code.h"
#include "runtime/code/CCode.h"
#include "tests/game/DemoRoom.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include <string>
#include <vector>

namespace {

// The value catch_tag and tag hold while nobody is held. Enemy seeds tag with it, and the tests
// compare catch_tag with it after a refused grab or a lost enemy.
constexpr int32_t kNoOne = -4;
// Expected object index of the dropped weapon item, checked against OBJ_o_item01a at the end of
// the knock-down test so that a renumbered asset table shows up there.
constexpr int32_t kDroppedWeapon = 108;

// One entry per set_e_bar call, holding its arguments as reals. It is file-wide because SetEBar is
// a plain function with no fixture to reach, so SetUp and each grab case must clear it before
// counting.
std::vector<std::vector<double>> s_eBars;

// Stands in for the director's set_e_bar: it only records the call, so a test can count how often
// a grab reported the enemy.
RValue* SetEBar(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    std::vector<double> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(RValue_ToReal(argv[i]));
    s_eBars.push_back(args);
    return GameCall_Undefined(result);
}

// The enemy's shared held states: untouchable while held.
RValue* HeldStart(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    GameCall_SetVarReal(self, g_var_miss, 1);
    return GameCall_Undefined(result);
}

// A start method without effect, for states whose name is all a test looks at.
RValue* Nothing(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void Bind(ZqObjectBase* o, const VariableSlotRecord& name, TSLScriptFunction function)
{
    ScopedValue method;
    GameCall_NewMethod(&method.value, function, CODE_Script_anim_update, o);
    GameCall_SetVar(o, name, &method.value);
}

// Fixture that drives single pieces of Brulo's code by hand: a test puts him in a state, sets the
// controls and calls one event or script directly. Nothing advances between those calls, so
// positions and step counts can be checked exactly.
class HeroBruloTest : public DemoRoomTest
{
protected:
    // The base fixture must have the room running before a game is started or anything is spawned.
    // The stage object then gets the recording set_e_bar, which the walking and leaping grabs call
    // once each.
    void SetUp() override
    {
        DemoRoomTest::SetUp();
        s_eBars.clear();
        NewGame(false, 5);
        CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
        ASSERT_NE(stage, nullptr);
        Bind(stage, g_var_set_e_bar, SetEBar);
    }

    CInstance* Hero(double x = 100, double y = 170)
    {
        CInstance* hero = Spawn(OBJ_o_brulo, x, y);
        EXPECT_NE(hero, nullptr);
        // The controls read as released, as his Step leaves them before his
        // state machine runs.
        if (hero != nullptr)
            Controls(hero, {});
        return hero;
    }

    // An enemy on the ground that can be grabbed into either held state.
    CInstance* Enemy(double x, double by)
    {
        CInstance* e = Spawn(OBJ_o_enemy, x, by);
        ScopedValue ignored;
        // Comes before the states are added, since AddState registers them on this instance
        // through anim_add.
        Run(tsl_Script_anim_init, e, {}, &ignored.value);
        // These carry event 3 and a start method that sets miss, so a grabbed enemy is no longer
        // hittable. No state is entered here: anim stays empty until something switches the enemy,
        // and the tests read an empty anim as "not touched".
        for (const char* state : {"becatch2", "becatch3"})
            AddState(e, state, 3, HeldStart);
        AddState(e, "stand", 2, Nothing);
        for (const char* field : {"miss", "miss_time", "xspd", "yspd"})
            TestGame::Set(e->m_id, field, 0);
        // Set by hand because no state has been entered that would supply it. 2 counts as standing
        // on the ground; the tests change it to 3 for an enemy in the air.
        TestGame::Set(e->m_id, "anim_event", 2);
        TestGame::Set(e->m_id, "image_xscale", 1);
        TestGame::Set(e->m_id, "hp", 40);
        // The ground line, which the grabs compare with his own, is kept apart from y. Here both
        // start equal.
        TestGame::Set(e->m_id, "by", by);
        TestGame::Set(e->m_id, "tag", kNoOne);
        return e;
    }

    // Builds the struct anim_add expects, with an event number, an image array and a start method
    // bound to the enemy, and registers it under the state's name. The start method runs later,
    // when something switches the enemy to that state.
    void AddState(CInstance* enemy, const char* state, double event, TSLScriptFunction start)
    {
        ScopedValue name, entry, image, method, ignored;
        ZqObjectBase* s = RValue_NewStruct(&entry.value);
        GameCall_SetVarReal(s, g_var_event, event);
        // A single frame, number 0, is enough: the tests look at the state's name and not at its
        // pictures.
        const RValue frame = GameCall_Real(0);
        RValue_ArraySetValue(&image.value, &frame, s, 0);
        GameCall_SetVar(s, g_var_image, &image.value);
        GameCall_NewMethod(&method.value, start, CODE_Script_anim_update, enemy);
        GameCall_SetVar(s, g_var_start, &method.value);
        RValue_InitString(&name.value, state);
        Run(tsl_Script_anim_add, enemy, {&name.value, &entry.value}, &ignored.value);
    }

    // Enters a state through the game's own anim_switch, so the state's start method runs as well.
    // The knock-down test depends on this: the weapon is dropped by the switch alone.
    void Switch(CInstance* c, const char* state)
    {
        ScopedValue name, ignored;
        RValue_InitString(&name.value, state);
        Run(tsl_Script_anim_switch, c, {&name.value}, &ignored.value);
    }
    // Advances the animation by one step without running his controls or movement.
    void Update(CInstance* c)
    {
        ScopedValue ignored;
        Run(tsl_Script_anim_update, c, {}, &ignored.value);
    }
    // Calls an event function outside the runner's own dispatch. A script exception is turned into
    // a test failure with its message, so it cannot escape and end the test without saying which
    // script error it was.
    static void Event(void (*event)(ZqObjectBase*, ZqObjectBase*), CInstance* self, CInstance* other)
    {
        try {
            event(self, other);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    // One step of the ground control, with the hero as both self and other. It reads whatever
    // Controls set last, and a press stays set until Controls is called again.
    static void Ground(CInstance* hero) { Event(tsl_Object_o_brulo_Other_12, hero, hero); }

    // This step's controls, all others released.
    static void Controls(CInstance* hero, std::initializer_list<std::pair<const char*, double>> held)
    {
        // Every control is cleared first, so each call describes the whole step and no press leaks
        // over from an earlier one. An empty list therefore means all released.
        for (const char* field : {"xd", "yd", "xd1", "yd1", "pu", "pu1", "jp", "sk", "pw"})
            TestGame::Set(hero->m_id, field, 0);
        for (const auto& [field, value] : held)
            TestGame::Set(hero->m_id, field, value);
    }

    // A field that cannot be read as text gives "?", which keeps it apart from the empty anim of
    // an enemy that was never switched.
    static std::string Text(CInstance* c, const char* name) { return TestGame::Text(c->m_id, name).value_or("?"); }
    bool Exists(double id) { return RunnerBuiltin("instance_exists", {id}) > 0.5; }
    void Destroy(CInstance* c) { RunnerBuiltin("instance_destroy", {static_cast<double>(c->m_id)}); }
};

TEST_F(HeroBruloTest, CreateGivesTheStatsAndTheTableAndStands)
{
    CInstance* hero = Hero();
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_anim_event), 2);
    // Exact sizes of the state table and of the table of follow-up entries, so adding or removing
    // a state has to be matched here.
    EXPECT_EQ(RunnerBuiltin("ds_map_size", {Own(hero, g_var_anim_map)}), 48);
    EXPECT_EQ(RunnerBuiltin("ds_map_size", {Own(hero, g_var_anim_endmap)}), 5);
    EXPECT_EQ(Builtin(hero, g_var_mask_index), 122);
    // The half width counts both edge columns of the mask's box.
    EXPECT_TRUE(GameEqual(Own(hero, g_var_hw), (Builtin(hero, g_var_bbox_right) - Builtin(hero, g_var_bbox_left) + 1) / 2));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_xspd), 1.3));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_yspd), 0.9));
    // The speeds while carrying are 0.8 of the plain walk: 1.3 * 0.8 = 1.04 and, below, 0.9 * 0.72
    // / 0.72 = 0.9 against 0.72.
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_xspd2), 1.04));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_yspd2), 0.72));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_jump_spd), -4.8));
    EXPECT_EQ(Own(hero, g_var_cyclone_mp), 30);
    EXPECT_EQ(Own(hero, g_var_skill_mp), 20);
    EXPECT_EQ(Own(hero, g_var_shadow), OBJ_o_brulo_shadow);
    // The length of the spin in steps; both cyclone tests count the same 96.
    EXPECT_EQ(Own(hero, g_var_cyclone_tm), 96);
}

// The demo data holds what he shows and plays: his 44 frames, the weapon in
// his hand, the glow, the masks his hitboxes take, and his sounds.
TEST_F(HeroBruloTest, TheDemoDataHoldsHisFramesSpritesAndSounds)
{
    CInstance* hero = Hero();
    EXPECT_GE(RunnerBuiltin("sprite_get_number", {Builtin(hero, g_var_sprite_index)}), 44);
    // Literal asset indices, so data whose sprites were reordered or cut is caught here, with the
    // index printed, and not as a wrong picture in play.
    for (double sprite : {15, 16, 23, 35, 41, 49, 82, 92, 122, 142})
        EXPECT_GT(RunnerBuiltin("sprite_exists", {sprite}), 0.5) << sprite;
    EXPECT_GE(RunnerBuiltin("sprite_get_number", {35}), 2) << "the glow changes frame every 10 steps of 16";
    for (double sound : {10, 17, 18, 20, 22, 23, 28, 32, 36, 39, 41, 43})
        EXPECT_GT(RunnerBuiltin("audio_exists", {sound}), 0.5) << sound;
}

// Checks the animation clock at every step of a whole cycle, so one wrong duration fails at the
// step where it starts to matter.
TEST_F(HeroBruloTest, SkillCyclesEighteenPositionsInEightyNineSteps)
{
    CInstance* hero = Hero();
    Controls(hero, {});
    Switch(hero, "skill");
    // Running totals of the durations: 16 steps for the first position, 5 each for the next five
    // (21 to 41), then 4 each for the last twelve (45 to 89).
    const double ends[] = {16, 21, 26, 31, 36, 41, 45, 49, 53, 57, 61, 65, 69, 73, 77, 81, 85, 89};
    for (int t = 1; t <= 89; ++t) {
        SCOPED_TRACE(t);
        Update(hero);
        int position = 0;
        // Counts the positions already finished. At t = 15 none is, giving 0; at t = 16 the first
        // has ended, giving 1; at t = 89 all 18 have, and the modulo below turns that into 0, the
        // wrapped index.
        while (position < 18 && ends[position] <= t)
            ++position;
        EXPECT_EQ(Own(hero, g_var_anim_index), position % 18);
    }
    EXPECT_EQ(Own(hero, g_var_anim_time), 0);
    EXPECT_EQ(Text(hero, "anim"), "skilla") << "the wrap leaps into the finisher";
}

// Each row is one collision. The limits are inclusive: 8 across and 4 off the line for the walk,
// 10 and 6 for aircatch, 14 and 6 for skill2. Rows just past a limit, such as 8.1 or 6.1, must
// change nothing.
TEST_F(HeroBruloTest, EachGrabHasItsReach)
{
    const struct
    {
        const char* state;
        // dx and dby are the enemy's offsets from him. The walking grab needs the enemy in front:
        // level with him it works facing right but not facing left. The other two also take one
        // behind him, as the rows with facing -1 and dx 10, or facing 1 and dx -14, show.
        double facing, dx, dby;
        const char* heroAfter;
        // Empty means the enemy was not grabbed.
        const char* enemyAfter;
    } cases[] = {
        {"walk", 1, 8, 4, "catch", "becatch2"},
        {"walk", 1, 8, 4.1, "walk", ""},
        {"walk", 1, 8.1, 0, "walk", ""},
        {"walk", 1, 0, 0, "catch", "becatch2"},
        {"walk", -1, 0, 0, "walk", ""},
        {"walk", -1, 5, 0, "walk", ""},
        {"stand", 1, 5, 0, "stand", ""},
        {"aircatch", -1, 10, 6, "cpunch2", "becatch2"},
        {"aircatch", 1, 10.1, 0, "aircatch", ""},
        {"aircatch", 1, 0, 6.1, "aircatch", ""},
        {"skill2", 1, -14, 6, "skill2a", "becatch3"},
        {"skill2", 1, 14.1, 0, "skill2", ""},
        {"skill2", -1, 0, 6.1, "skill2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " dx " + std::to_string(c.dx) + " dby " + std::to_string(c.dby));
        s_eBars.clear();
        CInstance* hero = Hero(100, 170);
        Switch(hero, c.state);
        TestGame::Set(hero->m_id, "image_xscale", c.facing);
        // Starts above zero so that a reset can be seen: the walking grab must bring it to 0 and
        // the others must leave it at 2.
        TestGame::Set(hero->m_id, "combo", 2);
        CInstance* enemy = Enemy(100 + c.dx, 170 + c.dby);
        // The event is called directly, so the runner's mask overlap plays no part and only the
        // event's own reach test decides.
        Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
        EXPECT_EQ(Text(hero, "anim"), c.heroAfter);
        EXPECT_EQ(Text(enemy, "anim"), c.enemyAfter);
        const bool grabbed = std::string(c.enemyAfter) != "";
        EXPECT_EQ(Own(hero, g_var_catch_tag), grabbed ? enemy->m_id : kNoOne);
        if (grabbed) {
            EXPECT_EQ(Own(enemy, g_var_tag), hero->m_id);
            // The enemy is pulled onto his line even when it was caught 4 or 6 off it.
            EXPECT_EQ(Own(enemy, g_var_by), 170);
            EXPECT_EQ(Builtin(enemy, g_var_image_xscale), -c.facing);
            const std::string state = c.state;
            // The enemy is moved to a fixed distance whatever gap it was caught at. For aircatch
            // facing left that is x = 100 - 18 = 82 and y = 170 - 24 = 146, turned upside down.
            const double reach = state == "skill2" ? 12 : 18;
            EXPECT_EQ(Builtin(enemy, g_var_x), 100 + reach * c.facing);
            EXPECT_EQ(Builtin(enemy, g_var_y), state == "aircatch" ? 170 - 24 : 170);
            EXPECT_EQ(Builtin(enemy, g_var_image_yscale), state == "aircatch" ? -1 : 1);
            EXPECT_EQ(Own(hero, g_var_combo), state == "walk" ? 0 : 2) << "only the walking grab ends the combo";
            EXPECT_EQ(s_eBars.size(), state == "skill2" ? 0u : 1u);
        }
        // Both go before the next row, so no hero or enemy of an earlier case is left in the room.
        Destroy(hero);
        Destroy(enemy);
    }
}

TEST_F(HeroBruloTest, OnlyAHittableEnemyIsGrabbedAndOnlyOnePerStep)
{
    const struct
    {
        // Each field alone is enough to refuse a grab; the other fields keep the grabbable values
        // Enemy gave them.
        const char* field;
        double value;
    } refusals[] = {{"miss", 1}, {"miss_time", 100000}, {"hp", 0}};
    for (const char* state : {"walk", "aircatch", "skill2"}) {
        for (const auto& r : refusals) {
            SCOPED_TRACE(std::string(state) + " " + r.field);
            CInstance* hero = Hero(100, 170);
            Switch(hero, state);
            // Four ahead on the same line is within reach of all three grabs, so a refusal can
            // only come from the field set next.
            CInstance* enemy = Enemy(104, 170);
            TestGame::Set(enemy->m_id, r.field, r.value);
            Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
            EXPECT_EQ(Text(hero, "anim"), state);
            Destroy(hero);
            Destroy(enemy);
        }
    }
    // A walking grab refuses an enemy in the air; the leaping grab takes it.
    for (const auto& [state, after] : {std::pair{"walk", "walk"}, std::pair{"aircatch", "cpunch2"}}) {
        CInstance* hero = Hero(100, 170);
        Switch(hero, state);
        CInstance* enemy = Enemy(104, 170);
        TestGame::Set(enemy->m_id, "anim_event", 3);
        Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
        EXPECT_EQ(Text(hero, "anim"), after);
        Destroy(hero);
        Destroy(enemy);
    }
    CInstance* hero = Hero(100, 170);
    Switch(hero, "walk");
    CInstance* first = Enemy(104, 170);
    // Six ahead and one off the line would be within reach too. It is refused because the first
    // collision has already taken him out of the walk, so two enemies touched in one step cannot
    // both be held.
    CInstance* second = Enemy(106, 171);
    Event(tsl_Object_o_brulo_Collision_o_enemy, hero, first);
    Event(tsl_Object_o_brulo_Collision_o_enemy, hero, second);
    EXPECT_EQ(Own(hero, g_var_catch_tag), first->m_id);
    EXPECT_EQ(Text(second, "anim"), "");
}

// Runs the ground control step by step and checks the enemy against the hero's new position each
// time, so pinning has to happen after his move. Pinned from the old position, it would trail by
// one step.
TEST_F(HeroBruloTest, TheHeldEnemySitsInFrontEveryStepAndFollowsTheWalk)
{
    CInstance* hero = Hero(100, 170);
    Switch(hero, "walk");
    CInstance* enemy = Enemy(105, 170);
    Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
    ASSERT_EQ(Text(hero, "anim"), "catch");
    // Down-left held: he walks with it, the facing kept.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        // Three steps with the direction held, then two released, to see both the carrying walk
        // and the return to standing with the enemy.
        Controls(hero, step < 3 ? std::initializer_list<std::pair<const char*, double>>{{"xd", -1}, {"yd", 1}}
                                : std::initializer_list<std::pair<const char*, double>>{});
        Ground(hero);
        EXPECT_EQ(Text(hero, "anim"), step < 3 ? "cmove" : "catch");
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), 1);
        const double x = Builtin(hero, g_var_x), by = Own(hero, g_var_by);
        EXPECT_EQ(Builtin(hero, g_var_depth), -Builtin(hero, g_var_y));
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_x), x + 18));
        EXPECT_TRUE(GameEqual(Own(enemy, g_var_by), by));
        // The ground step lifts the enemy 8 above the line, whereas the grab itself had put it
        // right on the line.
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_y), by - 8));
        // A larger depth is drawn earlier, so the held enemy appears behind him.
        EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_depth), Builtin(hero, g_var_depth) + 1));
    }
    EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x), 100 - 3 * 1.04));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_by), 170 + 3 * 0.72));
    // A jump press ends the step at once: no move, no pinning.
    SetBuiltin(enemy, g_var_x, 0);
    // The enemy's x was just set to 0 as a marker: had the step gone on to pin it, the x would be
    // back beside him.
    Controls(hero, {{"jp", 1}});
    Ground(hero);
    EXPECT_EQ(Text(hero, "anim"), "cjump");
    EXPECT_EQ(Builtin(enemy, g_var_x), 0);
}

TEST_F(HeroBruloTest, LosingTheHeldEnemyLetsGoWithoutAnError)
{
    CInstance* hero = Hero(100, 170);
    Switch(hero, "walk");
    CInstance* enemy = Enemy(105, 170);
    Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
    ASSERT_EQ(Text(hero, "anim"), "catch");
    // Copied before the destroy, so the instance is not read afterwards.
    const double id = enemy->m_id;
    Destroy(enemy);
    ASSERT_FALSE(Exists(id));
    // Punch with a direction in the very first step after the loss: he has to notice that
    // catch_tag names nobody, clear it and stand, before any hold move uses the enemy. Event would
    // report a script error here as a failure.
    Controls(hero, {{"pu", 1}, {"xd", 1}});
    Ground(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
}

TEST_F(HeroBruloTest, CycloneLastsItsTimeOrEndsOnAJump)
{
    for (const bool jump : {false, true}) {
        SCOPED_TRACE(jump);
        CInstance* hero = Hero(100, 170);
        Switch(hero, "cyclone");
        // The test enters the state by itself, so it also sets the countdown, the skilling flag
        // and the miss flag that the ending has to clear.
        TestGame::Set(hero->m_id, "act_time", 96);
        TestGame::Set(hero->m_id, "skilling", 1);
        TestGame::Set(hero->m_id, "miss", 1);
        // Steered once, the spin keeps drifting.
        Controls(hero, {{"xd", -1}});
        Ground(hero);
        EXPECT_EQ(Own(hero, g_var_xspd), -2);
        Controls(hero, {});
        // The steering call above already used up one step of the countdown.
        int runs = 1;
        if (jump) {
            Controls(hero, {{"jp", 1}});
            Ground(hero);
            ++runs;
            // The jump ends the spin and makes him hittable again in the same step.
            EXPECT_EQ(Own(hero, g_var_miss), 0);
        } else {
            // The bound of 200 turns a spin that never ends into a failed count instead of a hang.
            while (Text(hero, "anim") == "cyclone" && runs < 200) {
                EXPECT_EQ(Own(hero, g_var_xspd), -2);
                Ground(hero);
                ++runs;
            }
            EXPECT_EQ(runs, 96);
        }
        EXPECT_EQ(Text(hero, "anim"), "stand");
        EXPECT_EQ(Own(hero, g_var_skilling), 0);
        Destroy(hero);
    }
}

TEST_F(HeroBruloTest, StandPicksThePunchByTheComboAndWalksOtherwise)
{
    // Combos 0 and 1 both give the first punch, 2 the second and 3 the finisher. At 4 the press
    // leads to no punch and he stays in stand.
    const struct
    {
        double combo;
        bool punch;
        const char* after;
    } cases[] = {{0, true, "punch"}, {1, true, "punch"}, {2, true, "punch2"}, {3, true, "punch3"},
                 {4, true, "stand"}, {4, false, "walk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        CInstance* hero = Hero(100, 170);
        TestGame::Set(hero->m_id, "combo", c.combo);
        // A direction is held in every row. At combo 4 with the press he still does not walk, so
        // the press takes precedence over walking; without it the same direction makes him walk.
        Controls(hero, {{"pu", c.punch ? 1.0 : 0.0}, {"xd", -1}});
        Ground(hero);
        EXPECT_EQ(Text(hero, "anim"), c.after);
        Destroy(hero);
    }
}

// The third press of a chain throws the enemy he hit last when a vertical
// direction is held and it stands on the ground near his line, in reach
// and in front of him; up turns him round first. Otherwise it is the
// finisher, also when that enemy is gone.
TEST_F(HeroBruloTest, TheComboThrowTakesTheEnemyHitLastOnlyInReachAndInFront)
{
    const struct
    {
        const char* name;
        double facing, dx, dby, yd;
        // A null name leaves the enemy as Enemy made it; otherwise this one field is overwritten
        // to make it unfit for the throw.
        const char* enemyField;
        double enemyValue;
        bool gone;
        const char* after;
        double facingAfter;
    } cases[] = {
        {"30 ahead, down held", 1, 30, 0, 1, nullptr, 0, false, "throw", 1},
        {"30.1 ahead", 1, 30.1, 0, 1, nullptr, 0, false, "punch3", 1},
        {"no vertical direction", 1, 30, 0, 0, nullptr, 0, false, "punch3", 1},
        {"up held turns him round", 1, 30, 0, -1, nullptr, 0, false, "throw", -1},
        {"behind him", 1, -10, 0, 1, nullptr, 0, false, "punch3", 1},
        {"same x facing right", 1, 0, 0, 1, nullptr, 0, false, "punch3", 1},
        {"same x facing left", -1, 0, 0, 1, nullptr, 0, false, "throw", -1},
        {"6 off his line", 1, 10, 6, 1, nullptr, 0, false, "throw", 1},
        {"6.1 off his line", 1, 10, 6.1, 1, nullptr, 0, false, "punch3", 1},
        {"untouchable", 1, 10, 0, 1, "miss", 1, false, "punch3", 1},
        {"in the air", 1, 10, 0, 1, "anim_event", 3, false, "punch3", 1},
        {"gone", 1, 10, 0, 1, nullptr, 0, true, "punch3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 170);
        TestGame::Set(hero->m_id, "image_xscale", c.facing);
        // The value at which the next press gives punch3, so every row that is not a throw falls
        // back to that.
        TestGame::Set(hero->m_id, "combo", 3);
        CInstance* enemy = Enemy(100 + c.dx, 170 + c.dby);
        // The throw switches the enemy to this state, which Enemy does not add.
        AddState(enemy, "bethrow2", 3, Nothing);
        if (c.enemyField != nullptr)
            TestGame::Set(enemy->m_id, c.enemyField, c.enemyValue);
        // The throw looks for its target through this id alone, without a collision. In the "gone"
        // row the enemy is destroyed after this, leaving the id pointing at nobody.
        TestGame::Set(hero->m_id, "hiter", enemy->m_id);
        if (c.gone)
            Destroy(enemy);
        Controls(hero, {{"pu", 1}, {"yd", c.yd}});
        Ground(hero);
        EXPECT_EQ(Text(hero, "anim"), c.after);
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), c.facingAfter);
        const bool thrown = std::string(c.after) == "throw";
        EXPECT_EQ(Own(hero, g_var_catch_tag), thrown ? enemy->m_id : kNoOne);
        if (thrown) {
            EXPECT_EQ(Text(enemy, "anim"), "bethrow2");
        }
        Destroy(hero);
        if (!c.gone)
            Destroy(enemy);
        // Removes any of these instances left by the row, so they cannot act on the next row's
        // hero or enemy.
        for (int32_t body : TestGame::Find("o_blt_p01"))
            RunnerBuiltin("instance_destroy", {static_cast<double>(body)});
    }
}

// Run once empty-handed and once armed: both must leave wpn at 0, but only the armed one may
// create an item.
TEST_F(HeroBruloTest, AKnockDownWithAWeaponDropsItAboveHim)
{
    for (double wpn : {0.0, 3.0}) {
        SCOPED_TRACE(wpn);
        CInstance* hero = Hero(100, 170);
        TestGame::Set(TestGame::kGlobal, "wpn", wpn, 0);
        // The switch alone does the work; no step is run before the checks.
        Switch(hero, "diaup");
        EXPECT_EQ(Own(hero, g_var_miss), 1);
        EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "wpn", 0), 0.0);
        const std::vector<int32_t> items = TestGame::Find("o_item01a");
        ASSERT_EQ(items.size(), wpn > 0 ? 1u : 0u);
        if (wpn > 0) {
            EXPECT_EQ(TestGame::Real(items[0], "x"), 100.0);
            // 16 above the spot where he was hit: 170 - 16 = 154.
            EXPECT_EQ(TestGame::Real(items[0], "y"), 154.0);
            EXPECT_EQ(TestGame::Real(items[0], "xspd"), -1.0) << "away from his facing";
            RunnerBuiltin("instance_destroy", {static_cast<double>(items[0])});
        }
        Destroy(hero);
    }
    EXPECT_EQ(OBJ_o_item01a, kDroppedWeapon);
}

// Runs the air control through climb, top, landing, being thrown and the leaping grab on one hero,
// so each part starts from the position the one before left.
TEST_F(HeroBruloTest, TheAirControlSteersLandsAndCarries)
{
    CInstance* hero = Hero(100, 170);
    const auto air = [&] { Event(tsl_Object_o_brulo_Other_13, hero, hero); };
    // The first sideways input of the climb fixes the jump's speed.
    Switch(hero, "jump");
    Controls(hero, {{"xd", 1}});
    air();
    EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), 1.3));
    // Gravity is added before the move: the speed becomes -4.8 + 0.25 = -4.55 and y becomes
    // 165.45. The sideways 1.3 is applied in the same step.
    EXPECT_TRUE(GameEqual(Builtin(hero, g_var_y), 170 - 4.8 + 0.25));
    EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x), 101.3));
    Controls(hero, {{"xd", -1}});
    air();
    // The opposite direction on the second step changes nothing, because the speed is already
    // fixed.
    EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), 1.3));
    // At the top it falls, and lands on "land".
    TestGame::Set(hero->m_id, "yspd", 0);
    air();
    EXPECT_EQ(Text(hero, "anim"), "fall");
    Controls(hero, {});
    // Half a pixel above the line and falling at 1 or more, he would pass 170 in this step; y must
    // be put back exactly on the line.
    SetBuiltin(hero, g_var_y, 169.5);
    TestGame::Set(hero->m_id, "yspd", 1);
    air();
    EXPECT_EQ(Text(hero, "anim"), "land");
    EXPECT_EQ(Builtin(hero, g_var_y), 170);
    // Thrown by an enemy: backwards and up by fixed amounts.
    Switch(hero, "bethrow");
    // Kept relative, because the jump above has already carried him sideways.
    const double x = Builtin(hero, g_var_x);
    air();
    EXPECT_EQ(Builtin(hero, g_var_x), x - 2);
    EXPECT_EQ(Builtin(hero, g_var_y), 169);
    // The leaping grab's slam holds the enemy overhead.
    SetBuiltin(hero, g_var_y, 160);
    Switch(hero, "aircatch");
    CInstance* enemy = Enemy(104, 170);
    Event(tsl_Object_o_brulo_Collision_o_enemy, hero, enemy);
    ASSERT_EQ(Text(hero, "anim"), "cpunch2");
    // Rising, so this step cannot land him and leave the slam before the pinning is checked.
    TestGame::Set(hero->m_id, "yspd", -1);
    air();
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_x), Builtin(hero, g_var_x) + 18));
    EXPECT_TRUE(GameEqual(Builtin(enemy, g_var_y), Builtin(hero, g_var_y) - 24));
}

// Brulo on player one's keys in a stage room: he walks into the training
// bag and holds it, pinned in front of him every frame while he stands or
// walks with it; the bag gone, the next press with a direction leaves him
// standing. His spin runs 96 frames after the press, or ends at the jump.
class HeroBruloStageTest : public DemoRoomTest
{
protected:
    static std::string Anim(CInstance* c) { return TestGame::Text(c->m_id, "anim").value_or("?"); }
    // Frames with these keys held (pressed on the first), then released.
    void Hold(std::initializer_list<int> keys, int frames)
    {
        // An ASSERT here leaves only this helper, not the test that called it, though the test is
        // still marked as failed.
        for (int key : keys)
            ASSERT_TRUE(m_game.PressKey(key));
        ASSERT_TRUE(m_game.Step(frames));
        for (int key : keys)
            ASSERT_TRUE(m_game.ReleaseKey(key));
    }
};

// Plays the same hold, loss and spin through real key presses and whole frames, so the order of
// his Step, the collision and the ground control counts too.
TEST_F(HeroBruloStageTest, UnderPlayerOnesKeysHeHoldsPinsLetsGoAndSpins)
{
    CInstance* director = BareStage("r_stage4d");
    ASSERT_NE(director, nullptr);
    CInstance* hero = Spawn(OBJ_o_brulo, 100, 170);
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(TestGame::Set(hero->m_id, "n", 0));
    // 16 ahead is beyond the walking reach of 8, so he has to walk up to it: about seven frames at
    // 1.3 each, well inside the 30 the loop allows.
    CInstance* bag = Spawn(OBJ_o_bagwork0, 116, 170);
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(m_game.Step());

    ASSERT_TRUE(m_game.PressKey('D'));
    for (int frame = 0; frame < 30 && Anim(hero) != "catch"; ++frame)
        ASSERT_TRUE(m_game.Step());
    ASSERT_TRUE(m_game.ReleaseKey('D'));
    ASSERT_EQ(Anim(hero), "catch");
    EXPECT_EQ(Own(hero, g_var_catch_tag), bag->m_id);
    // The offsets of the single-step test, mirrored by his facing, checked after the whole frame
    // has run, including the bag's own step.
    const auto pinned = [&] {
        EXPECT_TRUE(GameEqual(Builtin(bag, g_var_x), Builtin(hero, g_var_x) + 18 * Builtin(hero, g_var_image_xscale)));
        EXPECT_TRUE(GameEqual(Builtin(bag, g_var_y), Own(hero, g_var_by) - 8));
        EXPECT_TRUE(GameEqual(Builtin(bag, g_var_depth), Builtin(hero, g_var_depth) + 1));
    };
    const double x = Builtin(hero, g_var_x);
    // Key 0 stands for no key: he holds still, walks left, walks down, then holds still again,
    // each for the given number of frames.
    const std::pair<int, int> walks[] = {{0, 5}, {'A', 6}, {'S', 4}, {0, 3}};
    for (const auto& [key, frames] : walks) {
        SCOPED_TRACE(key);
        if (key != 0) {
            ASSERT_TRUE(m_game.PressKey(key));
        }
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_TRUE(m_game.Step());
            EXPECT_EQ(Anim(hero), key == 0 ? "catch" : "cmove");
            // Walking left with the bag must not turn him, or the bag would jump to his other
            // side.
            EXPECT_EQ(Builtin(hero, g_var_image_xscale), 1);
            pinned();
        }
        if (key != 0) {
            ASSERT_TRUE(m_game.ReleaseKey(key));
        }
    }
    EXPECT_LT(Builtin(hero, g_var_x), x);

    RunnerBuiltin("instance_destroy", {static_cast<double>(bag->m_id)});
    // The bag is gone, so punch with a direction must neither start a hold move nor raise a script
    // error.
    Hold({'J', 'D'}, 1);
    EXPECT_EQ(Anim(hero), "stand");
    EXPECT_EQ(Own(hero, g_var_catch_tag), -4);
    // Further frames with the keys up show that letting go has settled and that no delayed move
    // follows.
    ASSERT_TRUE(m_game.Step(10));
    EXPECT_EQ(Anim(hero), "stand");

    // Well above his cyclone_mp of 30, and set again before the second spin so that it does not
    // depend on what the first one used.
    TestGame::Set(TestGame::kGlobal, "mp", 60, 0);
    Hold({'L'}, 1);
    ASSERT_EQ(Anim(hero), "cyclone");
    int frames = 0;
    while (Anim(hero) == "cyclone" && frames < 200) {
        ASSERT_TRUE(m_game.Step());
        ++frames;
    }
    // The frame of the press has already run inside Hold and is not counted.
    EXPECT_EQ(frames, 96);
    EXPECT_EQ(Anim(hero), "stand");
    // One frame standing before the key is pressed again, so the second spin starts from the
    // ordinary ground control.
    ASSERT_TRUE(m_game.Step());
    TestGame::Set(TestGame::kGlobal, "mp", 60, 0);
    Hold({'L'}, 1);
    ASSERT_EQ(Anim(hero), "cyclone");
    Hold({'K'}, 1);
    EXPECT_EQ(Anim(hero), "stand") << "the jump ends it at once";
    // The runner is still going, so none of the frames above brought the game to a stop.
    EXPECT_TRUE(m_game.Running());
}

} // namespace
