// The characters' shared scripts in the demo game's running first room: the
// animation state machine, hitboxes, projectiles and the move to the next
// stage, called on instances of the demo file's objects.
#include "game/Module/GameAssets.h"
#include "game/Module/GameScripts_Code.h"
#include "runtime/code/ArrayAccess.h"
#include "tests/game/DemoRoom.h"

#include <string>

namespace {

// What a start, end or update method saw when it ran.
struct MethodRun
{
    std::string method;
    ZqObjectBase* self;
    double argument; // the first argument, -1 without one
    double animTime;
    double imageIndex;
};
// The recording methods are plain functions without access to the fixture, so they report through
// this shared list. Its order is the order in which the methods ran, and the tests index it on
// that basis.
std::vector<MethodRun> s_runs;

void Record(const char* method, ZqObjectBase* self, int argc, RValue** argv)
{
    // The values are copied while the method runs, so an entry keeps what the method saw even
    // after the script goes on to change the time or the frame.
    s_runs.push_back({method, self, argc > 0 ? RValue_ToReal(argv[0]) : -1, Own(self, g_var_anim_time),
                      Builtin(self, g_var_image_index)});
}

RValue* StartMethod(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    Record("start", self, argc, argv);
    return GameCall_Undefined(result);
}

RValue* UpdateMethod(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    Record("update", self, argc, argv);
    return GameCall_Undefined(result);
}

RValue* EndMethod(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    Record("end", self, argc, argv);
    return GameCall_Undefined(result);
}

// Drives the state machine by calling its scripts directly instead of stepping the room, so one
// Update is exactly one step of the state time and the tests can count steps by hand.
class DemoCharacterTest : public DemoRoomTest
{
protected:
    void SetUp() override
    {
        DemoRoomTest::SetUp();
        // The list is static and outlives a test; without this, runs recorded by an earlier test
        // would shift every index and count.
        s_runs.clear();
    }

    // A character with its state machine set up; the enemy parent decides
    // nothing in its user events, so only the test's entries act.
    CInstance* Character()
    {
        CInstance* c = Spawn(OBJ_o_enemy, 100, 90);
        ScopedValue ignored;
        Run(tsl_Script_anim_init, c, {}, &ignored.value);
        return c;
    }

    // Writes the numbers at indices 0, 1, 2 and so on, in the order given. An empty list writes
    // nothing and leaves the value as it was.
    static void Array(RValue* out, std::initializer_list<double> numbers, ZqObjectBase* owner)
    {
        int32_t i = 0;
        for (double n : numbers) {
            const RValue v = GameCall_Real(n);
            RValue_ArraySetValue(out, &v, owner, i++);
        }
    }

    // A state entry: { event, image, time (when given), start, update }.
    void Entry(RValue* out, CInstance* character, std::initializer_list<double> image, std::initializer_list<double> time,
               bool start, bool update)
    {
        ZqObjectBase* entry = RValue_NewStruct(out);
        // Every entry made here has event 2, which the punch test reads back from anim_event after
        // a switch.
        GameCall_SetVarReal(entry, g_var_event, 2);
        ScopedValue images, times, method;
        Array(&images.value, image, entry);
        GameCall_SetVar(entry, g_var_image, &images.value);
        // Without times the variable is not set at all, rather than set to an empty array. The
        // state that holds its first image is made this way.
        if (time.size() > 0) {
            Array(&times.value, time, entry);
            GameCall_SetVar(entry, g_var_time, &times.value);
        }
        // Methods bound to the character, as its user event 0 makes them.
        if (start) {
            GameCall_NewMethod(&method.value, StartMethod, CODE_Script_anim_switch, character);
            GameCall_SetVar(entry, g_var_start, &method.value);
        }
        if (update) {
            // The same local holds both methods in turn; the start method is already stored in the
            // entry when the update method takes its place.
            GameCall_NewMethod(&method.value, UpdateMethod, CODE_Script_anim_update, character);
            GameCall_SetVar(entry, g_var_update, &method.value);
        }
    }

