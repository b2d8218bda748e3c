// Events of o_blt_e00: the rolling body that the stage directors send
// across the view along its depth line. Any hero attack on its line breaks
// it into two mirrored bursts and its drop; rolling into a hero does not
// end it.
#include "game/combat/CombatShared.h"

namespace {

constexpr int32_t kHitboxBurst = 98;
constexpr int32_t kHitSpark = 93;
// Removal beyond the view edge it rolls toward.
constexpr double kRollOutMargin = 8;
// The weapon pickups by hero (Tarren, Kesh, Brulo) and the other drops by
// code 2 to 7.
constexpr int32_t kWeaponByRole[] = {84, 12, 107};
constexpr int32_t kDropByCode[] = {103, 127, 76, 120, 9, 22};

// Two bursts of object at the body, the second mirrored vertically; the
// first's facing is s.
void Burst(GameFunction& f, int32_t object, const GameValue& s)
{
    auto& me = f.me;
    const GameValue a = f.Script(tsl_Script_create, me[g_var_x], me[g_var_y] - 10, object);
    a[g_var_depth] = me[g_var_depth];
    a[g_var_image_xscale] = s;
    const GameValue b = f.Script(tsl_Script_create, me[g_var_x], me[g_var_y] - 10, object);
    b[g_var_depth] = me[g_var_depth];
    b[g_var_image_xscale] = a[g_var_image_xscale];
    b[g_var_image_yscale] = -1;
}

// The weapon pickup of the hero that a player chose, or -1.
int32_t WeaponOf(const GameValue& role)
{
    for (int32_t r = 0; r < 3; ++r)
        if (role == r)
            return kWeaponByRole[r];
    return -1;
}

} // namespace

GAME_EVENT(o_blt_e00, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_angle] = 0;
    f.Line(3); me[g_var_spd] = 2;
    f.Line(4); me[g_var_by] = me[g_var_y];
    f.Line(5); me[g_var_ap] = 1;
    f.Line(6); me[g_var_rate] = 100;
    f.Line(7); me[g_var_depth] = -me[g_var_by];
    f.Line(8); f.Script(tsl_Script_play_sound, SND_roll, 2);
}

GAME_EVENT(o_blt_e00, Step, 0)
{
    f.Line(1); me[g_var_angle] -= me[g_var_image_xscale] * 10;
    f.Line(2); me[g_var_x] += me[g_var_image_xscale] * me[g_var_spd];
    f.Line(3); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(4); if ((me[g_var_image_xscale] > 0 && me[g_var_x] > left + kViewWidth + kRollOutMargin) ||
                   (me[g_var_image_xscale] < 0 && me[g_var_x] < left - kRollOutMargin)) {
        f.Line(5); f.Call(g_fn_instance_destroy);
    }
}

// Broken by a hero projectile. The body is destroyed before the drop and
// the projectile's impact, and stays readable until this event ends.
GAME_EVENT(o_blt_e00, Collision, o_bullet_p)
{
    f.Line(1); if (!Combat_WithinReach(f)) return;
    f.Line(2); f.Script(tsl_Script_play_sound, Combat_Other(f, g_var_sfx), 3);
    f.Line(3); Burst(f, kHitSpark, f.Call(g_fn_sign, Combat_Other(f, g_var_image_xscale)));
    f.Line(5); f.Call(g_fn_instance_destroy);
    f.Line(6); Combat_Other(f, g_var_ex) = me[g_var_x];
    f.Line(7); Combat_Other(f, g_var_ed) = me[g_var_depth];
    f.Line(8); f.Call(g_fn_event_user, 1);
    f.Line(9); for (GameWith with(f, Combat_Other(f, g_var_id)); with.Next();) f.Call(g_fn_event_user, 0);
}

// Broken by a hero hitbox: the bursts point away from the attacker unless
// the hitbox pushes one way.
GAME_EVENT(o_blt_e00, Collision, o_hitbox_p)
{
    f.Line(1); if (!Combat_WithinReach(f)) return;
    f.Line(2); f.Call(g_fn_audio_stop_sound, SND_swing);
    f.Line(3); f.Script(tsl_Script_play_sound, Combat_Other(f, g_var_sfx), 3);
    GameValue s;
    f.Line(4); if (Combat_Other(f, g_var_xd) != 0) {
        f.Line(5); s = Combat_Other(f, g_var_xd);
    } else {
        f.Line(7); s = me[g_var_x] > Combat_Other(f, g_var_x) ? 1 : -1;
    }
    f.Line(9); Burst(f, kHitboxBurst, s);
    f.Line(10); f.Call(g_fn_event_user, 1);
    f.Line(11); f.Call(g_fn_instance_destroy);
}

// The drop: the item that the drop code names, at the body.
GAME_EVENT(o_blt_e00, Other, 11)
{
    f.Line(1); if (me[g_var_rate] != 100) {
        f.Line(2); if (!(f.Call(g_fn_random, 100) < me[g_var_rate])) return;
    }
    int32_t drop = -1;
    f.Line(4); if (me[g_var_item] == 0) {
        drop = WeaponOf(global[g_var_role][0]);
    } else if (me[g_var_item] == 1) {
        if (global[g_var_two] != 0) drop = WeaponOf(global[g_var_role][1]);
    } else {
        for (int32_t code = 2; code <= 7; ++code)
            if (me[g_var_item] == code) drop = kDropByCode[code - 2];
    }
    f.Line(5); if (drop >= 0) f.Script(tsl_Script_create, me[g_var_x], me[g_var_y], drop);
}

GAME_EVENT(o_blt_e00, Draw, 0)
{
    f.Line(1); f.Script(tsl_Script_draw_shadow);
    f.Line(2); f.Call(g_fn_draw_self);
    f.Line(3); f.Call(g_fn_draw_sprite, SPR_roll_marker, 0, me[g_var_x] + f.Call(g_fn_lengthdir_x, 4, me[g_var_angle]), me[g_var_y] - 4 + f.Call(g_fn_lengthdir_y, 4, me[g_var_angle]));
}
