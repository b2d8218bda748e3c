// The hero parent and Tarren in the demo game's running first room: the
// controls, damage and lives, the hit reception's refusal rows and
// reactions, the grab, the state table, the life states and the
// afterimage.
#include "tests/game/HeroRoom.h"

#include <tuple>
#include <utility>

namespace {

// The enemy's get_hurt(d): health falls by d; true when none is left.
RValue* EnemyGetHurt(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    // A call without an argument counts as 0 damage, so the health is written back as it was and
    // the call is still logged.
    const double d = argc > 0 ? RValue_ToReal(argv[0]) : 0;
    // Unlike the shared GetHurt, this one does not stop at 0: health 3 minus damage 8 leaves -5,
    // which still counts as defeated because the test below is hp <= 0.
    const double hp = RValue_ToReal(GameCall_Var(self, g_var_hp)) - d;
    GameCall_SetVarReal(self, g_var_hp, hp);
    // The entry has exactly one argument, the damage asked for, even when the caller passed none.
    // DamageDealt relies on this when it reads args[0] without a size check.
    s_calls.push_back({"get_hurt", {d}});
    return Number(result, hp <= 0 ? 1 : 0);
}

// What the sprite-draw observer saw.
std::vector<TestSpriteDraw> s_draws;
// The observer is a plain function with no context pointer, so what it sees goes into the
// file-wide s_draws. The list keeps growing until a test clears it.
void NoteDraw(const TestSpriteDraw& draw)
{
    s_draws.push_back(draw);
}

// Bound to a pickup as its get method. The single recorded argument tells a test which hero the
// pickup was handed to.
RValue* Get(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    return Recorder("get", result, argc, argv);
}

RValue* WeaponInit(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    return Recorder("init", result, argc, argv);
}

// The dropped weapon's Create binds its init, as its own Create does.
void WeaponCreate(ZqObjectBase* self, ZqObjectBase*)
{
    // The method has to be bound in Create because the code that drops the weapon calls init on
    // the new instance straight away, before a test could reach it.
    Bind(self, g_var_init, WeaponInit);
}

// Tests drive the hero at three depths. Step runs the whole step event with its controls, Update
// runs the state machine alone, and Event calls one handler directly. None of them moves the
// game's time on, so deadlines such as miss_time can be checked against a time that stays at 1000;
// m_game.Step() runs a real step of the game.
class HeroTarrenTest : public HeroRoomTest
{
protected:
    // The object number is what Hero() spawns, so the shared helpers in the base class work on
    // this hero without knowing it.
    HeroTarrenTest() : HeroRoomTest(OBJ_o_tarren) {}

    // An enemy that can be held, struck and thrown.
    CInstance* Victim(double x, double by)
    {
        // Enemy() already gives the "becatch" state. The four states added next have no start
        // method, so switching to them leaves the speeds, position and flags as the hero's code
        // set them, and the tests can read those directly.
        CInstance* e = Enemy(x, by);
        for (const char* state : {"stand", "churt", "diaup", "bethrow"})
            AddState(e, state, nullptr);
        // The hero's strikes call the enemy's get_hurt. This binding both lowers the health and
        // logs the damage that DamageDealt later returns.
        Bind(e, g_var_get_hurt, EnemyGetHurt);
        return e;
    }

