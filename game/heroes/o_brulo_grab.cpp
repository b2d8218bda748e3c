// Brulo's grab chain, methods bound by his User Event 0: the held punches,
// the back throw, the forward throw paid with magic, the jump with the
// enemy, the air grab, and the slams that end both. The held enemy is the
// instance catch_tag names; blocks run as it do nothing once it is gone.
#include "game/heroes/BruloMoves.h"
#include "game/Module/GameStrings.h"

using namespace brulo;
using namespace hero;

namespace {

constexpr double kLightBlow = 7;
constexpr double kFinishingBlow = 10;
constexpr double kBackThrowDamage = 18;
constexpr double kForwardThrowDamage = 14;
constexpr double kBackThrowBody = 4;
constexpr double kForwardThrowBody = 8;

// The body of a thrown enemy flies as a projectile that strikes whatever it
// meets; its facing is the throw's.
void ThrowBody(GameFunction& f, double ap, const GameValue& facing)
{
    auto& me = f.me;
    const GameValue enemy = me[g_var_catch_tag];
    if (!f.Call(g_fn_instance_exists, enemy)) return;
    const GameValue body = f.Script(tsl_Script_create_bullet, enemy[g_var_x], enemy[g_var_y], OBJ_o_blt_p01, ap, 1);
    body[g_var_image_xscale] = facing;
    enemy[g_var_throw_blt] = body;
}

} // namespace

// Two light blows keep the enemy held; the third, or one that empties it,
// knocks it away and ends the hold.
HERO_METHOD(o_brulo, cpunch_start)
{
    auto& me = f.me;
    f.Line(1); StopMoving(f);
    f.Line(2); me[g_var_miss] = 1;
    f.Line(3); Sound(f, SND_hit, 3);
    f.Line(4); Spark(f, 10, 20);
    const GameValue held = me[g_var_catch_tag];
    f.Line(5); if (me[g_var_combo] > 1) {
        f.Line(6); me[g_var_combo] = 0;
        f.Line(7); for (GameWith with(f, held); with.Next();) {
            f.CallValue(f.me[g_var_get_hurt], kFinishingBlow);
            KnockAway(f, 1.2, 4);
        }
        f.Line(8); EnemyBar(f, 1);
        f.Line(9); me[g_var_catch_tag] = kNoOne;
        return;
    }
    f.Line(11); me[g_var_combo] += 1;
    bool emptied = false;
    f.Line(12); for (GameWith with(f, held); with.Next();) {
        if (f.CallValue(f.me[g_var_get_hurt], kLightBlow)) KnockAway(f, 1.2, 4);
        else Switch(f, kChurt2);
        emptied = static_cast<bool>(f.me[g_var_hp] <= 0);
    }
    f.Line(13); EnemyBar(f, 1);
    f.Line(14); if (emptied) {
        f.Line(15); me[g_var_combo] = 0;
        f.Line(16); me[g_var_catch_tag] = kNoOne;
    }
}

// An enemy gone meanwhile counts as released.
HERO_METHOD(o_brulo, cpunch_update)
{
    auto& me = f.me;
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); if (!f.Call(g_fn_instance_exists, me[g_var_catch_tag])) {
        f.Line(3); if (me[g_var_catch_tag] != kNoOne) Uncatch(f);
        f.Line(4); Switch(f, kStand);
        return;
    }
    f.Line(6); Switch(f, kCatch);
    const GameValue held = me[g_var_catch_tag];
    f.Line(7); for (GameWith with(f, held); with.Next();) Switch(f, kBecatch2);
}

// Lifted in front, slammed down behind him, then thrown off.
HERO_METHOD(o_brulo, throw_start)
{
    auto& me = f.me;
    f.Line(1); CleanCombo(f);
    f.Line(2); StopMoving(f);
    f.Line(3); Sound(f, SND_throw, 2);
    f.Line(4); me[g_var_miss] = 1;
    const GameValue held = me[g_var_catch_tag], facing = me[g_var_image_xscale];
    const GameValue x = me[g_var_x], y = me[g_var_y], by = me[g_var_by];
    f.Line(5); for (GameWith with(f, held); with.Next();) {
        auto& it = f.me;
        f.Line(6); it[g_var_image_xscale] = facing;
        f.Line(7); it[g_var_x] = x + it[g_var_image_xscale] * 24;
        f.Line(8); it[g_var_y] = y - 8;
        f.Line(9); it[g_var_by] = by;
        f.Line(10); Switch(f, kBethrow2);
    }
    f.Line(12); ThrowBody(f, kBackThrowBody, -facing);
}

