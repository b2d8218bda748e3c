// Events of o_over and the methods they declare: the game-over screen. YES
// gives the players fresh lives and goes back to the character select at the
// stage reached; NO starts a new game at the title.
#include "game/shell/Shell_Code.h"
#include "game/Module/GameStrings.h"

GAME_EVENT(o_over, Create, 0)
{
    f.Line(1); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, SND_music_over);
    f.Line(2); global[g_var_play] = 0;
    f.Line(3); me[g_var_sel] = 0;
    // 0 while the players choose, 1 while the screen fades out; input is read only at 0, so the
    // choice cannot change during the fade.
    f.Line(4); me[g_var_step] = 0;
    f.Line(5); me[g_var_options] = f.Array(kYes, kNo);
    f.Line(6); me[g_var_alpha] = 0;
}

GAME_EVENT(o_over, Step, 0)
{
    f.Line(1); if (me[g_var_step] == 0) {
        // With two options, up and down both come to a switch: 1 - 0 = 1 and 1 - 1 = 0.
        f.Line(2); if (f.CallMember(GameValue(OBJ_o_input), g_var_down1, 0) || f.CallMember(GameValue(OBJ_o_input), g_var_up1, 0)) me[g_var_sel] = 1 - me[g_var_sel];
        f.Line(3); if (f.CallMember(GameValue(OBJ_o_input), g_var_start)) {
            f.Line(4); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
            f.Line(5); f.Script(tsl_Script_play_sound, SND_confirm, 3);
            f.Line(6); me[g_var_step] = 1;
        }
        return;
    }
    // About 50 steps from clear to black; the room changes only once the screen is covered.
    f.Line(9); me[g_var_alpha] += 0.02;
    f.Line(10); if (me[g_var_alpha] < 1) return;
    f.Line(11); if (me[g_var_sel] == 0) {
        // two is 0 for a single player, which runs the loop for player 0 only; at 1 both players
        // are refilled.
        for (int32_t i = 0; global[g_var_two] >= i; ++i) {
            // With cheat at 0 this is 5, as in a new game; at 1 it is 20.
            f.Line(13); global[g_var_rest][i] = 5 + 15 * global[g_var_cheat];
            f.Line(14); global[g_var_hp][i] = 125;
            f.Line(15); global[g_var_mp][i] = 60;
            f.Line(16); global[g_var_sp][i] = 0;
            f.Line(17); global[g_var_wpn][i] = 0;
        }
        f.Line(19); f.Call(g_fn_room_goto, ROOM_r_select);
    } else {
        // Raised within o_game, whose user event 0 resets the globals, stage included; the YES
        // branch leaves stage alone.
        for (GameWith with(f, OBJ_o_game); with.Next();) {
            f.Line(21); f.Call(g_fn_event_user, 0);
        }
        f.Line(22); f.Call(g_fn_room_goto, ROOM_r_title);
    }
}

GAME_EVENT(o_over, Draw, 0)
{
    f.Line(1); f.Call(g_fn_draw_self);
    for (int32_t i = 0; i < 2; ++i) {
        f.Line(3); f.Script(tsl_Script_show_en_text, 160, 112 + 16 * i, me[g_var_options][i], 1, me[g_var_sel] == i ? kColorGreen : kColorWhite);
    }
}

GAME_EVENT(o_over, Draw, 64)
{
    // Drawn in the GUI event, after the options, so that the fade covers them too.
    f.Line(1); if (f.me[g_var_alpha] > 0) f.Script(tsl_Script_draw_black, f.me[g_var_alpha]);
}