    // The keys of player 0 held or pressed in the next step, by the input
    // object's action numbers.
    enum Key
    {
        // The values equal the K of the Query methods bound in Input(). A flag sits at p * 13 + K,
        // so for player 0 the key number is the index itself, while player 1 would start at 13.
        kUp = 0,
        kUp1 = 1,
        kDown = 2,
        kLeft = 4,
        kRight = 6,
        kRight1 = 7,
        kPunch = 8,
        kPunch1 = 9,
        kJump = 10,
        kSkill = 11,
        kPow = 12,
    };
    void Press(std::initializer_list<int> keys)
    {
        // Clearing the 13 flags first makes a call replace the earlier keys instead of adding to
        // them. Press({}) therefore releases everything, and the flags of player 1 from index 13
        // on stay as they are.
        for (int i = 0; i < 13; ++i)
            TestGame::Set(m_input, "action", 0, i);
        // A key set here stays set over later steps until the next call, so a "pressed" flag such
        // as kPunch1 does not drop by itself after one step.
        for (int k : keys)
            TestGame::Set(m_input, "action", 1, k);
    }
    // One step of the hero: controls, state machine, hitbox carried along.
    static void Step(CInstance* hero) { Event(tsl_Object_o_player_Step_0, hero, hero); }
    std::vector<double> DamageDealt() const
    {
        // Keeps the order of the blows and skips the other recorded methods, such as set_e_bar. It
        // covers the calls since s_calls was last cleared, which is SetUp unless the test clears
        // it itself.
        std::vector<double> out;
        for (const SeenCall& c : s_calls)
            if (c.method == "get_hurt")
                out.push_back(c.args[0]);
        return out;
    }
};

// ---- controls, damage, power and lives ----

TEST_F(HeroTarrenTest, ALockedStageLeavesTheControlsAtZeroAndThePickupWhereItLies)
{
    // The pickup is put at the hero's own position, so distance cannot be the reason when it is
    // not taken; only the lock and later the state can be.
    CInstance* hero = Hero();
    CInstance* pickup = Spawn(kPickupParent, 100, 150);
    Bind(pickup, g_var_get, Get);
    // right, up and punch held; left1, down1, punch1, jump and pow pressed.
    for (int k : {0, 3, 5, 6, 8, 9, 10, 12})
        TestGame::Set(m_input, "action", 1, k);
    // The order has to match the expected array further down, which is compared by index.
    const char* fields[] = {"xd", "xd1", "yd", "yd1", "pu", "pu1", "jp", "sk", "pw"};

    // The keys are already down when the stage is locked, so zeros here show that the lock keeps
    // the input out, not that there was none.
    TestGame::Set(m_stage->m_id, "lock", 1);
    Event(tsl_Object_o_player_Step_0, hero, hero);
    for (const char* field : fields)
        EXPECT_EQ(TestGame::Real(hero->m_id, field), 0.0) << field;
    EXPECT_EQ(CallsOf("get"), 0u);

    TestGame::Set(m_stage->m_id, "lock", 0);
    Event(tsl_Object_o_player_Step_0, hero, hero);
    // Right held gives xd 1 and the left press gives xd1 -1, so the held and the pressed direction
    // are read separately. Up is -1 and down is 1 on the y axis. sk is 0 because flag 11 is the
    // one left off.
    const double expected[] = {1, -1, -1, 1, 1, 1, 1, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(TestGame::Real(hero->m_id, fields[i]), expected[i]) << fields[i];
    // This has to be an ASSERT, as the next line reads the first recorded call.
    ASSERT_EQ(CallsOf("get"), 1u);
    EXPECT_EQ(s_calls[0].args, std::vector<double>{static_cast<double>(hero->m_id)});

    // Only standing or walking heroes pick up.
    Switch(hero, "squat2");
    // The hero still lies over the pickup with the same keys held, so the count staying at 1 is
    // due to the state "squat2".
    Event(tsl_Object_o_player_Step_0, hero, hero);
    EXPECT_EQ(CallsOf("get"), 1u);
}

// The gauge gains 0.7 of the damage asked for, not of the health lost. With 3 health and damage 10
// it gains 7, and damage 40 against 25 health gives 28. It stops at 60, so 55 + 7 becomes 60. A
// hit by another hero takes 1 health but leaves the last point, and adds 1 to the gauge.
TEST_F(HeroTarrenTest, DamageFillsTheGaugeByTheDamageAskedFor)
{
    CInstance* hero = Hero();
    const struct
    {
        const char* name;
        double hp, sp, damage; // damage < 0: another hero's hit
        // The result is 1 when the health is used up and 0 when some is left. The rows for another
        // hero's hit expect -12345, the suite's mark for a missing number.
        double hpAfter, spAfter, result;
    } cases[] = {
        {"a hit that leaves health", 25, 55, 10, 15, 60, 0},
        {"a hit that takes the last health", 25, 0, 40, 0, 28, 1},
        {"less health than damage", 3, 0, 10, 0, 7, 1},
        {"another hero's hit at 1", 1, 10, -1, 1, 11, -12345},
        {"another hero's hit", 30, 60, -1, 29, 60, -12345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One hero serves all rows, so health, gauge and counter are set again for each; otherwise
        // a row would start from what the last one left.
        TestGame::Set(TestGame::kGlobal, "hp", c.hp, 0);
        TestGame::Set(TestGame::kGlobal, "sp", c.sp, 0);
        TestGame::Set(m_stage->m_id, "hit_time", 1080, 0);
        // A negative damage is not passed on. It selects the function for another hero's hit,
        // which takes no argument.
        const double result = c.damage >= 0 ? RunNumber(tsl_Script_get_hurt_tsl_Object_o_player_Create_0, hero, {c.damage})
                                            : RunNumber(tsl_Script_get_hurt_p_tsl_Object_o_player_Create_0, hero, {});
        EXPECT_EQ(Global("hp", 0), c.hpAfter);
        EXPECT_EQ(Global("sp", 0), c.spAfter);
        EXPECT_EQ(result, c.result);
        // Starting from 1080, a value of 0 shows the counter was restarted by this hit. Each
        // player has a counter of their own.
        EXPECT_EQ(TestGame::Real(m_stage->m_id, "hit_time", 0), 0.0);
        EXPECT_EQ(TestGame::Real(m_stage->m_id, "hit_time", 1), 1080.0) << "the other player's counter";
    }
}

// The alarm handler is called by hand first, to check the amounts, and then left to the runner, to
// check the timing.
TEST_F(HeroTarrenTest, PowerPointsGrowEveryOtherStepUpTo60AndNotDuringASpecial)
{
    CInstance* hero = Hero();
    EXPECT_EQ(TestGame::Real(hero->m_id, "alarm", 1), 2.0);
    TestGame::Set(TestGame::kGlobal, "mp", 58, 0);
    // From 58 the three calls give 59, 60 and 60. The alarm is set to 2 again even at the limit,
    // without which the points would stop growing for good once they had been full.
    for (double expected : {59, 60, 60}) {
        Event(tsl_Object_o_player_Alarm_1, hero, hero);
        EXPECT_EQ(Global("mp", 0), expected);
        EXPECT_EQ(TestGame::Real(hero->m_id, "alarm", 1), 2.0);
    }
    TestGame::Set(TestGame::kGlobal, "mp", 10, 0);
    // With skilling set the handler adds nothing, so a special cannot earn back its cost while it
    // runs.
    TestGame::Set(hero->m_id, "skilling", 1);
    Event(tsl_Object_o_player_Alarm_1, hero, hero);
    EXPECT_EQ(Global("mp", 0), 10.0);
    // The runner's alarms: 2 steps from Create to the first point.
    TestGame::Set(hero->m_id, "skilling", 0);
    // The handler calls above left the alarm running. Setting it to 2 gives a known start: the
    // first game step counts it down to 1 and the second fires it, taking mp from 10 to 11.
    TestGame::Set(hero->m_id, "alarm", 2, 1);
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Global("mp", 0), 10.0);
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Global("mp", 0), 11.0);
}

// Releasing a hold has to undo what the grab did to the enemy: miss returns to 0 and y returns to
// the depth line by. Then the health decides between standing and being thrown off.
TEST_F(HeroTarrenTest, LettingGoOfAHeldEnemyStandsItOrThrowsItOffWhenDefeated)
{
    CInstance* hero = Hero();
    for (double hp : {0.0, 12.0}) {
        SCOPED_TRACE(hp);
        // The enemy's depth line is 150 while its y is later set to 140, as if held off the
        // ground. The expected y of 150 therefore comes from by.
        CInstance* enemy = Enemy(118, 150);
        AddState(enemy, "stand", nullptr);
        AddState(enemy, "diaup", nullptr);
        TestGame::Set(enemy->m_id, "hp", hp);
        TestGame::Set(enemy->m_id, "miss", 1);
        TestGame::Set(enemy->m_id, "image_xscale", -1);
        TestGame::Set(enemy->m_id, "y", 140);
        TestGame::Set(hero->m_id, "catch_tag", enemy->m_id);
        TestGame::Set(hero->m_id, "combo", 4);
        RunNumber(tsl_Script_uncatch_tsl_Object_o_player_Create_0, hero, {});
        EXPECT_EQ(Text(enemy, "anim"), hp == 0 ? "diaup" : "stand");
        EXPECT_EQ(Own(enemy, g_var_miss), 0);
        EXPECT_EQ(Builtin(enemy, g_var_y), 150);
        if (hp == 0) {
            // The enemy faces left with image_xscale -1 and flies right at 0.8, which is backwards
            // from its own facing. GameEqual is used because 0.8 and -5.2 have no exact binary
            // form.
            EXPECT_TRUE(GameEqual(Own(enemy, g_var_xspd), 0.8));
            EXPECT_TRUE(GameEqual(Own(enemy, g_var_yspd), -5.2));
        }
        // The hero's side is cleared too. A catch_tag left behind would make later code act on an
        // enemy that is already free.
        EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
        EXPECT_EQ(Own(hero, g_var_combo), 0);
        // The combo has ended, so its timer in alarm 0 is stopped as well; -1 is the value of an
        // alarm that is not running.
        EXPECT_EQ(TestGame::Real(hero->m_id, "alarm", 0), -1.0);
    }
}

// What happens depends on the room, on the lives left and on the partner's lives. The game over
// room is entered when both counts are at 0, while a survival run sets the director's over to 2
// and stays where it is.
TEST_F(HeroTarrenTest, RebirthSpendsALifeOrEndsPlay)
{
    const struct
    {
        const char* name;
        const char* room;
        double rest, otherRest;
        double restAfter;
        bool reborn;
        int32_t roomAfter; // -1: the same room
        double over;
    } cases[] = {
        {"two lives", "r_select", 2, 0, 1, true, -1, 0},
        {"the last life of one player", "r_select", 1, 0, 0, false, ROOM_r_over, 0},
        {"the other player plays on", "r_select", 1, 3, 0, false, -1, 0},
        // A round's first room brings back a player with no lives left:
        // falling again leaves it at 0, which the partner's last fall
        // tests for.
        {"a hero with no lives left falls again", "r_select", 0, 3, 0, false, -1, 0},
        {"lives are not used up", "r_training", 3, 0, 3, true, -1, 0},
        {"the last defeat of a survival run", "r_survival", 1, 0, 0, false, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A change of room replaces the instances, so the row makes its own stage and hero below
        // and does not use the m_stage that SetUp made.
        ASSERT_TRUE(m_game.GotoRoom(c.room));
        Globals();
        // The training and survival directors bring heroes of their own.
        for (int32_t own : TestGame::Find(OBJ_o_player))
            RunnerBuiltin("instance_destroy", {static_cast<double>(own)});
        CInstance* stage = Spawn(OBJ_o_stage, 0, 0);
        Stage(stage);
        CInstance* hero = Hero();
        // The id is taken before the call because a hero that is not reborn no longer exists
        // afterwards. For the same reason its anim is read only in the rows that expect a rebirth.
        const int32_t id = hero->m_id;
        TestGame::Set(TestGame::kGlobal, "rest", c.rest, 0);
        TestGame::Set(TestGame::kGlobal, "rest", c.otherRest, 1);
        // The weapon has to be gone in every row, including the training room, where no life is
        // spent.
        TestGame::Set(TestGame::kGlobal, "wpn", 3, 0);
        RunNumber(tsl_Script_reborn_tsl_Object_o_player_Create_0, hero, {});
        EXPECT_EQ(Global("rest", 0), c.restAfter);
        EXPECT_EQ(Global("wpn", 0), 0.0);
        EXPECT_EQ(Exists(id), c.reborn);
        if (c.reborn) {
            EXPECT_EQ(Text(hero, "anim"), "born");
        }
        EXPECT_EQ(TestGame::Real(stage->m_id, "over"), c.over);
        // A room change asked for by the script takes effect at the end of a game step. The
        // current room is noted first, so that rows with -1 can check that the step did not leave
        // it.
        const int32_t room = m_game.Room();
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(m_game.Room(), c.roomAfter < 0 ? room : c.roomAfter);
    }
}

// ---- hit reception ----

TEST_F(HeroTarrenTest, EachRefusalRowAloneKeepsTheHitOff)
{
    // Before its setup a row is a plain hit: hero versus hero allowed, the same depth line, damage
    // 10, reach 2 and an owner who is not the hero. Each setup changes what its row names, so a
    // refusal has one possible cause. The time is 1000, which is why 1001 still protects and 1000
    // does not.
    const struct
    {
        const char* name;
        int32_t attack;
        // A std::function is needed instead of a plain function pointer because the setup of row 8
        // captures this to reach RunnerBuiltin.
        std::function<void(CInstance* hero, CInstance* attack)> setup;
        bool hits;
    } cases[] = {
        {"an enemy hitbox 2 pixels off with reach 2", OBJ_o_hitbox_e,
         [](CInstance*, CInstance* a) { TestGame::Set(a->m_id, "by", 152); }, true},
        {"an enemy hitbox 3 pixels off with reach 2", OBJ_o_hitbox_e,
         [](CInstance*, CInstance* a) { TestGame::Set(a->m_id, "by", 153); }, false},
        {"another hero's hitbox", OBJ_o_hitbox_p, [](CInstance*, CInstance*) {}, true},
        {"row 1: no player-versus-player play", OBJ_o_hitbox_p,
         [](CInstance*, CInstance*) { TestGame::Set(TestGame::kGlobal, "pk", 0); }, false},
        {"row 2: the hero's own hitbox", OBJ_o_hitbox_p,
         [](CInstance* h, CInstance* a) { TestGame::Set(a->m_id, "owner", h->m_id); }, false},
        {"row 3: miss", OBJ_o_hitbox_e, [](CInstance* h, CInstance*) { TestGame::Set(h->m_id, "miss", 1); }, false},
        {"row 4: no health", OBJ_o_hitbox_e, [](CInstance*, CInstance*) { TestGame::Set(TestGame::kGlobal, "hp", 0, 0); },
         false},
        {"row 5: recovering", OBJ_o_hitbox_e,
         [](CInstance* h, CInstance*) { TestGame::Set(h->m_id, "miss_time", 1001); }, false},
        {"row 5 ends", OBJ_o_hitbox_e, [](CInstance* h, CInstance*) { TestGame::Set(h->m_id, "miss_time", 1000); },
         true},
        {"row 6: reborn", OBJ_o_hitbox_e, [](CInstance* h, CInstance*) { TestGame::Set(h->m_id, "born_time", 1001); },
         false},
        {"row 7: another hero's attack reaches 2 whatever its dis", OBJ_o_bullet_p,
         [](CInstance*, CInstance* a) {
             // The lines are 3 apart. With its own reach of 10 the projectile would hit, so the
             // refusal shows that the fixed reach of 2 is what counts.
             TestGame::Set(a->m_id, "by", 153);
             TestGame::Set(a->m_id, "dis", 10);
         },
         false},
        {"row 8: already hit", OBJ_o_hitbox_e,
         [this](CInstance* h, CInstance* a) {
             // The attack's hits map is keyed by the victim's id. Entering the hero here is what a
             // first hit would have left behind.
             RunnerBuiltin("ds_map_add", {*TestGame::Real(a->m_id, "hits"), static_cast<double>(h->m_id), 1});
         },
         false},
        {"row 9: a projectile without damage", OBJ_o_bullet_e,
         [](CInstance*, CInstance* a) { TestGame::Set(a->m_id, "ap", 0); }, false},
        {"a hitbox without damage still hits", OBJ_o_hitbox_e,
         [](CInstance*, CInstance* a) { TestGame::Set(a->m_id, "ap", 0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game restores health and time, and pk has to be set after it, so that rows such as
        // "no health" do not affect the ones that follow.
        Globals();
        TestGame::Set(TestGame::kGlobal, "pk", 1);
        CInstance* hero = Hero(100, 150);
        CInstance* rival = Hero(140, 150);
        CInstance* attack = Attack(c.attack, 110, 150, rival->m_id);
        c.setup(hero, attack);
        const double hpBefore = Global("hp", 0);
        Hit(hero, attack);
        // The mark has to agree with the result: a refused attack leaves the hero out of the map,
        // so the same attack may still hit in a later step.
        const bool marked = RunnerBuiltin("ds_map_exists", {*TestGame::Real(attack->m_id, "hits"), static_cast<double>(hero->m_id)}) > 0.5;
        // In row 8 the mark was put there by the setup, so it says nothing about this call.
        if (std::string(c.name).rfind("row 8", 0) != 0) {
            EXPECT_EQ(marked, c.hits);
        }
        EXPECT_EQ(Text(hero, "anim") != "stand", c.hits) << Text(hero, "anim");
        // Health is compared for refused hits only, because one of the accepted rows deals no
        // damage and leaves it unchanged too.
        if (!c.hits) {
            EXPECT_EQ(Global("hp", 0), hpBefore);
        }
        for (CInstance* i : {hero, rival, attack})
            RunnerBuiltin("instance_destroy", {static_cast<double>(i->m_id)});
    }
}

// The reaction depends on the kind, on whether the hero is in the air and on whether health is
// left. Losing the last health turns a kind 0 flinch into the same -2, -5 fall as kind 1. An
// unknown kind still takes health and marks the hero but changes no state.
TEST_F(HeroTarrenTest, EnemyMeleeKindsFlinchJuggleOrKnockDown)
{
    const struct
    {
        const char* name;
        double kind;
        const char* state; // the hero's state before the hit
        double hp;
        const char* after;
        double xspd, yspd;
        bool sound;
    } cases[] = {
        {"kind 0 on the ground", 0, "stand", 125, "hurt", 0, 0, true},
        {"kind 0 in the air", 0, "fall", 125, "diaup", -1, -3.6, false},
        {"kind 0 taking the last health", 0, "stand", 5, "diaup", -2, -5, false},
        {"kind 1", 1, "stand", 125, "diaup", -2, -5, false},
        {"kind 2 in the air", 2, "fall", 125, "diaup", -1.6, -6, false},
        {"an unknown kind", 7, "stand", 125, "stand", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals();
        TestGame::Set(TestGame::kGlobal, "hp", c.hp, 0);
        CInstance* hero = Hero(100, 150);
        CInstance* owner = Hero(150, 150);
        Switch(hero, c.state);
        CInstance* attack = Attack(OBJ_o_hitbox_e, 112, 150, owner->m_id); // right of the hero: it faces right
        TestGame::Set(attack->m_id, "kind", c.kind);
        // Earlier rows have played sounds as well, so only those added after this point are
        // searched. The index looked for, 3, is the sfx that Attack() gives the hit object.
        const size_t soundsBefore = m_game.SoundPlays().size();
        Event(tsl_Object_o_player_Collision_o_hitbox_e, hero, attack);
        EXPECT_EQ(Text(hero, "anim"), c.after);
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), 1);
        EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), c.xspd));
        EXPECT_TRUE(GameEqual(Own(hero, g_var_yspd), c.yspd));
        // The owner of the hitbox is told of the hit even in the row whose kind causes no
        // reaction.
        EXPECT_EQ(Own(owner, g_var_hit), 1);
        EXPECT_EQ(Global("hp", 0), std::max(0.0, c.hp - 10));
        bool sfx = false;
        for (size_t i = soundsBefore; i < m_game.SoundPlays().size(); ++i)
            sfx = sfx || m_game.SoundPlays()[i].index == 3;
        EXPECT_EQ(sfx, c.sound);
        // The second call uses the same attack, which already has the hero in its hits map. In the
        // first row health stays at 115 instead of falling to 105.
        Event(tsl_Object_o_player_Collision_o_hitbox_e, hero, attack);
        EXPECT_EQ(Global("hp", 0), std::max(0.0, c.hp - 10)) << "an attack hits a hero once";
        for (CInstance* i : {hero, owner, attack})
            RunnerBuiltin("instance_destroy", {static_cast<double>(i->m_id)});
    }
}

// Here the hero turns against the direction of the attack, not towards its position. The attack is
// at 90, left of the hero, yet a projectile flying left makes the hero face right. Projectiles
// take the direction from image_xscale and hero hitboxes from xd, which is why the kind 6 row sets
// the two to opposite signs.
TEST_F(HeroTarrenTest, ProjectilesAndOtherHeroesHitsReactByKind)
{
    const struct
    {
        const char* name;
        int32_t attack;
        double kind, xscale, xd;
        const char* state;
        const char* after;
        double facing, xspd, yspd;
    } cases[] = {
        {"an enemy projectile of any kind flying left", OBJ_o_bullet_e, 5, -1, 0, "stand", "diaup", 1, -2, -5},
        {"a hero projectile of kind 1 on the ground", OBJ_o_bullet_p, 1, 1, 0, "stand", "hurt", -1, 0, 0},
        {"a hero projectile of kind 1 in the air", OBJ_o_bullet_p, 1, 1, 0, "fall", "diaup", -1, 1, -3.5},
        {"a hero projectile of kind 2", OBJ_o_bullet_p, 2, -1, 0, "stand", "diaup", 1, -0.5, -6},
        {"a hero hitbox of kind 6 pushing left", OBJ_o_hitbox_p, 6, 1, -1, "stand", "diaup", 1, -4.8, -4.2},
        {"a hero hitbox of kind 8 in the air", OBJ_o_hitbox_p, 8, 1, 1, "fall", "diaup", -1, 1, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals();
        TestGame::Set(TestGame::kGlobal, "pk", 1);
        CInstance* hero = Hero(100, 150);
        CInstance* owner = Hero(60, 150);
        // The owner starts out walking so that the switch to "stand" checked for kind 8 is a
        // visible change.
        Switch(owner, "walk");
        Switch(hero, c.state);
        CInstance* attack = Attack(c.attack, 90, 150, owner->m_id);
        TestGame::Set(attack->m_id, "kind", c.kind);
        TestGame::Set(attack->m_id, "image_xscale", c.xscale);
        TestGame::Set(attack->m_id, "xd", c.xd);
        Hit(hero, attack);
        EXPECT_EQ(Text(hero, "anim"), c.after);
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), c.facing);
        EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), c.xspd));
        EXPECT_TRUE(GameEqual(Own(hero, g_var_yspd), c.yspd));
        // An enemy projectile takes its ap of 10 from the 125 health. An attack by another hero
        // takes 1, whatever its ap says.
        if (c.attack == OBJ_o_bullet_e) {
            EXPECT_EQ(Global("hp", 0), 115.0);
        } else {
            EXPECT_EQ(Global("hp", 0), 124.0);
        }
        if (c.attack == OBJ_o_bullet_p) {
            // The point lies 6 pixels from the hero on the side it faces after the hit, the side
            // the projectile came from: 94 when it faces left and 106 when it faces right.
            EXPECT_EQ(TestGame::Real(attack->m_id, "ex"), 100 + c.facing * 6);
        }
        if (c.kind == 8) {
            EXPECT_EQ(Text(owner, "anim"), "stand");
        }
        for (CInstance* i : {hero, owner, attack})
            RunnerBuiltin("instance_destroy", {static_cast<double>(i->m_id)});
    }
}

