// Events of o_cutscene and the methods they declare: the screen between
// stages. The picture shows where the coming stage lies for 100 steps, then
// fades out into that stage's room.
#include "game/shell/Shell_Code.h"

#include "game/Module/GameStrings.h"

namespace {

// The last valid index of pos. The room list has one entry more, so stage 5 shares the picture of
// stage 4.
constexpr int32_t kLastPictured = 4;

} // namespace

GAME_EVENT(o_cutscene, Create, 0)
{
    f.Line(1); global[g_var_play] = 0;
    // 0 while the picture is held, 1 once the alarm has started the fade.
    f.Line(2); me[g_var_step] = 0;
    f.Line(3); me[g_var_alpha] = 0;
    f.Line(4); me[g_var_alarm][0] = 100;
    // Marker offsets from this instance's own position, one pair per pictured stage.
    f.Line(5); me[g_var_pos] = f.Array(f.Array(43, 44), f.Array(67, 52), f.Array(115, 20), f.Array(139, 44), f.Array(147, 76));
    // Indexed by the stage itself without a clamp, so stage must stay within 0 to 5.
    f.Line(6); me[g_var_rm] = f.Array(5, 6, 7, 8, 9, 22);
}

GAME_EVENT(o_cutscene, Alarm, 0)
{
    f.Line(1); f.me[g_var_step] = 1;
}

GAME_EVENT(o_cutscene, Step, 0)
{
    f.Line(1); if (me[g_var_step] == 1) {
        // The 34th step reaches 1.02 and changes the room; after 33 steps alpha is still about
        // 0.99.
        f.Line(2); me[g_var_alpha] += 0.03;
        f.Line(3); if (me[g_var_alpha] >= 1) f.Call(g_fn_room_goto, me[g_var_rm][global[g_var_stage]]);
    }
}

GAME_EVENT(o_cutscene, Draw, 0)
{
    f.Line(1); f.Call(g_fn_draw_self);
    f.Line(2); f.Call(g_fn_draw_sprite, SPR_map_picture, 0, 98, 48);
    f.Line(3); const GameValue i = f.Call(g_fn_min, kLastPictured, global[g_var_stage]);
    f.Line(4); f.Call(g_fn_draw_sprite, SPR_map_stages, i, 216, 48);
    f.Line(5); const GameValue at = me[g_var_pos][i];
    f.Line(5); f.Call(g_fn_draw_sprite, SPR_map_marker, f.Script(tsl_Script_num_time, 8, 4), me[g_var_x] + at[0], me[g_var_y] + at[1]);
    f.Line(6); f.Script(tsl_Script_show_en_text, 160, 216, kShellAddressLine, 1, kColorYellow);
}

GAME_EVENT(o_cutscene, Draw, 64)
{
    // Draw event 64 is Draw GUI, which comes after the normal Draw events, so the black covers the
    // whole picture.
    f.Line(1); if (f.me[g_var_alpha] > 0) f.Script(tsl_Script_draw_black, f.me[g_var_alpha]);
}
