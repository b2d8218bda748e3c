// What the hero tests share: the demo game's running first room with a
// hero in it, and stand-ins for the input object, the stage director,
// enemies, hit objects, pickups and the dropped weapon, with the fields and
// methods their own code gives them.
#pragma once

#include "game/Module/GameAssets.h"
#include "game/Module/GameScripts_Code.h"
#include "game/player/Player_Code.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CCode.h"
#include "runtime/registry/GameModule.h"
#include "tests/game/DemoRoom.h"
#include "tests/support/RegisteredBuiltin.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The pickup parent, as the game names it by number.
constexpr int32_t kPickupParent = 101;
constexpr int32_t kNoOne = -4;

// What the stand-in methods saw.
struct SeenCall
{
    std::string method;
    std::vector<double> args;
};
std::vector<SeenCall> s_calls;

std::vector<double> Numbers(int argc, RValue** argv)
{
    std::vector<double> out;
    for (int i = 0; i < argc; ++i)
        out.push_back(RValue_GetKind(argv[i]) == VALUE_UNDEFINED ? -12345.0 : RValue_ToReal(argv[i]));
    return out;
}

RValue* Number(RValue* result, double n)
{
    RValue_Free(result);
    RValue_FromReal(result, n);
    return result;
}

// o_input's queries: action[p * 13 + K].
template <int K> RValue* Query(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    const int32_t p = argc > 0 ? RValue_ToInt32(argv[0]) : 0;
    const RValue* flag = RValue_ArrayElementRead(GameCall_Var(self, g_var_action), p * 13 + K);
    return Number(result, flag != nullptr ? RValue_ToReal(flag) : 0);
}

RValue* Recorder(const char* name, RValue* result, int argc, RValue** argv)
{
    s_calls.push_back({name, Numbers(argc, argv)});
    return GameCall_Undefined(result);
}

RValue* SetEBar(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    return Recorder("set_e_bar", result, argc, argv);
}

[[maybe_unused]] RValue* PunchUpdate(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    std::vector<double> seen = Numbers(argc, argv);
    seen.push_back(Own(self, g_var_anim_time));
    s_calls.push_back({"punch_update", seen});
    return GameCall_Undefined(result);
}

// An enemy's get_hurt(damage): health down to 0 at least; true when empty.
[[maybe_unused]] RValue* GetHurt(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    s_calls.push_back({"get_hurt", Numbers(argc, argv)});
    const double hp = std::max(0.0, GameCall_Var(self, g_var_hp) != nullptr ? RValue_ToReal(GameCall_Var(self, g_var_hp)) - RValue_ToReal(argv[0]) : 0);
    GameCall_SetVarReal(self, g_var_hp, hp);
    RValue_Free(result);
    RValue_FromBool(result, hp <= 0);
    return result;
}

// The director's get_born_pos(n) with the camera at 0 and a depth band of
// 156 to 196.
RValue* BornPos(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue** argv)
{
    const double n = RValue_ToReal(argv[0]);
    RValue_Free(result);
    const RValue x = GameCall_Real(144 + n * 32), by = GameCall_Real(176);
    RValue_ArraySetValue(result, &x, self, 0);
    RValue_ArraySetValue(result, &by, self, 1);
    return result;
}

// The enemy's shared "becatch" start: untouchable while held.
RValue* BecatchStart(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    GameCall_SetVarReal(self, g_var_miss, 1);
    return GameCall_Undefined(result);
}

void Bind(ZqObjectBase* o, const VariableSlotRecord& name, TSLScriptFunction function)
{
    ScopedValue method;
    GameCall_NewMethod(&method.value, function, CODE_Script_anim_update, o);
    GameCall_SetVar(o, name, &method.value);
}

// An object's Create runs another function while the guard lives.
class ScopedCreate
{
public:
    ScopedCreate(int32_t object, void (*function)(ZqObjectBase*, ZqObjectBase*))
        : m_code(Object_Find(object)->GetOwnEvent(EVENT_CREATE, 0)->m_pCode), m_saved(m_code->m_pNative),
          m_entry{m_saved->name, reinterpret_cast<void*>(function), m_saved->slot}
    {
        m_code->m_pNative = &m_entry;
    }
    ~ScopedCreate() { m_code->m_pNative = m_saved; }

private:
    CCode* m_code;
    CodeTableEntry* m_saved;
    CodeTableEntry m_entry;
};

class HeroRoomTest : public DemoRoomTest
{
protected:
    explicit HeroRoomTest(int32_t heroObject) : m_heroObject(heroObject) {}

    void SetUp() override
    {
        DemoRoomTest::SetUp();
        s_calls.clear();
        Globals();
        Input();
        m_stage = Spawn(OBJ_o_stage, 0, 0);
        ASSERT_NE(m_stage, nullptr);
        Stage(m_stage);
    }