// A swing adds 1 to its owner's combo however many it strikes. Whether it has struck before is
// read from its hits map, so the second attack is given an entry before it lands.
TEST_F(HeroTarrenTest, AHeroHitboxCreditsTheComboOnlyOfItsFirstVictim)
{
    TestGame::Set(TestGame::kGlobal, "pk", 1);
    CInstance* hero = Hero(100, 150);
    CInstance* owner = Hero(80, 150);
    CInstance* attack = Attack(OBJ_o_hitbox_p, 104, 150, owner->m_id);
    Event(tsl_Object_o_player_Collision_o_hitbox_p, hero, attack);
    EXPECT_EQ(Own(owner, g_var_combo), 1);
    EXPECT_EQ(TestGame::Real(owner->m_id, "alarm", 0), 35.0);
    // A swing that already struck someone re-arms the timer only.
    CInstance* second = Attack(OBJ_o_hitbox_p, 104, 150, owner->m_id);
    // The key is a made-up id that stands for an earlier victim. It must not be the hero's, or the
    // hit would be refused as a repeat.
    RunnerBuiltin("ds_map_add", {*TestGame::Real(second->m_id, "hits"), 99999, 1});
    // Lowering the timer from 35 to 3 makes the re-arming visible; otherwise 35 could be the value
    // left by the first hit.
    TestGame::Set(owner->m_id, "alarm", 3, 0);
    TestGame::Set(hero->m_id, "anim", "stand");
    // The first hit left the hero in its hurt state, so it is brought back to an ordinary one
    // before the second.
    Switch(hero, "walk");
    Event(tsl_Object_o_player_Collision_o_hitbox_p, hero, second);
    EXPECT_EQ(Own(owner, g_var_combo), 1);
    EXPECT_EQ(TestGame::Real(owner->m_id, "alarm", 0), 35.0);
    EXPECT_EQ(TestGame::Find("o_eft02").size(), 2u) << "a spark per hit";
}

// ---- Tarren: creation, table and grab ----

TEST_F(HeroTarrenTest, CreateGivesTheStatsAndTheTableAndStands)
{
    CInstance* hero = Hero();
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Text(hero, "anim_prev"), "");
    EXPECT_EQ(Own(hero, g_var_anim_event), 2);
    // These counts cover the whole table, so adding or removing a state or an end handler means
    // changing them here too.
    EXPECT_EQ(RunnerBuiltin("ds_map_size", {Own(hero, g_var_anim_map)}), 43);
    EXPECT_EQ(RunnerBuiltin("ds_map_size", {Own(hero, g_var_anim_endmap)}), 6);
    EXPECT_EQ(Builtin(hero, g_var_mask_index), 122);
    // A state such as "bethrow2" shows frame 48, so the sprite needs at least 49 frames. More of
    // them would do no harm.
    EXPECT_GE(RunnerBuiltin("sprite_get_number", {Builtin(hero, g_var_sprite_index)}), 49) << "frames 0 to 48";
    EXPECT_EQ(Own(hero, g_var_hw), 8.5); // half the mask's box
    EXPECT_EQ(Own(hero, g_var_by), 150);
    // The depth is the negative of the y position, so heroes lower on the screen are drawn in
    // front of those above.
    EXPECT_EQ(Builtin(hero, g_var_depth), -150);
    EXPECT_EQ(Own(hero, g_var_hb), OBJ_o_hitbox_p);
    EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne);
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_xspd2), 1.12));
    EXPECT_TRUE(GameEqual(Own(hero, g_var_walk_yspd2), 0.8));
    EXPECT_EQ(Own(hero, g_var_jump_spd), -5);
    EXPECT_EQ(Own(hero, g_var_cyclone_mp), 25);
    EXPECT_EQ(Own(hero, g_var_skill_mp), 15);
    EXPECT_EQ(Own(hero, g_var_shadow), OBJ_o_tarren_shadow);
    EXPECT_EQ(Own(hero, g_var_grav), 0.25);
    EXPECT_EQ(Own(hero, g_var_aydis), 6);
}

