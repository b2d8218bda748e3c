// Events of o_game and the methods they declare: the persistent controller
// that owns the globals of a game (its user event 0 starts a new game),
// counts the unpaused steps in `time` and runs the pause menu while a stage
// is played.
#include "game/shell/Shell_Code.h"

#include "game/Module/GameStrings.h"

namespace {

// The object index every freezing instance descends from.
constexpr int32_t kFreezeGroup = 69;
// The application surface as it is drawn: three times the 320 x 240 view.
constexpr int32_t kSurfaceWidth = 960;
constexpr int32_t kSurfaceHeight = 720;
constexpr double kPauseColour = 4235519;

// The music stops, a new game starts and the title comes back.
void BackToTitle(GameFunction& f, int32_t line)
{
    f.Line(line); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
    f.Line(line); f.Call(g_fn_event_user, 0);
    f.Line(line); f.Call(g_fn_room_goto, ROOM_r_title);
}

} // namespace

GAME_EVENT(o_game, Create, 0)
{
    f.Line(1); me[g_var_persistent] = true;
    f.Line(2); me[g_var_depth] = -2000;
    f.Line(3); me[g_var_pause_bg] = -1;
    f.Line(4); me[g_var_pause] = false;
    f.Line(5); me[g_var_sel] = 0;
    f.Line(6); me[g_var_normal_menu] = f.Array(kContinue, kToTitle);
    f.Line(7); me[g_var_training_menu] = f.Array(kContinue, kResetTraining, kToTitle);
    f.Line(8); me[g_var_survival_menu] = f.Array(kContinue, kRestart, kToTitle);
    f.Line(9); f.Call(g_fn_event_user, 0);
}

// Player 1 moves through the menu while paused; otherwise the step counts.
GAME_EVENT(o_game, Step, 0)
{
    f.Line(2); if (me[g_var_pause]) {
        f.Line(3); const GameValue d = f.CallMember(GameValue(OBJ_o_input), g_var_down1, 0) - f.CallMember(GameValue(OBJ_o_input), g_var_up1, 0);
        f.Line(4); if (d != 0) {
            f.Line(5); me[g_var_sel] += d;
            f.Line(6); if (global[g_var_mode] > 0) {
                f.Line(7); if (me[g_var_sel] > 2) me[g_var_sel] = 0;
                f.Line(8); if (me[g_var_sel] < 0) me[g_var_sel] = 2;
            } else {
                f.Line(10); if (me[g_var_sel] > 1) me[g_var_sel] = 0;
                f.Line(11); if (me[g_var_sel] < 0) me[g_var_sel] = 1;
            }
        }
    } else {
        f.Line(15); global[g_var_time] += 1;
    }
}

// After every Step of the frame, so the frame in which start went down is
// played out before the picture is taken.
GAME_EVENT(o_game, Step, 2)
{
    f.Line(2); if (!(f.CallMember(GameValue(OBJ_o_input), g_var_start) && global[g_var_play])) return;
    f.Line(3); me[g_var_pause] = !me[g_var_pause];
    f.Line(4); if (me[g_var_pause]) {
        f.Line(5); me[g_var_sel] = 0;
        f.Line(6); me[g_var_pause_bg] = f.Call(g_fn_sprite_create_from_surface, me[g_var_application_surface], 0, 0, kSurfaceWidth, kSurfaceHeight, 0, 0, 0, 0);
        f.Line(7); f.Call(g_fn_instance_deactivate_object, kFreezeGroup);
        f.Line(8); f.Call(g_fn_audio_pause_all);
        f.Line(9); f.Script(tsl_Script_play_sound, SND_pause, 5);
        return;
    }
    f.Line(11); f.Call(g_fn_sprite_delete, me[g_var_pause_bg]);
    f.Line(12); f.Call(g_fn_instance_activate_all);
    f.Line(13); f.Call(g_fn_audio_resume_all);
    f.Line(14); if (global[g_var_mode] > 0) {
        f.Line(15); if (me[g_var_sel] == 1) f.Call(g_fn_room_goto, me[g_var_room]);
        f.Line(16); if (me[g_var_sel] == 2) BackToTitle(f, 16);
    } else {
        f.Line(18); if (me[g_var_sel] == 1) BackToTitle(f, 18);
    }
}

// The new-game reset: every global a game reads, in this order.
GAME_EVENT(o_game, Other, 10)
{
    f.Line(1); global[g_var_time] = 0;
    f.Line(2); global[g_var_play] = 0;
    f.Line(3); global[g_var_stage] = 0;
    f.Line(4); global[g_var_role] = f.Array(0, 1);
    f.Line(5); global[g_var_two] = 0;
    f.Line(6); global[g_var_pk] = 0;
    f.Line(7); global[g_var_cheat] = 0;
    f.Line(8); global[g_var_mode] = 0;
    f.Line(9); global[g_var_hp] = f.Array(125, 125);
    f.Line(10); global[g_var_mp] = f.Array(60, 60);
    f.Line(11); global[g_var_sp] = f.Array(0, 0);
    f.Line(12); global[g_var_rest] = f.Array(5, 0);
    f.Line(13); global[g_var_wpn] = f.Array(0, 0);
}

// The frozen picture, dimmed, under the menu of the mode.
GAME_EVENT(o_game, Draw, 64)
{
    f.Line(1); if (!me[g_var_pause]) return;
    f.Line(2); f.Call(g_fn_draw_sprite_ext, me[g_var_pause_bg], 0, 0, 0, 1.0 / 3, 1.0 / 3, 0, kColorWhite, 1);
    f.Line(3); f.Script(tsl_Script_draw_black, 0.7);
    f.Line(4); f.Script(tsl_Script_show_en_text, 160, 64, kPauseTitle, 1, kPauseColour, 2, 2);
    f.Line(5); GameValue menu;
    f.Line(6); if (global[g_var_mode] == 0) menu = me[g_var_normal_menu];
    f.Line(7); if (global[g_var_mode] == 1) menu = me[g_var_training_menu];
    f.Line(8); if (global[g_var_mode] == 2) menu = me[g_var_survival_menu];
    f.Line(9); if (menu.Kind() == VALUE_ARRAY) {
        const int32_t items = f.Call(g_fn_array_length, menu).Int();
        for (int32_t i = 0; i < items; ++i) {
            f.Line(11); f.Script(tsl_Script_show_zh_text, 136, 102 + 12 * i, menu[i], 0, me[g_var_sel] == i ? kColorGreen : kColorWhite);
        }
    }
    f.Line(13); f.Script(tsl_Script_show_en_text, 160, 176, kShellAddressLine, 1, kColorYellow);
}