    void Add(CInstance* c, const char* name, const RValue* entry)
    {
        ScopedValue key, ignored;
        RValue_InitString(&key.value, name);
        Run(tsl_Script_anim_add, c, {&key.value, entry}, &ignored.value);
    }

    // Takes the script as a parameter because anim_switch and anim_switch_keep are called alike,
    // with the state name as the single argument.
    void Switch(TSLScriptFunction function, CInstance* c, const char* name)
    {
        ScopedValue key, ignored;
        RValue_InitString(&key.value, name);
        Run(function, c, {&key.value}, &ignored.value);
    }

    void Update(CInstance* c)
    {
        ScopedValue ignored;
        Run(tsl_Script_anim_update, c, {}, &ignored.value);
    }

    // Compares with the game's own equality, on a string value built from the text.
    static bool Is(const RValue* value, const char* text)
    {
        ScopedValue s;
        RValue_InitString(&s.value, text);
        return GameCall_Equal(value, &s.value);
    }
};

TEST_F(DemoCharacterTest, FramesChangeWhenTheStateTimeReachesTheirEnds)
{
    CInstance* c = Character();
    // The scripts pick the frames themselves. With any other speed the runner's own animation
    // would move image_index as well during real frames.
    EXPECT_EQ(Builtin(c, g_var_image_speed), 0);
    ScopedValue punch;
    // The times are ends counted from the start of the state, not durations: 8, 16 and 22 show the
    // three frames for 8, 8 and 6 steps.
    Entry(&punch.value, c, {12, 13, 12}, {8, 16, 22}, false, true);
    Add(c, "punch", &punch.value);
    Switch(tsl_Script_anim_switch, c, "punch");
    EXPECT_EQ(Builtin(c, g_var_image_index), 12);
    EXPECT_EQ(Own(c, g_var_anim_event), 2);

    // Frame k ends on the step on which the state time reaches time[k]; the
    // last one wraps to frame 0 and time 0, so the cycle repeats every 22.
    const double image[] = {12, 13, 12};
    const double ends[] = {8, 16, 22};
    std::vector<MethodRun> expected;
    int frame = 0;
    // 44 steps are two full cycles, so the wrap is checked and also that the second cycle matches
    // the first. That makes six frame changes.
    for (int step = 1; step <= 44; ++step) {
        SCOPED_TRACE(step);
        Update(c);
        // Maps steps to 1 through 22, not 0 through 21: step 22 gives 22, step 23 gives 1 and step
        // 44 gives 22 again. The last end, 22, can therefore be met.
        const int inCycle = (step - 1) % 22 + 1;
        if (inCycle == ends[frame]) {
            frame = (frame + 1) % 3;
            // The update method runs once per frame change, after the change: it is given the new
            // frame number and already sees the new image and time. At step 8 that is frame 1,
            // time 8, image 13; at step 22 it is frame 0, time 0, image 12.
            expected.push_back({"update", c, static_cast<double>(frame), frame == 0 ? 0.0 : inCycle, image[frame]});
        }
        EXPECT_EQ(Builtin(c, g_var_image_index), image[frame]);
        EXPECT_EQ(Own(c, g_var_anim_index), frame);
        EXPECT_EQ(Own(c, g_var_anim_time), inCycle == 22 ? 0 : inCycle);
    }
    // Stops the test on a mismatch, since the loop below indexes s_runs by the expected count and
    // would read past the end of a shorter list.
    ASSERT_EQ(s_runs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s_runs[i].method, "update");
        EXPECT_EQ(s_runs[i].self, c); // bound to the character
        EXPECT_EQ(s_runs[i].argument, expected[i].argument);
        EXPECT_EQ(s_runs[i].animTime, expected[i].animTime);
        EXPECT_EQ(s_runs[i].imageIndex, expected[i].imageIndex);
    }
}