// Three rules of the state machine are checked in turn: frames change at set times and the clock
// starts again at the end, a handler is called as its frame begins, and a state with a single
// frame keeps its clock at 0.
TEST_F(HeroTarrenTest, StatesShowTheirFramesAndCallTheirUpdatesOnTime)
{
    CInstance* hero = Hero();
    // "walk": frame 1 from 0, 2 from 12, 3 from 24, 2 from 36, 1 again at 48
    // (right held, so that the ground control keeps walking).
    Switch(hero, "walk");
    // Update does not read the controls, so the direction written here stays in force for the
    // whole loop. Without it the hero would stop walking and leave the state.
    TestGame::Set(hero->m_id, "xd", 1);
    for (int t = 0; t <= 48; ++t) {
        SCOPED_TRACE(t);
        // The frames go 1, 2, 3, 2 for 12 steps each. After 48 updates the clock is back at 0 and
        // frame 1 shows again, so 48 itself is never seen in anim_time.
        const double frame = t == 48 ? 1 : (t < 12 ? 1 : t < 24 ? 2 : t < 36 ? 3 : 2);
        EXPECT_EQ(Builtin(hero, g_var_image_index), frame);
        EXPECT_EQ(Own(hero, g_var_anim_time), t == 48 ? 0 : t);
        // The last pass looks at the wrapped state without moving on from it.
        if (t < 48)
            Update(hero);
    }
    TestGame::Set(hero->m_id, "xd", 0);
    // An entry keeps the handler it was built with.
    Bind(hero, g_var_punch_update, PunchUpdate);
    ScopedValue ignored;
    // Binding a new punch_update is not enough, since the table still holds the old one. The
    // machine is set up again and the table rebuilt, so that its "punch" entry takes the recorder.
    Run(tsl_Script_anim_init, hero, {}, &ignored.value);
    Event(tsl_Object_o_tarren_Other_11, hero, hero);
    Switch(hero, "punch");
    for (int step = 0; step < 9; ++step)
        Update(hero);
    // Nine updates cover one round of the punch: the handler comes at the start of frames 1, 2 and
    // 3 and once more for frame 0 when the state begins again.
    ASSERT_EQ(CallsOf("punch_update"), 4u);
    // Each pair is the frame position the handler was called with and the anim_time that
    // PunchUpdate adds behind it, so {2, 5} means that frame 2 begins at time 5.
    const double at[][2] = {{1, 2}, {2, 5}, {3, 7}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s_calls[i].args[0], at[i][0]);
        EXPECT_EQ(s_calls[i].args[1], at[i][1]);
    }
    // Still states never change frame (one that no control group leaves).
    Switch(hero, "bethrow2");
    for (int step = 0; step < 200; ++step)
        Update(hero);
    EXPECT_EQ(Own(hero, g_var_anim_time), 0);
    EXPECT_EQ(Builtin(hero, g_var_image_index), 48);
}

// A grab needs the walking state, depth lines at most 4 apart, x at most 8 apart and the enemy in
// front. Both limits are inclusive. At equal x the enemy counts as in front of a hero facing right
// only, so one that faces left does not grab it.
TEST_F(HeroTarrenTest, AWalkingHeroGrabsAnEnemyJustInFront)
{
    const struct
    {
        const char* name;
        const char* state;
        double facing, dx, dby;
        bool grabs;
    } cases[] = {
        {"walking into it", "walk", 1, 5, 0, true},
        {"standing against it", "stand", 1, 5, 0, false},
        {"depth lines 4 apart", "walk", 1, 5, 4, true},
        {"depth lines 4.1 apart", "walk", 1, 5, 4.1, false},
        {"x 8 apart", "walk", 1, 8, 0, true},
        {"x 8.1 apart", "walk", 1, 8.1, 0, false},
        {"equal x facing right", "walk", 1, 0, 0, true},
        {"equal x facing left", "walk", -1, 0, 0, false},
        {"at its back", "walk", -1, 5, 0, false},
        {"facing left, in front", "walk", -1, -5, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_calls.clear();
        CInstance* hero = Hero(100, 150);
        TestGame::Set(hero->m_id, "combo", 2);
        Switch(hero, c.state);
        // Set after the switch, so that the facing of the row is the one the collision event sees.
        TestGame::Set(hero->m_id, "image_xscale", c.facing);
        CInstance* enemy = Enemy(100 + c.dx, 150 + c.dby);
        // The handler is called directly, so the result rests on its own distance tests and not on
        // whether the masks overlap.
        Event(tsl_Object_o_tarren_Collision_o_enemy, hero, enemy);
        EXPECT_EQ(Text(hero, "anim"), c.grabs ? "catch" : c.state);
        EXPECT_EQ(Text(enemy, "anim") == "becatch", c.grabs);
        if (c.grabs) {
            EXPECT_EQ(Own(hero, g_var_catch_tag), enemy->m_id);
            EXPECT_EQ(Own(enemy, g_var_tag), hero->m_id);
            // The enemy is moved to 18 pixels in front of the hero, put on the hero's depth line
            // and turned to face it. For a hero facing left that is x 82 with image_xscale 1.
            EXPECT_EQ(Builtin(enemy, g_var_x), 100 + 18 * c.facing);
            EXPECT_EQ(Builtin(enemy, g_var_y), 150);
            EXPECT_EQ(Own(enemy, g_var_by), 150);
            EXPECT_EQ(Builtin(enemy, g_var_image_xscale), -c.facing);
            // This flag comes from BecatchStart, so it shows that the enemy's own start method ran
            // and not just that its state name was written.
            EXPECT_EQ(Own(enemy, g_var_miss), 1);
            EXPECT_EQ(Own(hero, g_var_combo), 0);
            EXPECT_EQ(Builtin(hero, g_var_x), 100) << "the hero does not move";
            ASSERT_EQ(CallsOf("set_e_bar"), 1u);
            EXPECT_EQ(s_calls[0].args, (std::vector<double>{0, static_cast<double>(enemy->m_id), 0}));
        } else {
            EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
        }
        for (CInstance* i : {hero, enemy})
            RunnerBuiltin("instance_destroy", {static_cast<double>(i->m_id)});
    }
}

// The enemies here stand close enough to be grabbed by a walking hero, so a refusal comes from the
// one field that is changed, or from a hold that already exists.
TEST_F(HeroTarrenTest, OnlyAGrabbableEnemyIsGrabbedAndOnlyOne)
{
    const struct
    {
        const char* name;
        const char* field;
        double value;
    } refusals[] = {
        {"untouchable", "miss", 1},
        {"recovering", "miss_time", 1001},
        {"defeated", "hp", 0},
        {"in the air", "anim_event", 3},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        CInstance* hero = Hero(100, 150);
        Switch(hero, "walk");
        CInstance* enemy = Enemy(104, 150);
        TestGame::Set(enemy->m_id, r.field, r.value);
        Event(tsl_Object_o_tarren_Collision_o_enemy, hero, enemy);
        EXPECT_EQ(Text(hero, "anim"), "walk");
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
        RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    }
    // Two enemies touching in one step: the first grab ends the walk.
    CInstance* hero = Hero(100, 150);
    TestGame::Set(hero->m_id, "miss", 1); // the hero's own protection does not matter
    Switch(hero, "walk");
    CInstance* first = Enemy(104, 150);
    CInstance* second = Enemy(106, 151);
    // The second enemy is 6 pixels ahead and 1 line off, well within the limits. It is refused
    // because the hero is in "catch" by then, which keeps one hero from holding two enemies.
    Event(tsl_Object_o_tarren_Collision_o_enemy, hero, first);
    Event(tsl_Object_o_tarren_Collision_o_enemy, hero, second);
    EXPECT_EQ(Own(hero, g_var_catch_tag), first->m_id);
    EXPECT_EQ(Text(second, "anim"), "");
}

// ---- Tarren: life states ----

TEST_F(HeroTarrenTest, AKnockDownWithAWeaponLosesItAboveTheHero)
{
    // For the length of this test the weapon's Create is replaced by WeaponCreate. The guard puts
    // the real one back when the test ends.
    ScopedCreate weapon(OBJ_o_item00a, WeaponCreate);
    for (double wpn : {0.0, 2.0}) {
        SCOPED_TRACE(wpn);
        s_calls.clear();
        CInstance* hero = Hero(100, 150);
        TestGame::Set(hero->m_id, "image_xscale", -1);
        TestGame::Set(TestGame::kGlobal, "wpn", wpn, 0);
        TestGame::Set(hero->m_id, "combo", 3);
        const size_t soundsBefore = m_game.SoundPlays().size();
        // The start of "diaup" does the work: it protects the hero, ends the combo, plays sound 10
        // and drops the weapon. No update is needed.
        Switch(hero, "diaup");
        EXPECT_EQ(Own(hero, g_var_miss), 1);
        EXPECT_EQ(Own(hero, g_var_combo), 0);
        ASSERT_EQ(m_game.SoundPlays().size(), soundsBefore + 1);
        EXPECT_EQ(m_game.SoundPlays().back().index, 10);
        EXPECT_EQ(Global("wpn", 0), 0.0);
        const std::vector<int32_t> items = TestGame::Find("o_item00a");
        // With wpn 0 nothing may appear. With 2 there is one item, and the ASSERT protects the
        // read of items[0].
        ASSERT_EQ(items.size(), wpn > 0 ? 1u : 0u);
        if (wpn > 0) {
            EXPECT_EQ(TestGame::Real(items[0], "x"), 100.0);
            EXPECT_EQ(TestGame::Real(items[0], "y"), 134.0);
            ASSERT_EQ(CallsOf("init"), 1u);
            EXPECT_EQ(s_calls[0].args, (std::vector<double>{150, 1}));
            RunnerBuiltin("instance_destroy", {static_cast<double>(items[0])});
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

// The same state "lie" leads to two ends depending on the health when it starts. Only Update is
// called, so the time stands still and the deadlines are exact sums: 1000 + 60 for the protection
// after getting up and 2000 + 180 for the one after rebirth.
TEST_F(HeroTarrenTest, AKnockedDownHeroGetsUpProtectedOrDiesAndIsReborn)
{
    // Health left: up after 60 steps with full power points, protected for
    // 60 steps after "squat".
    CInstance* hero = Hero(100, 150);
    TestGame::Set(TestGame::kGlobal, "mp", 12, 0);
    Switch(hero, "lie");
    for (int step = 0; step < 60; ++step)
        Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "squat");
    EXPECT_EQ(Global("mp", 0), 60.0);
    for (int step = 0; step < 16; ++step)
        Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_miss_time), 1060);

    // No health left: "die" as it lies down, the gauge cleared, reborn 90
    // steps later.
    TestGame::Set(TestGame::kGlobal, "hp", 0, 0);
    TestGame::Set(TestGame::kGlobal, "sp", 40, 0);
    TestGame::Set(TestGame::kGlobal, "rest", 3, 0);
    TestGame::Set(TestGame::kGlobal, "time", 2000);
    TestGame::Set(hero->m_id, "image_xscale", -1);
    // The change to "die" happens within this switch, before any update, because there is no
    // health left.
    Switch(hero, "lie");
    EXPECT_EQ(Text(hero, "anim"), "die");
    EXPECT_EQ(Global("sp", 0), 0.0);
    // The state is checked one update before its end and again right after it, which pins the
    // length to 90. The life is spent at the rebirth, not at the moment of death.
    for (int step = 0; step < 89; ++step)
        Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "die");
    EXPECT_EQ(Global("rest", 0), 3.0);
    Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "born");
    EXPECT_EQ(Global("rest", 0), 2.0);
    EXPECT_EQ(Global("hp", 0), 125.0);
    EXPECT_EQ(Global("mp", 0), 60.0);
    EXPECT_EQ(Builtin(hero, g_var_y), 48);
    EXPECT_EQ(Builtin(hero, g_var_x), 144);
    EXPECT_EQ(Own(hero, g_var_by), 176);
    EXPECT_EQ(Builtin(hero, g_var_image_xscale), 1);
    EXPECT_EQ(Own(hero, g_var_born_time), 2180);
    EXPECT_EQ(Own(hero, g_var_anim_event), 3);
}

