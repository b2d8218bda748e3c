/*
 * Gives hit objects their map of victims and projectiles their launch values, movement, drawing
 * and removal, and carries out knock-outs and item falls. The functions keep no state of their
 * own: they work on the instance running the event, and the knock-out also on the one it meets.
 * The map made at creation must be freed at the end, since a ds_map is not collected by itself.
 */
#include "game/combat/CombatShared.h"

namespace {

constexpr double kStartDepthReach = 6;
constexpr double kNoSound = -1;
// Projectiles go 48 pixels beyond either edge of the view.
constexpr double kOffCameraMargin = 48;

} // namespace

void Combat_NewHitRecord(GameFunction& f)
{
    auto& me = f.me;
    f.Line(1); me[g_var_hits] = f.Call(g_fn_ds_map_create);
    f.Line(2); me[g_var_pow] = 0;
}

void Combat_Launch(GameFunction& f, const ProjectileStats& stats)
{
    auto& me = f.me;
    const int32_t last = Stats_LastLine(stats.numbers, {stats.sound.line, stats.alarm.line, stats.imageSpeed.line});
    for (int32_t line = 2; line <= last; ++line) {
        if (line == stats.sound.line) { f.Line(line); f.Script(tsl_Script_play_sound, stats.sound.value, stats.priority); }
        if (line == stats.alarm.line) { f.Line(line); me[g_var_alarm][0] = stats.alarm.value; }
        if (line == stats.imageSpeed.line) { f.Line(line); me[g_var_image_speed] = stats.imageSpeed.value; }
        Stats_SetNumbers(f, stats.numbers, line);
    }
}

void Combat_NewProjectileRecord(GameFunction& f)
{
    auto& me = f.me;
    f.Line(1); me[g_var_hits] = f.Call(g_fn_ds_map_create);
    f.Line(2); me[g_var_dis] = kStartDepthReach;
    f.Line(3); me[g_var_sfx] = kNoSound;
    f.Line(4); me[g_var_pow] = 0;
}

void Combat_FreeHitRecord(GameFunction& f)
{
    f.Line(1); f.Call(g_fn_ds_map_destroy, f.me[g_var_hits]);
}

// With the camera's left edge at 100, a projectile goes below 52 or above 468; at exactly those
// values it stays.
void Combat_RemoveOffCamera(GameFunction& f)
{
    auto& me = f.me;
    const GameValue left = f.Script(tsl_Script_cam_x);
    if (me[g_var_x] < left - kOffCameraMargin) {
        f.Call(g_fn_instance_destroy);
    } else if (me[g_var_x] > left + kViewWidth + kOffCameraMargin) {
        f.Call(g_fn_instance_destroy);
    }
}

void Combat_DrawRedCopy(GameFunction& f, const GameValue& frame)
{
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_draw_self);
    f.Line(2); f.Call(g_fn_draw_set_alpha, 0.4);
    f.Line(3); Combat_SmallShadow(f);
    f.Line(4); f.Call(g_fn_draw_sprite_ext, me[g_var_sprite_index], frame, me[g_var_x], me[g_var_y], me[g_var_image_xscale], 1, 0, kColorRed, 1);
    f.Line(5); f.Call(g_fn_draw_set_alpha, 1);
}

void Combat_SmallShadow(GameFunction& f)
{
    auto& me = f.me;
    // Placed by the depth line, not by y, so the shadow stays on the ground under a shot in the
    // air.
    f.Call(g_fn_draw_ellipse_colour, me[g_var_x] - 5, me[g_var_by] - 3, me[g_var_x] + 4, me[g_var_by] + 1, 0, 0, false);
}

void Combat_Fly(GameFunction& f)
{
    auto& me = f.me;
    // image_xscale gives the direction but also scales the step, so o_blt_p00b, which grows, uses
    // only its sign.
    me[g_var_x] += me[g_var_image_xscale] * me[g_var_spd];
}

void Combat_ImpactSpark(GameFunction& f, double dy)
{
    auto& me = f.me;
    constexpr int32_t kHitSpark = 93;
    f.Line(1); const GameValue e = f.Script(tsl_Script_create, me[g_var_ex], me[g_var_y] + dy, kHitSpark);
    f.Line(2); e[g_var_depth] = me[g_var_ed];
}

void Combat_DrawWithShadow(GameFunction& f)
{
    f.Line(1); f.Call(g_fn_draw_self);
    f.Line(2); f.Call(g_fn_draw_set_alpha, 0.4);
    f.Line(3); Combat_SmallShadow(f);
    f.Line(4); f.Call(g_fn_draw_set_alpha, 1);
}

void Combat_KnockOut(GameFunction& f, int32_t debris, double dy, bool byProjectile)
{
    auto& me = f.me;
    f.Line(1); if (!Combat_WithinReach(f)) return;
    f.Line(2); const GameValue d = f.Script(tsl_Script_create, me[g_var_x], me[g_var_y] + dy, debris);
    // Inside this loop me is the debris and other the projectile; outside it, other is the attack
    // that struck.
    f.Line(3); for (GameWith with(f, d); with.Next();) {
        f.Line(4); me[g_var_by] = Combat_Other(f, g_var_by);
        f.Line(5); me[g_var_xspd] = -Combat_Other(f, g_var_image_xscale) * 1;
        f.Line(6); me[g_var_depth] = -me[g_var_by];
    }
    f.Line(8); if (byProjectile) {
        // Must come before event_user(0) below: the impact event of o_blt_p00 reads ex and ed to
        // place its burst.
        f.Line(9); Combat_Other(f, g_var_ex) = me[g_var_x];
        f.Line(10); Combat_Other(f, g_var_ed) = me[g_var_depth];
    }
    f.Line(12); f.Script(tsl_Script_play_sound, Combat_Other(f, g_var_sfx), 3);
    f.Line(13); f.Call(g_fn_instance_destroy);
    f.Line(14); if (byProjectile) {
        f.Line(15); for (GameWith with(f, Combat_Other(f, g_var_id)); with.Next();) f.Call(g_fn_event_user, 0);
    }
}

bool Combat_Fall(GameFunction& f)
{
    auto& me = f.me;
    constexpr double kMaxFall = 7;
    f.Line(1); me[g_var_yspd] = Math_Min(me[g_var_yspd] + me[g_var_grav], kMaxFall);
    // With by 100, y 95, yspd 6.5 and grav 0.25, yspd becomes 6.75; 101.75 is past the line, so y
    // is set to 100. Landing leaves yspd unchanged.
    f.Line(2); if (me[g_var_y] + me[g_var_yspd] < me[g_var_by]) {
        f.Line(3); me[g_var_y] += me[g_var_yspd];
        return false;
    }
    f.Line(5); me[g_var_y] = me[g_var_by];
    return true;
}