TEST_F(DemoCharacterTest, AStateWithoutTimesHoldsItsFirstImage)
{
    CInstance* c = Character();
    ScopedValue idle;
    // The second image, 6, is there to show up if the state ever advanced.
    Entry(&idle.value, c, {5, 6}, {}, false, true);
    Add(c, "idle", &idle.value);
    Switch(tsl_Script_anim_switch, c, "idle");
    for (int step = 0; step < 30; ++step)
        Update(c);
    EXPECT_EQ(Builtin(c, g_var_image_index), 5);
    // The state time stands still too, not just the frame, and no update method runs.
    EXPECT_EQ(Own(c, g_var_anim_time), 0);
    EXPECT_TRUE(s_runs.empty());
}

TEST_F(DemoCharacterTest, SwitchingRunsTheEndOfTheOldStateThenTheStartOfTheNew)
{
    CInstance* c = Character();
    ScopedValue walk, punch, second, end;
    Entry(&walk.value, c, {3, 4}, {4, 8}, true, false);
    Entry(&punch.value, c, {12, 13, 12}, {8, 16, 22}, true, false);
    Entry(&second.value, c, {40}, {}, false, false);
    Add(c, "walk", &walk.value);
    Add(c, "punch", &punch.value);
    Add(c, "punch", &second.value); // a second registration keeps the first
    // An end method is not part of the entry that Entry builds; anim_end registers it separately
    // under the state's name.
    GameCall_NewMethod(&end.value, EndMethod, CODE_Script_anim_switch, c);
    ScopedValue key, ignored;
    RValue_InitString(&key.value, "walk");
    Run(tsl_Script_anim_end, c, {&key.value, &end.value}, &ignored.value);

    Switch(tsl_Script_anim_switch, c, "walk");
    // Only the start ran: walk has an end method, but no state that has one was left by this first
    // switch.
    ASSERT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(s_runs[0].method, "start");
    for (int step = 0; step < 5; ++step)
        Update(c);
    // Five steps are past the first end, 4, and short of the second, 8, so walk shows its second
    // image.
    EXPECT_EQ(Builtin(c, g_var_image_index), 4);

    // The same state again changes nothing.
    Switch(tsl_Script_anim_switch, c, "walk");
    EXPECT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(Own(c, g_var_anim_time), 5);

    // Clears the start of walk, so that indices 0 and 1 below belong to this switch alone.
    s_runs.clear();
    Switch(tsl_Script_anim_switch, c, "punch");
    ASSERT_EQ(s_runs.size(), 2u);
    // The end method runs after anim_prev and img_prev are set, before anim
    // changes; the new state's start runs last, on its first frame.
    EXPECT_EQ(s_runs[0].method, "end");
    EXPECT_EQ(s_runs[0].imageIndex, 4);
    EXPECT_EQ(s_runs[1].method, "start");
    EXPECT_EQ(s_runs[1].imageIndex, 12);
    EXPECT_TRUE(Is(GameCall_Var(c, g_var_anim_prev), "walk"));
    EXPECT_TRUE(Is(GameCall_Var(c, g_var_anim), "punch"));
    EXPECT_EQ(Own(c, g_var_img_prev), 4);
    // Image 12 comes from the first registration of punch; the second one would show 40 and has no
    // start method to record.
    EXPECT_EQ(Builtin(c, g_var_image_index), 12);
    EXPECT_EQ(Own(c, g_var_anim_time), 0);
}