// The start of a state decides what carries over: "hurt" clears the combo, while "becatch" keeps
// it and protects the hero.
TEST_F(HeroTarrenTest, HurtAndHeldStatesEndTheComboOrReleaseTheHold)
{
    CInstance* hero = Hero(100, 150);
    // A hurt stagger lasts 20 steps and ends the combo.
    TestGame::Set(hero->m_id, "combo", 3);
    Switch(hero, "hurt");
    EXPECT_EQ(Own(hero, g_var_combo), 0);
    // Nineteen updates still show the stagger and the twentieth ends it.
    for (int step = 0; step < 19; ++step)
        Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "hurt");
    Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    // Held by an enemy: the combo stays.
    TestGame::Set(hero->m_id, "combo", 3);
    Switch(hero, "becatch");
    EXPECT_EQ(Own(hero, g_var_combo), 3);
    EXPECT_EQ(Own(hero, g_var_miss), 1);
    // Thrown: upright, turned round, flying the new way.
    TestGame::Set(hero->m_id, "image_yscale", -1);
    TestGame::Set(hero->m_id, "image_xscale", 1);
    Switch(hero, "diaup3");
    EXPECT_EQ(Builtin(hero, g_var_image_yscale), 1);
    EXPECT_EQ(Builtin(hero, g_var_image_xscale), -1);
    // The sign follows the facing after the turn, so a start method that set the speed before
    // turning the hero would give 0.7.
    EXPECT_TRUE(GameEqual(Own(hero, g_var_xspd), -0.7));
    EXPECT_EQ(Own(hero, g_var_yspd), -4);
    // Landing stands the hero after 6 steps; a jump takes off at jump_spd.
    Switch(hero, "land");
    EXPECT_EQ(m_game.SoundPlays().back().index, 17);
    for (int step = 0; step < 6; ++step)
        Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    Switch(hero, "jump");
    EXPECT_EQ(Own(hero, g_var_yspd), -5);
    EXPECT_EQ(m_game.SoundPlays().back().index, 22);
}

// ---- the afterimage ----

TEST_F(HeroTarrenTest, AnAfterimageFadesAndIsGoneInItsThirtyFourthStep)
{
    // The init arguments are the object whose sprite is copied, the frame, the facing and the
    // depth, as the checks after the call show.
    CInstance* s = Spawn(OBJ_o_tarren_shadow, 50, 60);
    Numbers args({static_cast<double>(OBJ_o_tarren), 6, -1, 7});
    ScopedValue ignored;
    RunArgs(tsl_Script_init_tsl_Object_o_tarren_shadow_Create_0, s, args.Count(), args.pointers.data(), &ignored.value);
    EXPECT_EQ(Builtin(s, g_var_image_index), 6);
    EXPECT_EQ(Builtin(s, g_var_image_xscale), -1);
    EXPECT_EQ(Builtin(s, g_var_depth), 7);
    // The alpha falls by 0.03 a step: 0.01 is left after step 33 and step 34 would take it below
    // 0, which is when the instance goes. Its existence is checked before each step, so it must
    // still be there as step 34 begins.
    for (int step = 1; step <= 34; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(Exists(s->m_id));
        Event(tsl_Object_o_tarren_shadow_Step_0, s, s);
        if (step < 34) {
            EXPECT_NEAR(Builtin(s, g_var_image_alpha), 1 - 0.03 * step, 1e-5);
        }
        EXPECT_EQ(Builtin(s, g_var_image_index), 6) << "it never animates";
    }
    EXPECT_FALSE(Exists(s->m_id));
}

// The correction moves the picture without changing x or y, so it has to be read from drawn
// pixels. Pairs of frames with the same picture make this possible: one is drawn plain, the other
// shifted, and their extents are compared.
TEST_F(HeroTarrenTest, AnAfterimageIsDrawnWithTheFrameCorrection)
{
    // The columns and rows an afterimage covers on a black surface, drawn
    // white by the flash shader.
    auto extent = [&](double frame, double xscale) {
        CInstance* s = Spawn(OBJ_o_tarren_shadow, 32, 56);
        Numbers args({static_cast<double>(OBJ_o_tarren), frame, xscale, 0});
        ScopedValue ignored;
        RunArgs(tsl_Script_init_tsl_Object_o_tarren_shadow_Create_0, s, args.Count(), args.pointers.data(), &ignored.value);
        const double surface = RunnerBuiltin("surface_create", {64, 64});
        RunnerBuiltin("surface_set_target", {surface});
        RunnerBuiltin("draw_clear_alpha", {0, 1});
        Event(tsl_Object_o_tarren_shadow_Draw_0, s, s);
        // Drawing has to be finished and the target released before the pixels are read back.
        RunnerBuiltin("surface_reset_target", {});
        // The limits start inside out, so a surface with nothing on it returns left 64 and right
        // -1. The check that left is not beyond right catches that, as two empty results could
        // otherwise look equal.
        int left = 64, right = -1, top = 64, bottom = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double abgr = RunnerBuiltin("surface_getpixel_ext", {surface, static_cast<double>(x), static_cast<double>(y)});
                // The mask drops the alpha byte. White has the same value in either colour order,
                // so the order of the channels does not matter.
                if ((static_cast<uint32_t>(abgr) & 0xFFFFFF) == 0xFFFFFF) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        RunnerBuiltin("surface_free", {surface});
        RunnerBuiltin("instance_destroy", {static_cast<double>(s->m_id)});
        return std::vector<int>{left, right, top, bottom};
    };
    // Frames 6 and 10 show the same picture; 6 is drawn 9 pixels back.
    const std::vector<int> plainLeft = extent(10, -1), shiftedLeft = extent(6, -1);
    ASSERT_LE(plainLeft[0], plainLeft[1]) << "something was drawn";
    // Back means away from the facing: 9 columns to the right for a picture facing left, and 9 to
    // the left for one facing right. The rows stay the same.
    EXPECT_EQ(shiftedLeft, (std::vector<int>{plainLeft[0] + 9, plainLeft[1] + 9, plainLeft[2], plainLeft[3]}));
    const std::vector<int> plainRight = extent(10, 1), shiftedRight = extent(6, 1);
    EXPECT_EQ(shiftedRight, (std::vector<int>{plainRight[0] - 9, plainRight[1] - 9, plainRight[2], plainRight[3]}));
    // Frame 21 is drawn 3 pixels lower, whatever the facing (25 shows the
    // same picture).
    const std::vector<int> plainLow = extent(25, -1), lowered = extent(21, -1);
    EXPECT_EQ(lowered, (std::vector<int>{plainLow[0], plainLow[1], plainLow[2] + 3, plainLow[3] + 3}));
}

// ---- Tarren: attacks, controls, grab strikes and drawing ----

TEST_F(HeroTarrenTest, HeldPunchJabsUntilTwoLandThenChainsIntoTheSecondPunch)
{
    // Punch is held from the first step and not released, so the chain comes from holding the key
    // and the combo count alone.
    CInstance* hero = Hero();
    Press({kPunch});
    std::vector<std::string> started;
    double lastHitbox = kNoOne;
    for (int step = 0; step < 40 && started.size() < 3; ++step) {
        Step(hero);
        // A state is noted in the step where its clock first reads 1 in frame 0, which happens
        // once for each start. That way two jabs in a row count as two although the name does not
        // change.
        if (Own(hero, g_var_anim_time) == 1 && Own(hero, g_var_anim_index) == 0)
            started.push_back(Text(hero, "anim"));
        // Each jab's hitbox lands, as an enemy's hit reception counts it.
        const double hitbox = Own(hero, g_var_hitbox);
        // A hitbox lives for several steps, so it counts when its id differs from that of the step
        // before. Counting it in each step would reach a combo of 2 within the first jab.
        if (hitbox != kNoOne && hitbox != lastHitbox)
            TestGame::Set(hero->m_id, "combo", Own(hero, g_var_combo) + 1);
        lastHitbox = hitbox;
    }
    EXPECT_EQ(started, (std::vector<std::string>{"punch", "punch", "punch2"}));
    EXPECT_EQ(Own(hero, g_var_combo), 2);
}

