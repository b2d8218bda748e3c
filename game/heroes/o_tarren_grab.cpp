// Tarren's handlers of a grab: the hold, the knee strikes and the throw of
// the enemy in catch_tag, each strike shown on the player's HUD bar. An
// enemy that no longer exists counts as let go: the hero just stands.
#include "game/heroes/Heroes_Code.h"
#include "game/Module/GameStrings.h"

#include "game/player/HeroActions.h"
#include "game/player/HeroMethod.h"

#include <cstdint>

using namespace hero;

namespace {

constexpr double kKnee = 6;
constexpr double kLastKnee = 8;
constexpr double kThrowDamage = 12;
constexpr double kThrownBodyDamage = 4;

// The grab is over without anyone to act on.
bool Released(GameFunction& f)
{
    auto& me = f.me;
    if (f.Call(g_fn_instance_exists, me[g_var_catch_tag])) return false;
    me[g_var_catch_tag] = kNoOne;
    CleanCombo(f);
    Switch(f, kStand);
    return true;
}

} // namespace

HERO_METHOD(o_tarren, catch_start)
{
    auto& me = f.me;
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = 0;
}

// A hold without action lets go when its one frame ends.
HERO_METHOD(o_tarren, catch_update)
{
    f.Line(1); Uncatch(f);
    f.Line(2); Switch(f, kStand);
}

// combo counts the knees of this hold: the third flings the enemy.
HERO_METHOD(o_tarren, cpunch_start)
{
    auto& me = f.me;
    f.Line(1); if (Released(f)) return;
    f.Line(2); me[g_var_miss] = 1;
    f.Line(3); Sound(f, SND_hit, 3);
    f.Line(4); Spark(f, 10, 16);
    const GameValue held = me[g_var_catch_tag];
    f.Line(6); if (me[g_var_combo] > 1) {
        f.Line(7); me[g_var_combo] = 0;
        f.Line(8); for (GameWith with(f, held); with.Next();) {
            f.Line(9); f.CallValue(me[g_var_get_hurt], kLastKnee);
            f.Line(10); KnockAway(f, 1.2, 4);
        }
        f.Line(12); EnemyBar(f, 1);
        f.Line(13); me[g_var_catch_tag] = kNoOne;
    } else {
        f.Line(15); me[g_var_combo] += 1;
        f.Line(16); for (GameWith with(f, held); with.Next();) {
            f.Line(17); if (f.CallValue(me[g_var_get_hurt], kKnee)) {
                f.Line(18); KnockAway(f, 1.2, 4);
            } else {
                f.Line(20); Switch(f, kChurt);
            }
        }
        f.Line(23); EnemyBar(f, 1);
        f.Line(24); if (held[g_var_hp] <= 0) {
            f.Line(25); me[g_var_combo] = 0;
            f.Line(26); me[g_var_catch_tag] = kNoOne;
        }
    }
}

// The enemy goes over the hero's head from behind it, carrying an
// unblockable hit object that strikes whoever it lands on.
HERO_METHOD(o_tarren, throw_start)
{
    auto& me = f.me;
    f.Line(1); if (Released(f)) return;
    f.Line(2); me[g_var_xspd] = 0;
    f.Line(3); me[g_var_yspd] = 0;
    f.Line(4); Sound(f, SND_throw, 2);
    f.Line(5); me[g_var_miss] = 1;
    const GameValue held = me[g_var_catch_tag];
    f.Line(6); for (GameWith with(f, held); with.Next();) {
        f.Line(7); me[g_var_image_xscale] = Them(f, g_var_image_xscale);
        f.Line(8); me[g_var_x] = Them(f, g_var_x) - me[g_var_image_xscale] * 16;
        f.Line(9); me[g_var_y] = Them(f, g_var_y) - 8;
        f.Line(10); me[g_var_by] = Them(f, g_var_by);
        f.Line(11); f.CallValue(me[g_var_get_hurt], kThrowDamage);
        f.Line(12); Switch(f, kBethrow);
    }
    f.Line(14); const GameValue b = f.Script(tsl_Script_create_bullet, held[g_var_x], held[g_var_y], OBJ_o_blt_p01, kThrownBodyDamage, 1);
    f.Line(15); held[g_var_throw_blt] = b;
    f.Line(16); EnemyBar(f, 1);
    f.Line(17); me[g_var_catch_tag] = kNoOne;
    f.Line(18); me[g_var_combo] = 0;
}

HERO_METHOD(o_tarren, throw_update)
{
    auto& me = f.me;
    if (i == 0) {
        f.Line(2); me[g_var_miss_time] = global[g_var_time] + kGrace;
        f.Line(3); Switch(f, kStand);
    }
}