TEST_F(DemoCharacterTest, SwitchKeepAndRestart)
{
    CInstance* c = Character();
    ScopedValue walk, run;
    Entry(&walk.value, c, {3, 4, 5}, {4, 8, 12}, false, false);
    Entry(&run.value, c, {20, 21, 22}, {4, 8, 12}, true, false);
    Add(c, "walk", &walk.value);
    Add(c, "run", &run.value);
    Switch(tsl_Script_anim_switch, c, "walk");
    for (int step = 0; step < 6; ++step)
        Update(c);
    // After six steps the time is 6, between the ends 4 and 8, which is frame 1 with image 4.
    EXPECT_EQ(Builtin(c, g_var_image_index), 4);

    // The new state goes on at the frame and time reached in the old one.
    Switch(tsl_Script_anim_switch_keep, c, "run");
    EXPECT_EQ(Own(c, g_var_anim_index), 1);
    EXPECT_EQ(Own(c, g_var_anim_time), 6);
    EXPECT_EQ(Builtin(c, g_var_image_index), 21);
    // Keeping the frame and time does not skip the start method. Only run has one, so this single
    // entry is its.
    EXPECT_EQ(s_runs.size(), 1u);
    Update(c);
    Update(c);
    // Two more steps take the kept time from 6 to 8, the end of frame 1, so frame 2 follows. Had
    // the time begun again at 0, the image would still be an earlier one.
    EXPECT_EQ(Builtin(c, g_var_image_index), 22);

    ScopedValue ignored;
    Run(tsl_Script_anim_restart, c, {}, &ignored.value);
    EXPECT_EQ(Own(c, g_var_anim_index), 0);
    EXPECT_EQ(Own(c, g_var_anim_time), 0);
    EXPECT_EQ(Builtin(c, g_var_image_index), 20);
    // A restart runs the start method again, although the state stays the same.
    EXPECT_EQ(s_runs.size(), 2u);
    // A restart is not a switch: anim_prev still names the state before run, not run itself.
    EXPECT_TRUE(Is(GameCall_Var(c, g_var_anim_prev), "walk"));

    // A stopped machine does nothing on its steps.
    Run(tsl_Script_anim_destroy, c, {}, &ignored.value);
    EXPECT_EQ(Own(c, g_var_anim_event), 0);
    Update(c);
    EXPECT_EQ(Own(c, g_var_anim_time), 0);
    EXPECT_EQ(Builtin(c, g_var_image_index), 20);
}

TEST_F(DemoCharacterTest, AnUnknownStateIsAScriptError)
{
    CInstance* c = Character();
    ScopedValue name, ignored;
    RValue_InitString(&name.value, "nowhere");
    RValue* argv[] = {&name.value};
    try {
        // Called directly with its own argument array, which leaves the exception to the catch
        // below, where its message and stack trace are read.
        tsl_Script_anim_switch(c, c, &ignored.value, 1, argv);
        // Reached only when nothing was thrown. Without it, the checks in the catch would be
        // skipped silently.
        ADD_FAILURE() << "no error";
    } catch (const ZqTSLException& e) {
        // The entry is undefined: reading its event fails, on its own line.
        EXPECT_NE(std::string(e.Message()).find("event"), std::string::npos) << e.Message();
        // front() on an empty trace would be undefined, so the test stops here first.
        ASSERT_FALSE(e.StackTrace().empty());
        // This pins the line number inside the script, so an edit that moves the failing line
        // there has to change the text here too.
        EXPECT_EQ(e.StackTrace().front(), "tsl_Script_anim_switch (line 25)");
    }
    // What changed before the entry was read stays changed.
    EXPECT_TRUE(Is(GameCall_Var(c, g_var_anim), "nowhere"));
}

class DemoHitboxTest : public DemoCharacterTest
{
protected:
    // act_hitbox with the given arguments; the character's hitbox after it.
    CInstance* Act(CInstance* c, std::initializer_list<double> numbers)
    {
        RunNumber(tsl_Script_act_hitbox, c, numbers);
        // The box is found through the id that the script stored in the character's hitbox
        // variable, not through the script's result.
        return Instance_FindById(RValue_ToInt32(GameCall_Var(c, g_var_hitbox)));
    }