// The combo set to 1 here is not raised by a hit, so the end of the jab has to clear it. This is
// the other side of the chain in the test before, where the landed jabs keep the combo alive.
TEST_F(HeroTarrenTest, AJabThatHitsNobodyStrikesFromStep2To5AndEndsTheCombo)
{
    CInstance* hero = Hero();
    TestGame::Set(hero->m_id, "combo", 1);
    Switch(hero, "punch");
    for (int t = 1; t <= 8; ++t) {
        SCOPED_TRACE(t);
        Update(hero);
        const double hitbox = Own(hero, g_var_hitbox);
        // The hitbox is there after updates 2, 3 and 4 and is removed in update 5. The combo is
        // cleared by update 8, and update 9 returns the hero to "stand".
        EXPECT_EQ(hitbox != kNoOne, t >= 2 && t < 5);
        if (t == 2) {
            EXPECT_EQ(TestGame::Real(static_cast<int32_t>(hitbox), "ap"), 3.0);
            EXPECT_EQ(TestGame::Real(static_cast<int32_t>(hitbox), "dis"), 6.0);
            EXPECT_EQ(TestGame::Real(static_cast<int32_t>(hitbox), "sprite_index"), 36.0);
            EXPECT_EQ(m_game.SoundPlays().back().index, 43);
        }
    }
    EXPECT_EQ(Own(hero, g_var_combo), 0);
    Update(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
}

// With a combo of 3, punch and a direction lead to a throw if the enemy in hiter still exists and
// is near enough, and to "punch3" otherwise. The limit is inclusive: 30 pixels throws and 31 does
// not.
TEST_F(HeroTarrenTest, TheComboFinisherThrowsTheLastEnemyHitWithin30Pixels)
{
    for (double dx : {30.0, 31.0}) {
        SCOPED_TRACE(dx);
        s_calls.clear();
        CInstance* hero = Hero(100, 150);
        CInstance* enemy = Victim(100 + dx, 150);
        TestGame::Set(hero->m_id, "hiter", enemy->m_id);
        TestGame::Set(hero->m_id, "combo", 3);
        Press({kPunch, kUp});
        Step(hero);
        EXPECT_EQ(Text(hero, "anim"), dx <= 30 ? "throw" : "punch3");
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), 1) << "up keeps the facing";
        for (CInstance* i : {hero, enemy})
            RunnerBuiltin("instance_destroy", {static_cast<double>(i->m_id)});
    }
    // The last enemy hit is gone: no throw.
    CInstance* hero = Hero(100, 150);
    CInstance* enemy = Victim(110, 150);
    TestGame::Set(hero->m_id, "hiter", enemy->m_id);
    TestGame::Set(hero->m_id, "combo", 3);
    // The hero still stores the id of an enemy that was only 10 pixels away. It has to be checked
    // for existence, or the throw would act on an instance that is gone.
    RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
    Press({kPunch, kUp});
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "punch3");
}