HERO_METHOD(o_brulo, throw_update)
{
    auto& me = f.me;
    const GameValue held = me[g_var_catch_tag];
    f.Line(1); if (i == 2) {
        f.Line(2); Spark(f, -34, 0);
        f.Line(3); Sound(f, SND_hit, 3);
        const GameValue x = me[g_var_x] - me[g_var_image_xscale] * 34, y = me[g_var_y];
        f.Line(4); for (GameWith with(f, held); with.Next();) {
            auto& it = f.me;
            f.Line(5); f.CallValue(it[g_var_get_hurt], kBackThrowDamage);
            f.Line(6); it[g_var_y] = y;
            f.Line(7); it[g_var_x] = x;
            f.Line(8); Switch(f, kBethrow3);
        }
        f.Line(10); EnemyBar(f, 1);
    } else if (i == 3) {
        f.Line(12); for (GameWith with(f, held); with.Next();) {
            auto& it = f.me;
            f.Line(13); it[g_var_miss] = 0;
            f.Line(14); it[g_var_xspd] = -GameValue(it[g_var_image_xscale]) * 0.5;
            f.Line(15); it[g_var_yspd] = -4;
            f.Line(16); Switch(f, kDiaup);
        }
        f.Line(18); me[g_var_catch_tag] = kNoOne;
    } else if (i == 0) {
        f.Line(20); me[g_var_miss_time] = global[g_var_time] + kGrace;
        f.Line(21); Switch(f, kStand);
    }
}

// Swung over his shoulder and hurled forwards.
HERO_METHOD(o_brulo, throw2_start)
{
    auto& me = f.me;
    f.Line(1); PayMagic(f, g_var_cyclone_mp);
    f.Line(2); CleanCombo(f);
    f.Line(3); StopMoving(f);
    f.Line(4); Sound(f, SND_throw, 2);
    f.Line(5); me[g_var_miss] = 1;
    const GameValue held = me[g_var_catch_tag], facing = me[g_var_image_xscale];
    const GameValue x = me[g_var_x], y = me[g_var_y];
    f.Line(6); for (GameWith with(f, held); with.Next();) {
        auto& it = f.me;
        f.Line(7); it[g_var_image_xscale] = facing;
        f.Line(8); it[g_var_x] = x - it[g_var_image_xscale] * 10;
        f.Line(9); it[g_var_y] = y - 18;
        f.Line(10); Switch(f, kChurt2);
    }
}

HERO_METHOD(o_brulo, throw2_update)
{
    auto& me = f.me;
    f.Line(1); if (i == 0) {
        f.Line(2); me[g_var_miss] = 0;
        f.Line(3); me[g_var_skilling] = 0;
        f.Line(4); Switch(f, kStand);
        return;
    }
    const GameValue held = me[g_var_catch_tag];
    f.Line(6); for (GameWith with(f, held); with.Next();) {
        f.Line(7); f.CallValue(f.me[g_var_get_hurt], kForwardThrowDamage);
        f.Line(8); Switch(f, kBethrow4);
    }
    f.Line(10); EnemyBar(f, 1);
    f.Line(11); ThrowBody(f, kForwardThrowBody, me[g_var_image_xscale]);
    f.Line(12); me[g_var_catch_tag] = kNoOne;
}

HERO_METHOD(o_brulo, cjump_start)
{
    auto& me = f.me;
    f.Line(1); CleanCombo(f);
    f.Line(2); me[g_var_miss] = 1;
    f.Line(3); me[g_var_xspd] = 0;
    f.Line(4); me[g_var_yspd] = -6;
}

HERO_METHOD(o_brulo, aircatch_start)
{
    auto& me = f.me;
    f.Line(1); PayMagic(f, g_var_skill_mp);
    f.Line(2); Sound(f, SND_jump, 2);
    f.Line(3); me[g_var_yspd] = -4.2;
    f.Line(4); me[g_var_xspd] = me[g_var_image_xscale] * 2.8;
}

// Leaving "aircatch" has just cleared skilling; the slam keeps it.
HERO_METHOD(o_brulo, cpunch2_start)
{
    auto& me = f.me;
    f.Line(1); me[g_var_miss] = 1;
    f.Line(2); me[g_var_skilling] = 1;
}

HERO_METHOD(o_brulo, cpunch2a_update)
{
    f.Line(1); if (i == 1) Deact(f);
    else if (i == 0) ReleaseSlammed(f, kCpunch2b);
}

HERO_METHOD(o_brulo, cpunch2b_start)
{
    auto& me = f.me;
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); me[g_var_skilling] = 0;
    f.Line(3); HopBack(f);
}