    // A one-argument builtin of the game's table.
    double Ask(const FunctionSlotRecord& builtin, double argument)
    {
        const RValue a = GameCall_Real(argument);
        ScopedValue n;
        GameCall_Builtin(m_spawner, m_spawner, &n.value, builtin, {&a});
        return RValue_ToReal(&n.value);
    }
    // instance_number counts instances of child objects as well, so a count of 0 or 1 covers the
    // whole family of the object.
    double Count(int32_t object) { return Ask(g_fn_instance_number, object); }
};

TEST_F(DemoHitboxTest, ANewAttackReplacesTheOldHitbox)
{
    CInstance* c = Character();
    // What the attack reads from its owner: hb is the object to create, hitbox is -4 while there
    // is none, and by is copied to the box.
    GameCall_SetVarReal(c, g_var_hb, OBJ_o_hitbox_p);
    GameCall_SetVarReal(c, g_var_hitbox, -4);
    GameCall_SetVarReal(c, g_var_by, 100);
    SetBuiltin(c, g_var_image_xscale, -1);

    // The eighth argument 1 takes the owner's facing.
    CInstance* first = Act(c, {20, -5, 3, 7, 11, 2, 6, 1});
    ASSERT_NE(first, nullptr);
    // The id is copied while the box is alive, because the next attack destroys it and the pointer
    // must not be used after that.
    const int32_t firstId = first->m_id;
    EXPECT_EQ(Own(first, g_var_xd), -1);
    // Eight arguments leave pow at 0; the next call has nine and gives 1, even though its ninth is
    // 0.
    EXPECT_EQ(Own(first, g_var_pow), 0);

    // Nine arguments make it unblockable, whatever the ninth says.
    CInstance* box = Act(c, {20, -5, 3, 8, 11, 2, 6, 0, 0});
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->m_id, firstId);
    EXPECT_EQ(Ask(g_fn_instance_exists, firstId), 0);
    EXPECT_EQ(Count(OBJ_o_hitbox_p), 1);

    // The character stands at 100, 90 and faces left, so the offset 20, -5 puts the box at x 100 -
    // 20 = 80 and y 90 - 5 = 85. Only the position is mirrored: dx keeps the 20 it was given. The
    // builtin flag selects which reader fits the variable.
    const struct
    {
        const VariableSlotRecord& slot;
        bool builtin;
        double value;
    } fields[] = {
        {g_var_x, true, 80}, // mirrored by the facing
        {g_var_y, true, 85},
        {g_var_dx, false, 20},
        {g_var_dy, false, -5},
        {g_var_sprite_index, true, 3},
        {g_var_image_xscale, true, -1},
        {g_var_owner, false, static_cast<double>(c->m_id)},
        {g_var_ap, false, 8},
        {g_var_sfx, false, 11},
        {g_var_kind, false, 2},
        {g_var_by, false, 100},
        {g_var_dis, false, 6},
        {g_var_xd, false, 0},
        {g_var_pow, false, 1},
        {g_var_depth, true, 0},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.slot.name);
        EXPECT_EQ(f.builtin ? Builtin(box, f.slot) : Own(box, f.slot), f.value);
    }

    // Saved before the removal, to be put back into the character below as the id of a box that no
    // longer exists.
    const int32_t boxId = box->m_id;
    RunNumber(tsl_Script_deact_hitbox, c, {});
    EXPECT_EQ(Own(c, g_var_hitbox), -4);
    EXPECT_EQ(Count(OBJ_o_hitbox_p), 0);
    // Without a hitbox it does nothing.
    RunNumber(tsl_Script_deact_hitbox, c, {});
    EXPECT_EQ(Own(c, g_var_hitbox), -4);
    // A hitbox gone already: nothing is destroyed, the character lets it go.
    GameCall_SetVarReal(c, g_var_hitbox, boxId);
    RunNumber(tsl_Script_deact_hitbox, c, {});
    EXPECT_EQ(Own(c, g_var_hitbox), -4);
    // The character must survive: a destroy that fell back on the calling instance would have
    // removed it.
    EXPECT_EQ(Ask(g_fn_instance_exists, c->m_id), 1);
}

