// Events of o_select and the methods they declare: the character select.
// Each player picks a hero into the global `role`; start confirms, and after
// a wait and a fade the room of the chosen mode follows.
#include "game/shell/Shell_Code.h"

#include "game/shell/ShellControllers.h"

namespace {

// The index is the hero number held in `role`: Draw puts entry h of this table and of kLines in
// row h, so a new hero needs an entry in both and a higher kHeroes.
const GameString kNames[] = {GameString("TARREN"), GameString("KESH"), GameString("BRULO")};
const GameString kLines[][3] = {
    {GameString("A STREET FIGHTER RAISED IN THE"), GameString("HARBOUR PITS, HE SWINGS ANY"),
     GameString("WEAPON HE PICKS UP WITH SKILL.")},
    {GameString("THE LAST HEIR OF A FALLEN CLAN"), GameString("OF SWORDSMEN, HE MOVES FASTER"),
     GameString("THAN ANY EYE CAN FOLLOW.")},
    {GameString("A HOT-TEMPERED GIANT WHO ONCE"), GameString("RULED THE WRESTLING RINGS OF"),
     GameString("THE NORTH, HE CRUSHES HIS FOES.")},
};

constexpr int32_t kHeroes = 3;
// The frames and the texts both step by this height, so role 0, 1 and 2 put a frame at y 52, 109
// and 166, beside the matching hero.
constexpr int32_t kRowHeight = 57;

} // namespace

GAME_EVENT(o_select, Create, 0)
{
    f.Line(1); global[g_var_play] = 0;
    // Step 0 takes input, 1 waits after the confirmation and 2 fades out; Step and Draw both
    // branch on it.
    f.Line(2); me[g_var_step] = 0;
    f.Line(3); me[g_var_alpha] = 0;
    f.Line(4); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, SND_music_select);
}

GAME_EVENT(o_select, Alarm, 0)
{
    f.Line(1); f.me[g_var_step] = 2;
}

GAME_EVENT(o_select, Step, 0)
{
    // Once start has been accepted the method returns from this block, so no hero can change and
    // start cannot set the alarm again.
    f.Line(1); if (me[g_var_step] > 0) {
        f.Line(2); if (me[g_var_step] == 2) {
            // From 0 the fade needs 34 steps to reach 1, since 33 * 0.03 is still 0.99.
            f.Line(3); me[g_var_alpha] += 0.03;
            f.Line(4); if (me[g_var_alpha] >= 1) {
                f.Line(5); if (global[g_var_mode] == 0) f.Call(g_fn_room_goto, ROOM_r_between);
                f.Line(6); if (global[g_var_mode] == 1) f.Call(g_fn_room_goto, ROOM_r_training);
                f.Line(7); if (global[g_var_mode] == 2) f.Call(g_fn_room_goto, ROOM_r_survival);
            }
        }
        return;
    }
    f.Line(11); if (global[g_var_two]) {
        // Either direction moves on to the next hero the other player does
        // not hold.
        for (int32_t i = 0; i < 2; ++i) {
            // Down minus up: a press of both in the same step gives 0 and does nothing.
            f.Line(13); const GameValue t = f.CallMember(ShellInput(), g_var_down1, i) - f.CallMember(ShellInput(), g_var_up1, i);
            f.Line(14); if (t != 0) {
                f.Line(15); f.Script(tsl_Script_play_sound, SND_cursor, 3);
                // With player 1 on hero 0 and player 2 on hero 1, a press by player 1 gives k = 1,
                // which is taken, so the other branch picks (1 + 1) % 3 = 2. With three heroes and
                // one other player, a single skip is enough.
                f.Line(16); const GameValue k = (global[g_var_role][i] + 1) % kHeroes;
                f.Line(17); if (k != global[g_var_role][1 - i]) {
                    global[g_var_role][i] = k;
                } else {
                    f.Line(18); global[g_var_role][i] = (k + 1) % kHeroes;
                }
            }
        }
    } else {
        f.Line(22); const GameValue t = f.CallMember(ShellInput(), g_var_down1, 0) - f.CallMember(ShellInput(), g_var_up1, 0);
        f.Line(23); if (t != 0) {
            f.Line(24); f.Script(tsl_Script_play_sound, SND_cursor, 3);
            // Alone, the direction counts: down from hero 2 gives 3 and wraps to 0, up from hero 0
            // gives -1 and wraps to 2.
            f.Line(25); global[g_var_role][0] += t;
            f.Line(26); if (global[g_var_role][0] > 2) {
                global[g_var_role][0] = 0;
            } else {
                f.Line(27); if (global[g_var_role][0] < 0) global[g_var_role][0] = 2;
            }
        }
    }
    f.Line(30); if (f.CallMember(ShellInput(), g_var_start)) {
        f.Line(31); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
        f.Line(32); f.Script(tsl_Script_play_sound, SND_confirm, 3);
        f.Line(33); me[g_var_step] = 1;
        // The alarm event moves step from 1 to 2 after 40 steps, and that starts the fade.
        f.Line(34); me[g_var_alarm][0] = 40;
    }
}

GAME_EVENT(o_select, Draw, 0)
{
    f.Line(1); f.Call(g_fn_draw_self);
    // The condition covers the whole `||`, so a confirmed choice holds frame 1 while less_time
    // switches it before that.
    f.Line(2); const GameValue frame = me[g_var_step] > 0 || f.Script(tsl_Script_less_time, 10, 5) ? 1 : 0;
    f.Line(3); f.Call(g_fn_draw_sprite, SPR_frame_p1, frame, 54, 52 + kRowHeight * global[g_var_role][0]);
    f.Line(4); if (global[g_var_two]) f.Call(g_fn_draw_sprite, SPR_frame_p2, frame, 54, 52 + kRowHeight * global[g_var_role][1]);
    for (int32_t h = 0; h < kHeroes; ++h) {
        f.Line(6); f.Script(tsl_Script_show_en_text, 112, 55 + kRowHeight * h, kNames[h]);
        f.Line(7); f.Script(tsl_Script_show_en_text, 112, 70 + kRowHeight * h, kLines[h][0]);
        f.Line(8); f.Script(tsl_Script_show_en_text, 112, 78 + kRowHeight * h, kLines[h][1]);
        f.Line(9); f.Script(tsl_Script_show_en_text, 112, 86 + kRowHeight * h, kLines[h][2]);
    }
}

GAME_EVENT(o_select, Draw, 64)
{
    // Draw subtype 64 is the Draw GUI event, which runs after the normal draw events, so the black
    // covers the whole screen picture.
    f.Line(1); if (f.me[g_var_alpha] > 0) f.Script(tsl_Script_draw_black, f.me[g_var_alpha]);
}
