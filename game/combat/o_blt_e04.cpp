// Events of o_blt_e04: it rises from its launcher, vanishes 140 pixels above
// its depth line and rains five volleys of two o_blt_e04a onto the view as
// the camera stands at each volley.
#include "game/combat/CombatShared.h"

namespace {

constexpr int32_t kFallingShot = 100;
constexpr double kRiseHeight = 140;
constexpr double kFallHeight = 152;
constexpr double kVolleys = 5;
// The band of the view in which the first shot of volley 1 to 5 lands.
constexpr double kBand[5][2] = {{128, 192}, {16, 64}, {256, 304}, {64, 128}, {192, 256}};

// One falling shot over (x, line), facing this launcher's way, upside down.
void Drop(GameFunction& f, const GameValue& x, const GameValue& line)
{
    auto& me = f.me;
    const GameValue shot = f.Script(tsl_Script_create, x, line - kFallHeight, kFallingShot);
    shot[g_var_by] = line;
    shot[g_var_image_xscale] = me[g_var_image_xscale];
    shot[g_var_image_yscale] = -1;
}

} // namespace

GAME_EVENT(o_blt_e04, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {2, 34}, .imageSpeed = {4, 0.3}, .numbers = {{3, g_var_spd, 6}, {5, g_var_step, 0}}});
}

// One volley; the fifth ends the launcher.
GAME_EVENT(o_blt_e04, Alarm, 0)
{
    f.Line(1); const GameValue cx = f.Script(tsl_Script_cam_x);
    f.Line(2); const auto& band = kBand[static_cast<int>(Math_Max(1, Math_Min(me[g_var_step], kVolleys)).Real()) - 1];
    f.Line(3); const GameValue x1 = cx + f.Call(g_fn_random_range, band[0], band[1]);
    f.Line(4); const GameValue y1 = f.Call(g_fn_random_range, 164, 192);
    f.Line(5); Drop(f, x1, y1);
    f.Line(6); const GameValue x2 = cx + f.Call(g_fn_random_range, 16, 304);
    f.Line(7); const GameValue y2 = f.Call(g_fn_random_range, 164, 192);
    f.Line(8); Drop(f, x2, y2);
    f.Line(9); if (me[g_var_step] < kVolleys) {
        f.Line(10); me[g_var_alarm][0] = 20;
        f.Line(11); me[g_var_step] += 1;
    } else {
        f.Line(13); f.Call(g_fn_instance_destroy);
    }
}

GAME_EVENT(o_blt_e04, Step, 0)
{
    f.Line(1); if (me[g_var_step] == 0) {
        f.Line(2); me[g_var_y] -= me[g_var_spd];
        f.Line(3); if (me[g_var_y] < me[g_var_by] - kRiseHeight) {
            f.Line(4); me[g_var_visible] = false;
            f.Line(5); me[g_var_step] = 1;
            f.Line(6); me[g_var_alarm][0] = 10;
        }
    }
}