TEST_F(DemoHitboxTest, AProjectileCarriesItsShootersAttack)
{
    CInstance* c = Character();
    GameCall_SetVarReal(c, g_var_by, 120);
    SetBuiltin(c, g_var_image_xscale, -1);
    SetBuiltin(c, g_var_depth, 5);
    // The script returns the new projectile's id as a number, which leads back to the instance.
    const double plain = RunNumber(tsl_Script_create_bullet, c, {50, 60, OBJ_o_bullet_p, 9});
    CInstance* b = Instance_FindById(static_cast<int32_t>(plain));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_objectIndex, OBJ_o_bullet_p);
    EXPECT_EQ(Builtin(b, g_var_x), 50);
    EXPECT_EQ(Builtin(b, g_var_y), 60);
    EXPECT_EQ(Own(b, g_var_owner), c->m_id);
    EXPECT_EQ(Builtin(b, g_var_image_xscale), -1);
    EXPECT_EQ(Own(b, g_var_by), 120);
    // The depth is the shooter's 5 less 0.1, which draws the projectile just in front of it. The
    // tolerance allows for 4.9 having no exact binary form.
    EXPECT_NEAR(Builtin(b, g_var_depth), 4.9, 1e-6);
    EXPECT_EQ(Own(b, g_var_ap), 9);
    EXPECT_EQ(Own(b, g_var_pow), 0);

    // As with the hitbox, the presence of the extra argument counts and not its value: a fifth
    // argument of 0 still gives pow 1.
    CInstance* strong = Instance_FindById(static_cast<int32_t>(RunNumber(tsl_Script_create_bullet, c, {50, 60, OBJ_o_bullet_p, 9, 0})));
    ASSERT_NE(strong, nullptr);
    EXPECT_EQ(Own(strong, g_var_pow), 1);
}

TEST_F(DemoHitboxTest, TheNextStageRefillsThePlayersInPlay)
{
    // With two at 0 only the first player's entries are refilled; with 1 both players' are.
    for (const double two : {0.0, 1.0}) {
        SCOPED_TRACE(two);
        GameCall_SetVarReal(m_global, g_var_stage, 2);
        GameCall_SetVarReal(m_global, g_var_two, two);
        for (const VariableSlotRecord* slot : {&g_var_rest, &g_var_hp, &g_var_mp, &g_var_sp, &g_var_wpn}) {
            ScopedValue values;
            // The arrays are rebuilt on each pass because the script changes them. The start value
            // 3 is none of the expected results, so an entry left alone can be told from a
            // refilled one.
            Array(&values.value, {3, 3}, m_global);
            GameCall_SetVar(m_global, *slot, &values.value);
        }
        RunNumber(tsl_Script_next_stage, m_spawner, {});
        EXPECT_EQ(Own(m_global, g_var_stage), 3);
        // In the order of the slot list: rest goes from 3 to 4, hp becomes 125, mp 60, and sp and
        // wpn 0. The two lists must be kept in step.
        const double expected[] = {4, 125, 60, 0, 0};
        int k = 0;
        for (const VariableSlotRecord* slot : {&g_var_rest, &g_var_hp, &g_var_mp, &g_var_sp, &g_var_wpn}) {
            SCOPED_TRACE(slot->name);
            RValue* array = GameCall_Var(m_global, *slot);
            EXPECT_EQ(RValue_ToReal(RValue_ArrayElementRead(array, 0)), expected[k]);
            EXPECT_EQ(RValue_ToReal(RValue_ArrayElementRead(array, 1)), two == 1 ? expected[k] : 3);
            ++k;
        }
    }
    // The room between stages follows at the end of the step.
    m_game.Step();
    EXPECT_EQ(m_game.Room(), ROOM_r_between);
}

} // namespace
