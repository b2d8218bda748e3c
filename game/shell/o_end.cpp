// Events of o_end and the methods they declare: the ending. Two presses of
// start within 30 steps start a new game at the title.
#include "game/shell/Shell_Code.h"

#include "game/Module/GameStrings.h"

namespace {

// Counted in global.time, which o_game raises by one for each unpaused step.
constexpr int32_t kWindow = 30;

} // namespace

GAME_EVENT(o_end, Create, 0)
{
    f.Line(1); global[g_var_play] = 0;
    f.Line(2); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, SND_music_end);
    // The time at which the wait for a second press runs out; 0 means that no press has been made.
    f.Line(3); me[g_var_over] = 0;
    f.Line(4); me[g_var_w2] = 160;
}

GAME_EVENT(o_end, Step, 0)
{
    f.Line(1); if (!f.CallMember(GameValue(OBJ_o_input), g_var_start)) return;
    // A press at time 500 sets over to 530. A second one up to 529 goes on to the title, while one
    // at 530 only opens a new window.
    f.Line(2); if (me[g_var_over] <= global[g_var_time]) {
        f.Line(3); me[g_var_over] = global[g_var_time] + kWindow;
        return;
    }
    f.Line(5); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
    // event_user runs on the calling instance, so the reset has to be raised from within o_game.
    for (GameWith with(f, OBJ_o_game); with.Next();) {
        f.Line(6); f.Call(g_fn_event_user, 0);
    }
    f.Line(7); f.Call(g_fn_room_goto, ROOM_r_title);
}

GAME_EVENT(o_end, Draw, 0)
{
    f.Line(1); f.Call(g_fn_draw_self);
    f.Line(2); f.Script(tsl_Script_show_en_text, me[g_var_w2], 128, kTheEnd, 1, kColorRed, 3, 3);
    f.Line(3); f.Script(tsl_Script_show_zh_text, me[g_var_w2], 184, kThanks, 1, kColorGreen);
    f.Line(4); f.Script(tsl_Script_show_zh_text, me[g_var_w2], 200, kShellCreditsLine, 1, kColorCyan);
    f.Line(5); f.Script(tsl_Script_show_en_text, me[g_var_w2], 216, kShellAddressLine, 1, kColorYellow);
}
