// Tarren's handlers of a grab: the hold, the knee strikes and the throw of
// the enemy in catch_tag, each strike shown on the player's HUD bar. An
// enemy that no longer exists counts as let go: the hero just stands.
#include "game/heroes/Heroes_Code.h"

#include "game/heroes/TarrenHandler.h"

#include <cstdint>

namespace {

const GameString kStand("stand");
const GameString kCatch("catch");
const GameString kBecatch("becatch");
const GameString kChurt("churt");
const GameString kDiaup("diaup");
const GameString kBethrow("bethrow");

constexpr int32_t kNoOne = -4;
constexpr int32_t kKneeSound = 20;
constexpr int32_t kThrowSound = 18;
constexpr double kKnee = 6;
constexpr double kLastKnee = 8;
constexpr double kThrowDamage = 12;
constexpr double kThrownBodyDamage = 4;
constexpr double kThrowGrace = 60;

// A variable of the hero while a with-block runs as the held enemy.
GameVariable Hero(GameFunction& f, const VariableSlotRecord& slot)
{
    return GameVariable(f.other, slot, nullptr, true);
}

// The grab is over without anyone to act on.
bool Released(GameFunction& f)
{
    auto& me = f.me;
    if (f.Call(g_fn_instance_exists, me[g_var_catch_tag])) return false;
    me[g_var_catch_tag] = kNoOne;
    f.CallValue(me[g_var_clean_combo]);
    f.Script(tsl_Script_anim_switch, kStand);
    return true;
}

// Run as the held enemy: it flies off away from the hero, who it faces.
void Fling(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * 1.2;
    me[g_var_yspd] = -4;
    me[g_var_miss] = 0;
    f.Script(tsl_Script_anim_switch, kDiaup);
}

void ShowOnBar(GameFunction& f)
{
    auto& me = f.me;
    f.CallMember(GameValue(OBJ_o_stage), g_var_set_e_bar, me[g_var_n], me[g_var_catch_tag], 1);
}

void CatchStart(GameFunction& f, const GameValue&)
{
    auto& me = f.me;
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = 0;
}

// A hold without action lets go when its one frame ends.
void CatchUpdate(GameFunction& f, const GameValue&)
{
    f.Line(1); f.CallValue(f.me[g_var_uncatch]);
    f.Line(2); f.Script(tsl_Script_anim_switch, kStand);
}

// combo counts the knees of this hold: the third flings the enemy.
void CpunchStart(GameFunction& f, const GameValue&)
{
    auto& me = f.me;
    f.Line(1); if (Released(f)) return;
    f.Line(2); me[g_var_miss] = 1;
    f.Line(3); f.Script(tsl_Script_play_sound, kKneeSound, 3);
    f.Line(4); const GameValue spark = f.Script(tsl_Script_create, me[g_var_x] + me[g_var_image_xscale] * 10, me[g_var_y] - 16, OBJ_o_eft02);
    f.Line(5); spark[g_var_depth] = me[g_var_depth] - 1;
    const GameValue held = me[g_var_catch_tag];
    f.Line(6); if (me[g_var_combo] > 1) {
        f.Line(7); me[g_var_combo] = 0;
        f.Line(8); for (GameWith with(f, held); with.Next();) {
            f.Line(9); f.CallValue(me[g_var_get_hurt], kLastKnee);
            f.Line(10); Fling(f);
        }
        f.Line(12); ShowOnBar(f);
        f.Line(13); me[g_var_catch_tag] = kNoOne;
    } else {
        f.Line(15); me[g_var_combo] += 1;
        f.Line(16); for (GameWith with(f, held); with.Next();) {
            f.Line(17); if (f.CallValue(me[g_var_get_hurt], kKnee)) {
                f.Line(18); Fling(f);
            } else {
                f.Line(20); f.Script(tsl_Script_anim_switch, kChurt);
            }
        }
        f.Line(23); ShowOnBar(f);
        f.Line(24); if (held[g_var_hp] <= 0) {
            f.Line(25); me[g_var_combo] = 0;
            f.Line(26); me[g_var_catch_tag] = kNoOne;
        }
    }
}

// Back to the hold, which runs its 80 steps again, or to standing.
void CpunchUpdate(GameFunction& f, const GameValue&)
{
    auto& me = f.me;
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); if (me[g_var_catch_tag] == kNoOne) {
        f.Line(3); f.Script(tsl_Script_anim_switch, kStand);
    } else {
        f.Line(5); f.Script(tsl_Script_anim_switch, kCatch);
        const GameValue held = me[g_var_catch_tag];
        f.Line(6); for (GameWith with(f, held); with.Next();) f.Script(tsl_Script_anim_switch, kBecatch);
    }
}

// The enemy goes over the hero's head from behind it, carrying an
// unblockable hit object that strikes whoever it lands on.
void ThrowStart(GameFunction& f, const GameValue&)
{
    auto& me = f.me;
    f.Line(1); if (Released(f)) return;
    f.Line(2); me[g_var_xspd] = 0;
    f.Line(3); me[g_var_yspd] = 0;
    f.Line(4); f.Script(tsl_Script_play_sound, kThrowSound, 2);
    f.Line(5); me[g_var_miss] = 1;
    const GameValue held = me[g_var_catch_tag];
    f.Line(6); for (GameWith with(f, held); with.Next();) {
        f.Line(7); me[g_var_image_xscale] = Hero(f, g_var_image_xscale);
        f.Line(8); me[g_var_x] = Hero(f, g_var_x) - me[g_var_image_xscale] * 16;
        f.Line(9); me[g_var_y] = Hero(f, g_var_y) - 8;
        f.Line(10); me[g_var_by] = Hero(f, g_var_by);
        f.Line(11); f.CallValue(me[g_var_get_hurt], kThrowDamage);
        f.Line(12); f.Script(tsl_Script_anim_switch, kBethrow);
    }
    f.Line(14); const GameValue b = f.Script(tsl_Script_create_bullet, held[g_var_x], held[g_var_y], OBJ_o_blt_p01, kThrownBodyDamage, 1);
    f.Line(15); held[g_var_throw_blt] = b;
    f.Line(16); ShowOnBar(f);
    f.Line(17); me[g_var_catch_tag] = kNoOne;
    f.Line(18); me[g_var_combo] = 0;
}

void ThrowUpdate(GameFunction& f, const GameValue& i)
{
    auto& me = f.me;
    if (i == 0) {
        f.Line(2); me[g_var_miss_time] = global[g_var_time] + kThrowGrace;
        f.Line(3); f.Script(tsl_Script_anim_switch, kStand);
    }
}

} // namespace

TARREN_HANDLER(catch_start, CatchStart)
TARREN_HANDLER(catch_update, CatchUpdate)
TARREN_HANDLER(cpunch_start, CpunchStart)
TARREN_HANDLER(cpunch_update, CpunchUpdate)
TARREN_HANDLER(throw_start, ThrowStart)
TARREN_HANDLER(throw_update, ThrowUpdate)

#undef TARREN_HANDLER