// Each special is tried with just enough and with 1 point too few. When the points are short
// nothing is taken and the next fitting control applies: down and jump with 14 points gives an
// ordinary jump, and power or special alone leaves the hero standing.
TEST_F(HeroTarrenTest, SpecialsNeedTheirPointsAndTakeThemAtTheStart)
{
    const struct
    {
        const char* name;
        std::initializer_list<int> keys;
        double mp, sp;
        const char* after;
        double mpAfter, spAfter;
    } cases[] = {
        {"down and jump with 15 points", {kDown, kJump}, 15, 0, "rush", 0, 0},
        {"down and jump with 14 points", {kDown, kJump}, 14, 0, "jump", 14, 0},
        {"power with a gauge of 59", {kPow}, 60, 59, "stand", 60, 59},
        {"power with a full gauge", {kPow}, 60, 60, "skill", 60, 0},
        {"power and a direction", {kPow, kRight}, 60, 60, "skill2", 60, 0},
        {"special with 25 points", {kSkill}, 25, 0, "cyclone", 0, 0},
        {"special with 24 points", {kSkill}, 24, 0, "stand", 24, 0},
        {"special and a direction", {kSkill, kLeft}, 30, 0, "punch5", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        // Points and gauge are set after the hero is made and before its single step, so the
        // values afterwards differ only by the cost: 30 - 25 leaves 5 for "punch5".
        TestGame::Set(TestGame::kGlobal, "mp", c.mp, 0);
        TestGame::Set(TestGame::kGlobal, "sp", c.sp, 0);
        Press(c.keys);
        Step(hero);
        EXPECT_EQ(Text(hero, "anim"), c.after);
        EXPECT_EQ(Global("mp", 0), c.mpAfter);
        EXPECT_EQ(Global("sp", 0), c.spAfter);
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

TEST_F(HeroTarrenTest, EveryAttackMakesItsHitboxWithItsArguments)
{
    // After the handler the columns are the frame position, dx, dy, sprite, ap, sfx, kind, dis,
    // direction and power. A position of -1 marks a start handler, called without an argument. A
    // handler listed more than once makes different hitboxes by position: the weapon deals 8 at
    // position 1 and 14 at position 3.
    const HitboxRow rows[] = {
        {"punch", tsl_Script_punch_update_tsl_Object_o_tarren_Other_10, 1, 11, -15, 36, 3, 20, 0, 6, 1, 0},
        {"punch2", tsl_Script_punch2_update_tsl_Object_o_tarren_Other_10, 1, 11, -15, 36, 5, 20, 0, 6, 1, 0},
        {"punch3", tsl_Script_punch3_update_tsl_Object_o_tarren_Other_10, 2, 7, -25, 83, 14, 32, 1, 6, 1, 0},
        {"punch4a", tsl_Script_punch4a_start_tsl_Object_o_tarren_Other_10, -1, 7, -25, 83, 18, 32, 1, 6, 1, 0},
        {"punch5", tsl_Script_punch5_update_tsl_Object_o_tarren_Other_10, 2, 13, -14, 92, 12, 32, 6, 6, 1, 0},
        {"rush", tsl_Script_rush_update_tsl_Object_o_tarren_Other_10, 1, 7, -10, 92, 8, 20, 1, 6, 1, 0},
        {"weapon 1", tsl_Script_weapon_update_tsl_Object_o_tarren_Other_10, 1, 16, -15, 12, 8, 0, 0, 6, 1, 1},
        {"weapon 3", tsl_Script_weapon_update_tsl_Object_o_tarren_Other_10, 3, 16, -13, 12, 14, 0, 3, 6, 1, 1},
        {"airkick", tsl_Script_airkick_start_tsl_Object_o_tarren_Other_10, -1, 12, -10, 36, 4, 20, 2, 6, 1, 0},
        {"airkick2", tsl_Script_airkick2_start_tsl_Object_o_tarren_Other_10, -1, 2, -7, 36, 3, 20, 0, 6, 0, 0},
        {"airkick3", tsl_Script_airkick3_update_tsl_Object_o_tarren_Other_10, 1, 12, -10, 36, 8, 20, 5, 6, 1, 0},
        {"airkick4", tsl_Script_airkick4_update_tsl_Object_o_tarren_Other_10, 1, 12, -10, 36, 8, 20, 4, 6, 1, 0},
        {"cyclone", tsl_Script_cyclone_start_tsl_Object_o_tarren_Other_10, -1, 0, -10, 49, 6, 20, 3, 12, 0, 1},
        {"skill 1", tsl_Script_skill_update_tsl_Object_o_tarren_Other_10, 1, 11, -15, 36, 3, 20, 0, 8, 1, 1},
        {"skill 19", tsl_Script_skill_update_tsl_Object_o_tarren_Other_10, 19, 11, -15, 36, 3, 20, 0, 8, 1, 1},
        {"skill 22", tsl_Script_skill_update_tsl_Object_o_tarren_Other_10, 22, 7, -25, 83, 14, 32, 1, 8, 1, 1},
        {"skilla", tsl_Script_skilla_start_tsl_Object_o_tarren_Other_10, -1, 12, -10, 36, 20, 32, 6, 8, 1, 1},
    };
    // One hero is enough for both facings, because ExpectHitboxes resets its position and points
    // and removes the last hitbox before each handler.
    ExpectHitboxes(Hero(100, 150), std::vector<HitboxRow>(std::begin(rows), std::end(rows)));
}

// The spin keeps one hitbox from start to landing, so an enemy already in its hits map is not
// struck again by the same spin. The jabs of "skill" work the other way, with a new hitbox for
// each blow.
TEST_F(HeroTarrenTest, TheCycloneSpinsUpUntouchableWithOneHitboxAroundTheHero)
{
    CInstance* hero = Hero(100, 150);
    TestGame::Set(TestGame::kGlobal, "mp", 40, 0);
    Switch(hero, "cyclone");
    EXPECT_EQ(Global("mp", 0), 15.0);
    EXPECT_EQ(Own(hero, g_var_miss), 1);
    EXPECT_EQ(Own(hero, g_var_yspd), -5);
    const double hitbox = Own(hero, g_var_hitbox);
    ASSERT_NE(hitbox, kNoOne);
    const int32_t id = static_cast<int32_t>(hitbox);
    EXPECT_EQ(TestGame::Real(id, "dis"), 12.0);
    EXPECT_EQ(TestGame::Real(id, "xd"), 0.0);
    EXPECT_EQ(TestGame::Real(id, "pow"), 1.0);
    // Its mask reaches as far behind the hero as in front.
    const double sprite = *TestGame::Real(id, "sprite_index");
    // Taking 16 as the centre column, the left side counts 16 - left pixels and the right side
    // right - 15. A box from 2 to 29 would give 14 on both sides.
    EXPECT_EQ(16 - RunnerBuiltin("sprite_get_bbox_left", {sprite}), RunnerBuiltin("sprite_get_bbox_right", {sprite}) - 15);
    EXPECT_GE(RunnerBuiltin("sprite_get_bbox_right", {sprite}) - 16, 12);
    // The same hitbox for the whole spin, until it lands standing.
    Press({kRight});
    // The limit of 60 steps keeps the test from running on if the hero never lands. The missing
    // landing then shows in the "stand" check below.
    for (int step = 0; step < 60 && Text(hero, "anim") == "cyclone"; ++step) {
        Step(hero);
        // The step that lands also ends the state and removes the hitbox, so the id is compared
        // only while the spin goes on.
        if (Text(hero, "anim") == "cyclone") {
            EXPECT_EQ(Own(hero, g_var_hitbox), hitbox);
        }
    }
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_hitbox), kNoOne);
    // Both marks set for the special have to be taken back on landing. A skilling left at 1 would
    // stop the power points from growing, and a miss left at 1 would keep the hero untouchable.
    EXPECT_EQ(Own(hero, g_var_skilling), 0);
    EXPECT_EQ(Own(hero, g_var_miss), 0);
    EXPECT_GT(Builtin(hero, g_var_x), 100) << "steered by the direction held";
}

// A row checks one step from a given state: which control wins when several could apply, and
// whether the hero moves in that same step. A take-off moves nothing, for example, while a walk
// with speed 1.4 slides on by 1.4.
TEST_F(HeroTarrenTest, ControlRowsActInTheirGroupsOrder)
{
    const struct
    {
        const char* name;
        const char* state;
        std::initializer_list<int> keys;
        // Runs after the switch to the row's state, so it can replace values that the start of
        // that state has set.
        std::function<void(CInstance* hero)> setup;
        const char* after;
        double facing, dx, dy; // the facing and the move in the step
    } cases[] = {
        {"a combo of 4 keeps a walk sliding", "walk", {kPunch},
         [](CInstance* h) {
             // A combo of 4 keeps the held punch from starting another attack, which leaves the
             // walk and its speed as they were.
             TestGame::Set(h->m_id, "combo", 4);
             TestGame::Set(h->m_id, "xspd", 1.4);
         },
         "walk", 1, 1.4, 0},
        {"up in the first frames of a flarecast, without points", "flarecast", {kUp, kUp1},
         [](CInstance*) { TestGame::Set(TestGame::kGlobal, "mp", 0, 0); }, "punch4", 1, 0, 0},
        {"punch and forward in a jab that has not reached its end", "punch", {kPunch, kRight, kRight1},
         [](CInstance*) {}, "flarecast", 1, 0, 0},
        {"a jump stands still in its take-off step", "stand", {kJump}, [](CInstance*) {}, "jump", 1, 0, 0},
        {"a state of no group still moves", "punch4", {},
         [](CInstance* h) { TestGame::Set(h->m_id, "yspd", 1); }, "punch4", 1, 0, 1},
        {"a special out of a hurt spins whatever the direction", "hurt", {kSkill, kLeft},
         [](CInstance*) {}, "cyclone", 1, 0, 0},
        {"jump out of a hold releases it and ends the combo", "catch", {kJump},
         [](CInstance* h) { TestGame::Set(h->m_id, "combo", 2); }, "jump", 1, 0, 0},
        {"punch against the facing in a forward jump turns round", "jump2", {kPunch, kLeft},
         [](CInstance* h) { TestGame::Set(h->m_id, "y", 120); }, "airkick", -1, 0, 0},
        {"the same in a backward jump does not", "jump3", {kPunch, kLeft},
         [](CInstance* h) { TestGame::Set(h->m_id, "y", 120); }, "airkick", 1, 0, 0},
        {"a thrown hero is carried up and back", "bethrow", {kPunch},
         [](CInstance* h) { TestGame::Set(h->m_id, "y", 120); }, "bethrow", 1, -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals();
        CInstance* hero = Hero(100, 150);
        Switch(hero, c.state);
        c.setup(hero);
        // Read after the setup, since some rows lift the hero to y 120. The expected move is
        // measured from there.
        const double x = Builtin(hero, g_var_x), y = Builtin(hero, g_var_y);
        Press(c.keys);
        Step(hero);
        EXPECT_EQ(Text(hero, "anim"), c.after);
        EXPECT_EQ(Builtin(hero, g_var_image_xscale), c.facing);
        EXPECT_TRUE(GameEqual(Builtin(hero, g_var_x), x + c.dx)) << Builtin(hero, g_var_x);
        EXPECT_TRUE(GameEqual(Builtin(hero, g_var_y), y + c.dy)) << Builtin(hero, g_var_y);
        // On the ground, where anim_event is 2, the depth follows y. The take-off step is left out
        // of this check. The names are compared as std::string, because two char pointers would be
        // compared by address.
        if (Own(hero, g_var_anim_event) == 2 && c.after != std::string("jump")) {
            EXPECT_EQ(Builtin(hero, g_var_depth), -Builtin(hero, g_var_y));
        }
        if (c.state == std::string("catch")) {
            EXPECT_EQ(Own(hero, g_var_combo), 0);
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

// The jump begins at -5 and gains 0.25 a step. Twenty steps bring the speed to 0, and the next one
// turns the jump into "fall" without a move, which makes the 21 steps expected below.
TEST_F(HeroTarrenTest, ANeutralJumpTurnsToFallAtItsTopWithoutFallingThatStep)
{
    CInstance* hero = Hero(100, 150);
    Press({kJump});
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "jump");
    EXPECT_EQ(Builtin(hero, g_var_y), 150) << "the take-off step moves nothing";
    Press({});
    int steps = 0;
    while (Text(hero, "anim") == "jump" && steps < 40) {
        // Both values are taken before the step, because the check at the top concerns the speed
        // that the turning step started with.
        const double y = Builtin(hero, g_var_y), yspd = Own(hero, g_var_yspd);
        Step(hero);
        ++steps;
        if (Text(hero, "anim") == "fall") {
            EXPECT_EQ(yspd, 0.0) << "the top: -5 plus 20 steps of 0.25";
            EXPECT_EQ(Builtin(hero, g_var_y), y);
        } else {
            // The speed changes before the hero moves, so the move equals the new speed: the first
            // rising step goes up 4.75 and not 5.
            EXPECT_EQ(Builtin(hero, g_var_y), y + Own(hero, g_var_yspd));
        }
    }
    EXPECT_EQ(steps, 21);
    Step(hero);
    EXPECT_GT(Builtin(hero, g_var_y), 150 - 50.0) << "falling again";
}

// The special starts during a fall at speed 2 but has to stop the hero in the air first, so both
// coordinates stay put until the kick is out.
TEST_F(HeroTarrenTest, AnAirSpecialHangsTenStepsAndAirKicksLandAsTheirKind)
{
    CInstance* hero = Hero(100, 150);
    TestGame::Set(hero->m_id, "y", 110);
    Switch(hero, "fall");
    TestGame::Set(hero->m_id, "yspd", 2);
    Press({kSkill});
    const double x = Builtin(hero, g_var_x), y = Builtin(hero, g_var_y);
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "airkick3");
    // The kick takes its 15 points as it starts, from the 60 of a new game.
    EXPECT_EQ(Global("mp", 0), 45.0);
    EXPECT_EQ(Own(hero, g_var_skilling), 1);
    Press({});
    // Still in the step it starts and the 9 after; the kick comes in the
    // last of them and moves from the next.
    for (int step = 0; step <= 9; ++step) {
        // The first pass only looks at the step already run above, so ten steps are covered in
        // all.
        if (step > 0) Step(hero);
        EXPECT_EQ(Builtin(hero, g_var_x), x);
        EXPECT_EQ(Builtin(hero, g_var_y), y);
    }
    EXPECT_NE(Own(hero, g_var_hitbox), kNoOne);
    Step(hero);
    // From here the kick moves 4 pixels across and 4 down in a step.
    EXPECT_EQ(Builtin(hero, g_var_x), x + 4);
    EXPECT_EQ(Builtin(hero, g_var_y), y + 4);

    for (const auto& [state, landing] : {std::pair{"airkick2", "stand"}, std::pair{"airkick", "land"}}) {
        SCOPED_TRACE(state);
        CInstance* h = Hero(100, 150);
        // The hero is 2 pixels above its line and falls at 3 or more, so the single update would
        // carry it past 150. It has to end exactly on the line, with the landing state that
        // belongs to the kick.
        TestGame::Set(h->m_id, "y", 148);
        Switch(h, "fall");
        TestGame::Set(h->m_id, "yspd", 3);
        Switch(h, state);
        Update(h);
        EXPECT_EQ(Text(h, "anim"), landing);
        EXPECT_EQ(Builtin(h, g_var_y), 150);
    }
}

// Holding punch in a grab gives a knee every 20 steps. The blows add up to 20 of the enemy's 40
// health, so it is flung off because the third knee ends the hold and not because it is defeated.
TEST_F(HeroTarrenTest, ThreeKneesDeal6And6And8AndFlingTheEnemy)
{
    CInstance* hero = Hero(100, 150);
    Switch(hero, "walk");
    CInstance* enemy = Victim(104, 150);
    Event(tsl_Object_o_tarren_Collision_o_enemy, hero, enemy);
    ASSERT_EQ(Text(hero, "anim"), "catch");
    Press({kPunch});
    int steps = 0;
    // catch_tag is cleared by the third knee, which ends the loop. The limit of 100 is there in
    // case the hold is not released.
    while (Own(hero, g_var_catch_tag) != kNoOne && steps < 100) {
        Step(hero);
        ++steps;
    }
    EXPECT_EQ(steps, 41) << "knees at steps 1, 21 and 41";
    EXPECT_EQ(DamageDealt(), (std::vector<double>{6, 6, 8}));
    EXPECT_EQ(CallsOf("set_e_bar"), 4u) << "the grab and each knee";
    EXPECT_EQ(Text(enemy, "anim"), "diaup");
    EXPECT_TRUE(GameEqual(Own(enemy, g_var_xspd), 1.2)) << "it faces the hero, who faces right";
    EXPECT_EQ(Own(enemy, g_var_yspd), -4);
    EXPECT_EQ(Own(hero, g_var_combo), 0);
    Press({});
    // Eighteen more steps leave the hero in its knee state and the nineteenth ends it, so the last
    // blow plays out although the enemy is already gone.
    for (int step = 1; step < 19; ++step)
        Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "cpunch");
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
}

// Input() left the keys released, so nothing but the hold's own clock can end it. The release
// comes in the 80th step and not in the 79th.
TEST_F(HeroTarrenTest, AHoldWithoutActionLetsGoAfter80Steps)
{
    CInstance* hero = Hero(100, 150);
    Switch(hero, "walk");
    CInstance* enemy = Victim(104, 150);
    Event(tsl_Object_o_tarren_Collision_o_enemy, hero, enemy);
    for (int step = 1; step < 80; ++step)
        Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "catch");
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Text(enemy, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
}

// The throw frees the hero at once: the enemy takes 12 damage and its own flight, and a separate
// hit object travels with it to strike others for 4.
TEST_F(HeroTarrenTest, AThrowPutsTheEnemyBehindAndSendsItsHitObjectWithIt)
{
    CInstance* hero = Hero(100, 150);
    Switch(hero, "walk");
    CInstance* enemy = Victim(104, 150);
    Event(tsl_Object_o_tarren_Collision_o_enemy, hero, enemy);
    Press({kPunch, kRight});
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "throw");
    EXPECT_EQ(Text(enemy, "anim"), "bethrow");
    // The enemy is put 16 pixels behind the hero and 8 above the line, while its by stays at 150
    // so that it knows where to land. It was facing the hero and is turned round to 1.
    EXPECT_EQ(Builtin(enemy, g_var_x), 84);
    EXPECT_EQ(Builtin(enemy, g_var_y), 142);
    EXPECT_EQ(Own(enemy, g_var_by), 150);
    EXPECT_EQ(Builtin(enemy, g_var_image_xscale), 1);
    EXPECT_EQ(DamageDealt(), std::vector<double>{12});
    const std::vector<int32_t> bodies = TestGame::Find("o_blt_p01");
    ASSERT_EQ(bodies.size(), 1u);
    // The enemy holds the id of the hit object, so the two stay linked, while the object's owner
    // is the hero who threw.
    EXPECT_EQ(Own(enemy, g_var_throw_blt), bodies[0]);
    EXPECT_EQ(TestGame::Real(bodies[0], "ap"), 4.0);
    EXPECT_EQ(TestGame::Real(bodies[0], "pow"), 1.0);
    EXPECT_EQ(Own(Instance_FindById(bodies[0]), g_var_owner), hero->m_id);
    EXPECT_EQ(TestGame::Real(bodies[0], "x"), 84.0);
    EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
    EXPECT_EQ(Own(hero, g_var_miss), 1);
    Press({});
    // Nineteen steps are run here and one more after the loop, the one that stands the hero up.
    // Its protection by miss then passes into a deadline of 1000 + 60.
    for (int step = 1; step < 20; ++step)
        Step(hero);
    Step(hero);
    EXPECT_EQ(Text(hero, "anim"), "stand");
    EXPECT_EQ(Own(hero, g_var_miss), 0);
    EXPECT_EQ(Own(hero, g_var_miss_time), 1060);
}

// A held enemy can vanish between two steps. Both ways to use it, the knee and the throw, have to
// notice this before they touch it, let go and deal no damage.
TEST_F(HeroTarrenTest, AHeldEnemyThatIsGoneCountsAsLetGo)
{
    for (auto keys : {std::initializer_list<int>{kPunch}, std::initializer_list<int>{kPunch, kRight}}) {
        CInstance* hero = Hero(100, 150);
        Switch(hero, "walk");
        CInstance* enemy = Victim(104, 150);
        Event(tsl_Object_o_tarren_Collision_o_enemy, hero, enemy);
        // Set after the grab, because the grab itself clears the combo.
        TestGame::Set(hero->m_id, "combo", 1);
        for (int step = 0; step < 10; ++step)
            Step(hero);
        // The hero is in "catch" with a catch_tag that no longer names an instance when the key
        // arrives in the next step.
        RunnerBuiltin("instance_destroy", {static_cast<double>(enemy->m_id)});
        Press(keys);
        Step(hero);
        EXPECT_EQ(Text(hero, "anim"), "stand");
        EXPECT_EQ(Own(hero, g_var_catch_tag), kNoOne);
        EXPECT_EQ(Own(hero, g_var_combo), 0);
        EXPECT_TRUE(DamageDealt().empty());
        Press({});
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
}

// Both attacks run by Update alone, so their times count from the switch and no power points grow
// meanwhile. That lets the fireball test compare mp for equality.
TEST_F(HeroTarrenTest, TheFireballLeavesAtStep29AndTheSuperJabsTenTimes)
{
    CInstance* hero = Hero(100, 150);
    Switch(hero, "flarecast");
    const double mp = Global("mp", 0);
    for (int t = 1; t <= 29; ++t) {
        Update(hero);
        EXPECT_EQ(TestGame::Find("o_blt_p00").size(), t < 29 ? 0u : 1u) << t;
    }
    const int32_t fireball = TestGame::Find("o_blt_p00")[0];
    // It starts 12 pixels in front of the hero and 14 above its line.
    EXPECT_EQ(TestGame::Real(fireball, "x"), 112.0);
    EXPECT_EQ(TestGame::Real(fireball, "y"), 136.0);
    EXPECT_EQ(TestGame::Real(fireball, "ap"), 16.0);
    EXPECT_NE(TestGame::Real(fireball, "pow"), 1.0) << "it can be blocked";
    EXPECT_EQ(Global("mp", 0), mp) << "it costs nothing";

    // Every jab is a new hitbox, so one enemy can take all of them.
    CInstance* super = Hero(100, 150);
    TestGame::Set(TestGame::kGlobal, "sp", 60, 0);
    Switch(super, "skill");
    EXPECT_EQ(Global("sp", 0), 0.0);
    EXPECT_EQ(Own(super, g_var_miss), 1);
    std::vector<double> blows;
    double last = kNoOne;
    for (int t = 1; t <= 104; ++t) {
        Update(super);
        const double hitbox = Own(super, g_var_hitbox);
        // A new id means a new blow, as in the jab test. The first ten deal 3, the next 14, and
        // the last one, with 20, belongs to "skilla", which the hero has entered by the end.
        if (hitbox != kNoOne && hitbox != last) {
            blows.push_back(*TestGame::Real(static_cast<int32_t>(hitbox), "ap"));
            EXPECT_EQ(TestGame::Real(static_cast<int32_t>(hitbox), "pow"), 1.0);
            EXPECT_EQ(TestGame::Real(static_cast<int32_t>(hitbox), "dis"), 8.0);
        }
        last = hitbox;
    }
    EXPECT_EQ(blows, (std::vector<double>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 14, 20})) << "then the jump of skilla";
    EXPECT_EQ(Text(super, "anim"), "skilla");
}

// The draws depend on the frame, the facing, the weapon, the time and the protection. A protected
// hero goes through the shader in steps 0 and 1 of every 4 and is drawn plain in step 2, and a
// dying one is left out in even steps. The weapon keeps its place relative to the hero, 6 pixels
// behind and 18 up, with the angle mirrored.
TEST_F(HeroTarrenTest, DrawingShowsTheWeaponFlashAndBlinkByTheTable)
{
    const struct
    {
        const char* name;
        const char* anim;
        double frame, facing, wpn, time, bornTime;
        // Sprites drawn in order: sprite, x, y, angle, through the shader.
        std::vector<std::tuple<int, double, double, double, bool>> draws;
    } cases[] = {
        {"frame 0 with a weapon facing right", "stand", 0, 1, 1, 1001, 0, {{0, 100, 150, 0, false}, {118, 94, 132, 135, false}}},
        {"facing left", "stand", 0, -1, 1, 1001, 0, {{0, 100, 150, 0, false}, {118, 106, 132, -135, false}}},
        {"no weapon", "stand", 0, 1, 0, 1001, 0, {{0, 100, 150, 0, false}}},
        {"a frame without the weapon", "stand", 9, 1, 1, 1001, 0, {{0, 100, 151, 0, false}}},
        {"frame 44 leans back", "stand", 44, -1, 0, 1001, 0, {{0, 105, 150, 0, false}}},
        {"protected, time mod 4 = 0", "stand", 0, 1, 1, 1000, 1001, {{0, 100, 150, 0, true}, {118, 94, 132, 135, true}}},
        {"protected, time mod 4 = 1", "stand", 0, 1, 0, 1001, 1002, {{0, 100, 150, 0, true}}},
        {"protected, time mod 4 = 2", "stand", 0, 1, 0, 1002, 1003, {{0, 100, 150, 0, false}}},
        {"protection ends", "stand", 0, 1, 0, 1001, 1001, {{0, 100, 150, 0, false}}},
        {"dying, even step", "die", 6, 1, 0, 1000, 0, {}},
        {"dying, odd step", "die", 6, 1, 0, 1001, 0, {{0, 91, 150, 0, false}}},
        {"the super's overlay", "skill", 14, -1, 0, 1000, 1001, {{0, 100, 150, 0, true}, {35, 95, 131, 0, false}}},
    };
    const double surface = RunnerBuiltin("surface_create", {64, 64});
    // The draw event is called outside the runner's own drawing, so it is given a surface to draw
    // on. What counts is the observer's record, not the pixels.
    RunnerBuiltin("surface_set_target", {surface});
    TestHooks_SetSpriteDrawObserver(NoteDraw);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hero = Hero(100, 150);
        Switch(hero, c.anim);
        // The frame is written after the switch, which sets the first frame of the state, and no
        // update follows that could change it.
        TestGame::Set(hero->m_id, "image_index", c.frame);
        TestGame::Set(hero->m_id, "image_xscale", c.facing);
        TestGame::Set(hero->m_id, "born_time", c.bornTime);
        TestGame::Set(TestGame::kGlobal, "wpn", c.wpn, 0);
        TestGame::Set(TestGame::kGlobal, "time", c.time);
        // Cleared just before the event, so the list holds the draws of this row alone.
        s_draws.clear();
        Event(tsl_Object_o_tarren_Draw_0, hero, hero);
        ASSERT_EQ(s_draws.size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const auto& [sprite, x, y, angle, shaded] = c.draws[i];
            const TestSpriteDraw& d = s_draws[i];
            // A 0 in the table stands for the sprite the hero has at that moment. The other
            // numbers, 118 for the weapon and 35 for the overlay, are compared as they are.
            EXPECT_EQ(d.sprite, sprite == 0 ? Builtin(hero, g_var_sprite_index) : sprite) << i;
            EXPECT_EQ(d.x, x) << i;
            EXPECT_EQ(d.y, y) << i;
            EXPECT_EQ(d.rot, angle) << i;
            EXPECT_EQ(d.xscale, c.facing) << i;
            EXPECT_EQ(d.userShader, shaded) << i;
        }
        // The overlay is the second draw of that row. It uses its first frame at 0.8 alpha, which
        // the shared columns of the table do not cover.
        if (c.anim == std::string("skill")) {
            EXPECT_EQ(s_draws[1].subimg, 0.0f);
            EXPECT_FLOAT_EQ(s_draws[1].alpha, 0.8f);
        }
        RunnerBuiltin("instance_destroy", {static_cast<double>(hero->m_id)});
    }
    // The observer is global, so it is taken out before the test ends; otherwise later tests would
    // go on filling s_draws.
    TestHooks_SetSpriteDrawObserver(nullptr);
    RunnerBuiltin("surface_reset_target", {});
    RunnerBuiltin("surface_free", {surface});
}

} // namespace
