// The family fixture: fighters spawned as their Create leaves them, a
// target given at once, and random draws forced in order.
#pragma once

#include "tests/game/EnemyFixture.h"

#include "runner/run/TestGame.h"
#include "runtime/registry/Code_Function.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include <deque>

// random(n) answers the queued draws in order while a test holds this.
class ForcedDraws
{
public:
    // Swaps the engine's table entry for random with Draw until the destructor restores it. The
    // queue is shared by all instances, so a new one discards draws left by an earlier one.
    explicit ForcedDraws(std::initializer_list<double> draws)
    {
        s_draws.assign(draws);
        BuiltinFunctionEntry& entry = g_pBuiltinFunctions[g_fn_random.id];
        m_saved = entry.function;
        entry.function = &Draw;
    }
    ~ForcedDraws() { g_pBuiltinFunctions[g_fn_random.id].function = m_saved; }
    ForcedDraws(const ForcedDraws&) = delete;
    ForcedDraws& operator=(const ForcedDraws&) = delete;

    void Queue(double draw) { s_draws.push_back(draw); }
    static size_t Left() { return s_draws.size(); }

private:
    // Ignores the range asked for, so a test must queue values that fit it. An unplanned draw
    // fails the test and yields 0.
    static void Draw(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
    {
        if (s_draws.empty()) {
            ADD_FAILURE() << "random drawn more often than the test queued";
            result = GameCall_Real(0);
            return;
        }
        result = GameCall_Real(s_draws.front());
        s_draws.pop_front();
    }

    // Static because the function table holds a plain function pointer, which carries no object.
    static inline std::deque<double> s_draws;
    TSLBuiltinFunction m_saved = nullptr;
};

// A variable that can't be read gives -9999, so a comparison with an expected value fails instead
// of dereferencing an empty result.
inline double Var(CInstance* c, const char* name, int32_t index = -1)
{
    return TestGame::Real(c->m_id, name, index).value_or(-9999);
}

inline std::string Text(CInstance* c, const char* name)
{
    return TestGame::Text(c->m_id, name).value_or("<none>");
}

inline CInstance* HitboxOf(CInstance* c)
{
    const double id = Own(c, g_var_hitbox);
    // A negative id, such as the -4 that marks no instance, means no hitbox is out.
    return id < 0 ? nullptr : Instance_FindById(static_cast<int32_t>(id));
}

class EnemyFamilyTest : public EnemyTest
{
protected:
    // A fighter as its Create leaves it, then shown and hittable in state.
    CInstance* Fighter(int32_t object, double x, double by, const char* state = "stand")
    {
        CInstance* c = Spawn(object, x, by);
        if (c == nullptr)
            return nullptr;
        Set(c, g_var_miss, 0);
        SetBuiltin(c, g_var_visible, 1);
        // Switched last, so a state that sets miss on entry, as "stand2" does, keeps its own
        // value.
        Switch(c, state);
        return c;
    }
    void Target(CInstance* c, CInstance* hero)
    {
        Set(c, g_var_tag, hero->m_id);
        // Refreshes the enemy's figures for the new target now; states that aim on entry, like the
        // "rush" of 03d, need Target before Switch.
        CallMethod(tsl_Script_calc_daxy_tsl_Object_o_enemy_Create_0, c, {});
    }
    void Destroy(CInstance* c)
    {
        ScopedValue ignored;
        const RValue id = GameCall_Real(c->m_id);
        GameCall_Builtin(c, c, &ignored.value, g_fn_instance_destroy, {&id});
    }
    void Steps(CInstance* c, int n)
    {
        for (int i = 0; i < n; ++i)
            Step(c);
    }
};

