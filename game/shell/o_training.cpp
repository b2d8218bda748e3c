// Events of o_training and the methods they declare: the practice room. The
// stage parent's camera and HUD serve it; the chosen heroes enter at once and
// their power gauges never run low.
#include "game/shell/Shell_Code.h"

namespace {

constexpr int32_t kGaugeFloor = 60;

} // namespace

GAME_EVENT(o_training, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, SND_music_training);
    for (int32_t i = 0; global[g_var_two] >= i; ++i) {
        f.Line(4); const GameValue hero = f.Script(tsl_Script_create, 80 - 24 * i, 168 + 16 * i, me[g_var_pobj][global[g_var_role][i]]);
        f.Line(5); hero[g_var_n] = i;
    }
    f.Line(7); me[g_var_min_y] = 160;
}

GAME_EVENT(o_training, Step, 0)
{
    for (int32_t i = 0; global[g_var_two] >= i; ++i) {
        f.Line(2); if (global[g_var_sp][i] < kGaugeFloor) global[g_var_sp][i] = kGaugeFloor;
    }
}