    // A new game for one player with five lives, at step 1000.
    static void Globals()
    {
        NewGame(false, 5);
        TestGame::Set(TestGame::kGlobal, "rest", 0, 1);
    }

    // The input object with its 26 action flags and its queries.
    void Input()
    {
        const std::vector<int32_t> ids = TestGame::Find("o_input");
        ASSERT_EQ(ids.size(), 1u);
        m_input = ids.front();
        CInstance* input = Instance_FindById(m_input);
        for (int i = 0; i < 26; ++i)
            TestGame::Set(m_input, "action", 0, i);
        Bind(input, g_var_up, Query<0>);
        Bind(input, g_var_up1, Query<1>);
        Bind(input, g_var_down, Query<2>);
        Bind(input, g_var_down1, Query<3>);
        Bind(input, g_var_left, Query<4>);
        Bind(input, g_var_left1, Query<5>);
        Bind(input, g_var_right, Query<6>);
        Bind(input, g_var_right1, Query<7>);
        Bind(input, g_var_punch, Query<8>);
        Bind(input, g_var_punch1, Query<9>);
        Bind(input, g_var_jump, Query<10>);
        Bind(input, g_var_skill, Query<11>);
        Bind(input, g_var_pow, Query<12>);
    }

    // A director: unlocked, with its HUD timers and the methods heroes call.
    static void Stage(CInstance* stage)
    {
        TestGame::Set(stage->m_id, "lock", 0);
        TestGame::Set(stage->m_id, "over", 0);
        for (int p = 0; p < 2; ++p)
            TestGame::Set(stage->m_id, "hit_time", 1080, p);
        Bind(stage, g_var_set_e_bar, SetEBar);
        Bind(stage, g_var_get_born_pos, BornPos);
    }

    // A hero with its controls read as released, as its Step leaves them
    // before its state machine runs.
    CInstance* Hero(double x = 100, double y = 150)
    {
        CInstance* hero = Spawn(m_heroObject, x, y);
        EXPECT_NE(hero, nullptr);
        if (hero != nullptr)
            for (const char* field : {"xd", "xd1", "yd", "yd1", "pu", "pu1", "jp", "sk", "pw"})
                TestGame::Set(hero->m_id, field, 0);
        return hero;
    }

    // An enemy on the ground with the state its grab switches it to.
    CInstance* Enemy(double x, double by)
    {
        CInstance* e = Spawn(OBJ_o_enemy, x, by);
        ScopedValue ignored;
        Run(tsl_Script_anim_init, e, {}, &ignored.value);
        AddState(e, "becatch", BecatchStart);
        for (const char* field : {"miss", "miss_time", "anim_event", "image_xscale"})
            TestGame::Set(e->m_id, field, 0);
        TestGame::Set(e->m_id, "anim_event", 2);
        TestGame::Set(e->m_id, "image_xscale", 1);
        TestGame::Set(e->m_id, "hp", 40);
        TestGame::Set(e->m_id, "by", by);
        TestGame::Set(e->m_id, "tag", kNoOne);
        return e;
    }

    // A still state of an enemy's machine, with its start method when given.
    void AddState(CInstance* enemy, const char* state, TSLScriptFunction start)
    {
        ScopedValue name, entry, image, method, ignored;
        ZqObjectBase* s = RValue_NewStruct(&entry.value);
        GameCall_SetVarReal(s, g_var_event, 2);
        const RValue frame = GameCall_Real(0);
        RValue_ArraySetValue(&image.value, &frame, s, 0);
        GameCall_SetVar(s, g_var_image, &image.value);
        if (start != nullptr) {
            GameCall_NewMethod(&method.value, start, CODE_Script_anim_update, enemy);
            GameCall_SetVar(s, g_var_start, &method.value);
        }
        RValue_InitString(&name.value, state);
        Run(tsl_Script_anim_add, enemy, {&name.value, &entry.value}, &ignored.value);
    }

    // An attack object with the record that act_hitbox or create_bullet
    // gives it.
    CInstance* Attack(int32_t object, double x, double by, double owner)
    {
        CInstance* a = Spawn(object, x, by);
        ScopedValue map;
        RValue_FromReal(&map.value, RunnerBuiltin("ds_map_create", {}));
        GameCall_SetVar(a, g_var_hits, &map.value);
        const struct
        {
            const char* name;
            double value;
        } fields[] = {{"ap", 10}, {"sfx", 3}, {"kind", 0}, {"dis", 2}, {"by", by}, {"owner", owner}, {"xd", 0},
                      {"dx", 0}, {"dy", 0}};
        for (const auto& f : fields)
            TestGame::Set(a->m_id, f.name, f.value);
        return a;
    }

    // The hit reception event for the attack's object, with the attack as
    // other.
    static void Hit(CInstance* hero, CInstance* attack)
    {
        const int32_t object = attack->m_objectIndex;
        if (object == OBJ_o_hitbox_e)
            Event(tsl_Object_o_player_Collision_o_hitbox_e, hero, attack);
        else if (object == OBJ_o_hitbox_p)
            Event(tsl_Object_o_player_Collision_o_hitbox_p, hero, attack);
        else if (object == OBJ_o_bullet_e)
            Event(tsl_Object_o_player_Collision_o_bullet_e, hero, attack);
        else
            Event(tsl_Object_o_player_Collision_o_bullet_p, hero, attack);
    }

    void Switch(CInstance* c, const char* state)
    {
        ScopedValue name, ignored;
        RValue_InitString(&name.value, state);
        Run(tsl_Script_anim_switch, c, {&name.value}, &ignored.value);
    }
    void Update(CInstance* c)
    {
        ScopedValue ignored;
        Run(tsl_Script_anim_update, c, {}, &ignored.value);
    }
    // An event of the hero parent, run as the runner runs it.
    static void Event(void (*event)(ZqObjectBase*, ZqObjectBase*), CInstance* self, CInstance* other)
    {
        try {
            event(self, other);
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }

    // A field of the hero's current hitbox; -12345 when it has none.
    static double Hitbox(CInstance* hero, const char* field)
    {
        const double id = Own(hero, g_var_hitbox);
        return id == kNoOne ? -12345 : TestGame::Real(static_cast<int32_t>(id), field).value_or(-12345);
    }

    // An attack handler called with a frame index (-1: a start handler,
    // called without one) and the act_hitbox arguments of the hitbox it
    // makes.
    struct HitboxRow
    {
        const char* name;
        TSLScriptFunction handler;
        double position;
        double dx, dy, sprite, ap, sfx, kind, dis, direction, power;
    };

    // Each row's handler run on the hero at (100, 150), facing either way,
    // without a hitbox and with the magic its special costs: the hitbox it
    // makes holds the row's arguments.
    void ExpectHitboxes(CInstance* hero, const std::vector<HitboxRow>& rows)
    {
        for (double facing : {1.0, -1.0}) {
            for (const HitboxRow& r : rows) {
                SCOPED_TRACE(std::string(r.name) + (facing > 0 ? " right" : " left"));
                TestGame::Set(TestGame::kGlobal, "mp", 60, 0);
                TestGame::Set(hero->m_id, "x", 100);
                TestGame::Set(hero->m_id, "y", 150);
                TestGame::Set(hero->m_id, "image_xscale", facing);
                RunNumber(tsl_Script_deact_hitbox, hero, {});
                if (r.position < 0)
                    RunNumber(r.handler, hero, {});
                else
                    RunNumber(r.handler, hero, {r.position});
                ASSERT_NE(Own(hero, g_var_hitbox), kNoOne);
                EXPECT_EQ(Hitbox(hero, "x"), 100 + facing * r.dx);
                EXPECT_EQ(Hitbox(hero, "y"), 150 + r.dy);
                EXPECT_EQ(Hitbox(hero, "dx"), r.dx);
                EXPECT_EQ(Hitbox(hero, "dy"), r.dy);
                EXPECT_EQ(Hitbox(hero, "sprite_index"), r.sprite);
                EXPECT_EQ(Hitbox(hero, "ap"), r.ap);
                EXPECT_EQ(Hitbox(hero, "sfx"), r.sfx);
                EXPECT_EQ(Hitbox(hero, "kind"), r.kind);
                EXPECT_EQ(Hitbox(hero, "dis"), r.dis);
                EXPECT_EQ(Hitbox(hero, "xd"), r.direction == 1 ? facing : 0);
                EXPECT_EQ(Hitbox(hero, "pow") == 1, r.power == 1);
            }
        }
    }

    static std::string Text(CInstance* c, const char* name) { return TestGame::Text(c->m_id, name).value_or("?"); }
    static double Global(const char* name, int32_t index = -1)
    {
        return TestGame::Real(TestGame::kGlobal, name, index).value_or(-12345);
    }
    bool Exists(double id) { return RunnerBuiltin("instance_exists", {id}) > 0.5; }
    size_t CallsOf(const char* method) const
    {
        size_t n = 0;
        for (const SeenCall& c : s_calls)
            n += c.method == method;
        return n;
    }

    const int32_t m_heroObject;
    int32_t m_input = -1;
    CInstance* m_stage = nullptr;
};

} // namespace
