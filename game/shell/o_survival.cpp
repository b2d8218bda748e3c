// Events of o_survival and the methods they declare: the survival
// challenge. Fifty floors in one arena: enemies drawn from a shuffle bag come
// in from alternate edges, every fifth floor brings a boss, and the play time
// runs until the last boss falls or every player is out.
#include "game/shell/Shell_Code.h"
#include "game/Module/GameStrings.h"

namespace {

constexpr int32_t kLastFloor = 50;
constexpr int32_t kBossDrop = 44;
// This is GameMaker's `noone`, which `boss` holds while there is no boss to watch.
constexpr int32_t kNoInstance = -4;
// The widest a boss's health bar gets; Draw scales down a boss with more health than this.
constexpr int32_t kBarWidth = 285;
constexpr double kBarColour = 12369084;

// One row of the floor table: floors first to last; kUnchanged keeps the
// kills still needed; music 0 starts none.
constexpr int32_t kUnchanged = -1;
// A bobj of -1 marks a normal floor, which ends by kills; a positive one is the boss object to
// bring in. mnum is the limit handed to is_enemy_enough before each spawn.
struct FloorRow
{
    int32_t first, last, kills, mnum, bobj, music;
};
// The ranges follow each other without gap or overlap from floor 1 to floor 50. set_param takes
// the first match and leaves its fields as they were if none matches, so an edited table must
// still cover each floor.
constexpr FloorRow kFloors[] = {
    {1, 4, 4, 3, -1, 0},   {5, 5, kUnchanged, 3, 121, 0},   {6, 9, 5, 3, -1, 0},
    {10, 10, kUnchanged, 3, 47, 0},  {11, 14, 6, 4, -1, 27},  {15, 15, kUnchanged, 3, 13, 0},
    {16, 19, 7, 4, -1, 0},  {20, 20, kUnchanged, 3, 126, 0}, {21, 24, 8, 4, -1, 12},
    {25, 25, kUnchanged, 3, 128, 0}, {26, 29, 8, 5, -1, 0},   {30, 30, kUnchanged, 4, 121, 0},
    {31, 34, 9, 5, -1, 2},  {35, 35, kUnchanged, 4, 47, 0},  {36, 39, 10, 5, -1, 0},
    {40, 40, kUnchanged, 4, 13, 0},  {41, 44, 10, 6, -1, 29}, {45, 45, kUnchanged, 5, 126, 0},
    {46, 49, 11, 6, -1, 0}, {50, 50, kUnchanged, 5, 128, 0},
};

// Calls the method value kept in the instance, so Create must have stored set_param before the
// first use.
GameValue SetParam(GameFunction& f)
{
    return f.CallValue(f.me[g_var_set_param]);
}

} // namespace

GAME_EVENT(o_survival, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, 38);
    f.Line(3); global[g_var_surtime] = 0;
    f.Line(4); me[g_var_min_y] = 140;
    f.Line(5); me[g_var_max_y] = 180;
    f.Line(6); me[g_var_ei] = 0;
    // `two` serves as the highest player index: 0 runs the loop once, 1 runs it twice. Player 0
    // stands at (172, 152) with scale 1, player 1 at (148, 168) with scale -1, mirrored.
    for (int32_t i = 0; global[g_var_two] >= i; ++i) {
        f.Line(8); const GameValue hero = f.Script(tsl_Script_create, 172 - 24 * i, 152 + 16 * i, me[g_var_pobj][global[g_var_role][i]]);
        f.Line(9); hero[g_var_n] = i;
        f.Line(10); hero[g_var_image_xscale] = 1 - 2 * i;
        // One life each; a value of 0 is what Step takes as a player who is out.
        f.Line(11); global[g_var_rest][i] = 1;
        f.Line(12); global[g_var_hp][i] = 125;
        f.Line(13); global[g_var_mp][i] = 60;
        f.Line(14); global[g_var_sp][i] = 0;
        f.Line(15); global[g_var_wpn][i] = 0;
    }
    // The last five kinds are named: their indices in the game's own table
    // belong to other objects here.
    f.Line(17); me[g_var_eobj] = f.Array(10, 109, 70, 42, 33, 89, 105, 8, 30, 1, 0, 81, 65, 114, 123, 56, 15, 21, 113, 80, 31, 35, 106, 11, 25, 50, 72, 53, 71, 16, OBJ_o_enemy04c, OBJ_o_enemy07d, OBJ_o_enemy07e, OBJ_o_enemy08b, OBJ_o_enemy09b);
    // The highest index still in the draw, not the length: the 35 kinds give 34.
    f.Line(18); me[g_var_len] = f.Call(g_fn_array_length, me[g_var_eobj]) - 1;
    f.Line(19); me[g_var_alarm][0] = 40;
    // set_param looks up its row by this floor number, so it has to be set before SetParam runs at
    // the end of Create.
    f.Line(20); me[g_var_step] = 1;
    f.Line(21); me[g_var_boss] = kNoInstance;
    // 0 while the challenge runs; any value above 0 stops the clock and the boss check in Step,
    // and Draw shows success for 1 and failure for 2.
    f.Line(22); me[g_var_over] = 0;
    // The spawner's normal interval in steps; boss arrivals and floor changes set the alarm to
    // other values.
    f.Line(23); me[g_var_atime] = 75;
    f.Line(24); me[g_var_set_param] = f.Method(CODE_Script_set_param_tsl_Object_o_survival_Create_0);
    f.Line(25); me[g_var_random_enemy] = f.Method(CODE_Script_random_enemy_tsl_Object_o_survival_Create_0);
    f.Line(26); SetParam(f);
}

// Loads the floor in `step`. `last` counts the kills still needed and `count` the enemies still to
// be sent in, and both start equal on a normal floor.
GAME_METHOD(set_param, o_survival, Create, 0)
{
    f.Line(28); me[g_var_ceng] = f.Call(g_fn_string, me[g_var_step]) + kFloorSuffix;
    for (const FloorRow& row : kFloors) {
        f.Line(29); if (me[g_var_step] < row.first || me[g_var_step] > row.last) continue;
        f.Line(30); if (row.music != 0) f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, row.music);
        // A boss floor is entered when `last` has just reached 0, so keeping it makes `count` 0 as
        // well. The spawner then runs on bobj alone.
        f.Line(31); if (row.kills != kUnchanged) me[g_var_last] = row.kills;
        f.Line(32); me[g_var_mnum] = row.mnum;
        f.Line(33); me[g_var_bobj] = row.bobj;
        break;
    }
    f.Line(35); me[g_var_count] = me[g_var_last];
    return f.Return();
}

// A shuffle bag: every kind once in each run of draws through the pool.
GAME_METHOD(random_enemy, o_survival, Create, 0)
{
    // irandom includes its upper bound, so r covers the slots from 0 to len.
    f.Line(38); const GameValue r = f.Call(g_fn_irandom, me[g_var_len]);
    f.Line(39); const GameValue e = me[g_var_eobj][r];
    // The drawn kind swaps places with the one in slot len, and len then shrinks past it. In a
    // pool of A, B, C with len 2, drawing A leaves C, B, A with len 1, so A is out until the
    // refill.
    f.Line(40); me[g_var_eobj][r] = me[g_var_eobj][me[g_var_len]];
    f.Line(41); me[g_var_eobj][me[g_var_len]] = e;
    // The draw from slot 0 empties the bag, and the full range is open again from the next call.
    // The kind drawn last can therefore come up again at once.
    f.Line(42); if (me[g_var_len] == 0) {
        me[g_var_len] = f.Call(g_fn_array_length, me[g_var_eobj]) - 1;
    } else {
        f.Line(43); me[g_var_len] -= 1;
    }
    f.Line(44); return f.Return(e);
}

// The spawner: on a boss floor the boss comes first, then pool enemies for
// as long as it lives.
GAME_EVENT(o_survival, Alarm, 0)
{
    // Set again before the tests, so a spawn refused below is tried again 75 steps later. Without
    // it one early return would stop the spawner.
    f.Line(1); me[g_var_alarm][0] = me[g_var_atime];
    // A bobj of 0 also passes: it means the boss is already in, and pool enemies keep coming
    // whatever `count` says. On a normal floor bobj is -1 and `count` decides.
    f.Line(2); if (!(me[g_var_bobj] >= 0 || me[g_var_count] > 0)) return;
    f.Line(3); if (f.CallValue(me[g_var_is_enemy_enough], me[g_var_mnum])) return;
    // ei is 0 or 1, which gives x -20 or 340, and it flips after each spawn.
    f.Line(4); const GameValue x = -20 + 360 * GameValue(me[g_var_ei]);
    f.Line(5); const GameValue y = f.CallValue(me[g_var_random_y]);
    // Strictly above 0, unlike the test at the top, so a boss that is already in does not come
    // twice.
    f.Line(6); if (me[g_var_bobj] > 0) {
        f.Line(7); me[g_var_boss] = f.CallValue(me[g_var_come], x, y, y, me[g_var_bobj], kStand);
        f.Line(8); me[g_var_boss][g_var_item] = kBossDrop;
        f.Line(9); me[g_var_bobj] = 0;
        // Replaces the interval set at the top: the first pool enemy follows the boss after 170
        // steps instead of 75.
        f.Line(10); me[g_var_alarm][0] = 170;
    } else {
        f.Line(12); f.CallValue(me[g_var_come], x, y, y, f.CallValue(me[g_var_random_enemy]), kStand);
    }
    f.Line(14); me[g_var_ei] = 1 - me[g_var_ei];
    // On a boss floor this runs below zero without ending the spawning, since bobj 0 keeps the
    // spawner open; set_param sets the count anew on the next floor.
    f.Line(15); me[g_var_count] -= 1;
}

GAME_EVENT(o_survival, Step, 0)
{
    f.Line(1); if (me[g_var_over] > 0) return;
    f.Line(2); global[g_var_surtime] += 1;
    // The order matters: the instance must be known to exist before its hp is read.
    f.Line(3); if (!(me[g_var_boss] != kNoInstance && f.Call(g_fn_instance_exists, me[g_var_boss]) && me[g_var_boss][g_var_hp] <= 0)) return;
    // Cleared first, so that a beaten boss whose instance is still there in the next step does not
    // advance the floor again.
    f.Line(4); me[g_var_boss] = kNoInstance;
    // The enemies left die without counting as kills.
    for (GameWith with(f, OBJ_o_enemy); with.Next();) {
        f.Line(5); f.Call(g_fn_event_user, 5);
    }
    // A partner who is out comes back after each boss.
    f.Line(7); if (me[g_var_step] % 5 == 0 && global[g_var_two] && global[g_var_rest][0] + global[g_var_rest][1] == 1) {
        for (int32_t i = 0; global[g_var_two] >= i; ++i) {
            // The sum of 1 tested above means exactly one of the two has no life left, so the loop
            // skips the living partner and stops after the first revival.
            f.Line(9); if (global[g_var_rest][i] != 0) continue;
            f.Line(10); global[g_var_rest][i] = 1;
            f.Line(11); const GameValue hero = f.Script(tsl_Script_create, 0, 0, me[g_var_pobj][global[g_var_role][i]]);
            f.Line(12); hero[g_var_n] = i;
            // The script acts on the instance that calls it, so it has to run as the new hero and
            // not as this controller.
            for (GameWith with(f, hero); with.Next();) {
                f.Line(13); f.Script(tsl_Script_anim_switch, kBorn);
            }
            // Half of the 125 that Create gives each player.
            f.Line(14); global[g_var_hp][i] = 62.5;
            break;
        }
    }
    f.Line(18); if (me[g_var_step] == kLastFloor) {
        f.Line(19); me[g_var_over] = 1;
        f.Line(20); me[g_var_lock] = 1;
        f.Line(21); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
        f.Line(22); f.Script(tsl_Script_play_sound, SND_jingle, 3);
        // A negative alarm never fires, so no enemy comes in after the last boss.
        f.Line(23); me[g_var_alarm][0] = -1;
    } else {
        // Replaces whatever was left of the spawner's countdown, which gives a pause of 100 steps
        // before the next floor's first enemy.
        f.Line(25); me[g_var_alarm][0] = 100;
        f.Line(26); f.Script(tsl_Script_play_sound, SND_confirm, 3);
        // Must come before SetParam, which reads the new floor number.
        f.Line(27); me[g_var_step] += 1;
        f.Line(28); SetParam(f);
    }
}

// An enemy was killed; the last kill of a normal floor starts the next.
GAME_EVENT(o_survival, Other, 10)
{
    // Floor 1 starts with 4, and its fourth kill brings this to 0 and opens floor 2. On a boss
    // floor bobj is not negative, so the kills there change the number but cannot end the floor.
    f.Line(1); me[g_var_last] -= 1;
    f.Line(2); if (me[g_var_bobj] < 0 && me[g_var_last] == 0) {
        f.Line(3); me[g_var_step] += 1;
        f.Line(4); SetParam(f);
        f.Line(5); me[g_var_alarm][0] = 30;
        f.Line(6); f.Script(tsl_Script_play_sound, SND_confirm, 3);
    }
}

GAME_EVENT(o_survival, Draw, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_show_en_text, 32, 188, kSurvival);
    f.Line(3); f.Script(tsl_Script_show_en_text, 160, 188, me[g_var_ceng], 1);
    // Minutes:seconds.steps, the last two digits counting steps (00-59).
    f.Line(4); const GameValue frames = global[g_var_surtime] % 60;
    // With surtime 7384 the steps are 7384 % 60 = 4, s is floor(123.07) = 123, m is floor(123 /
    // 60) = 2 and s becomes 3: the time reads 2:03.04. m must be taken before s is reduced.
    f.Line(5); GameValue s = f.Call(g_fn_floor, global[g_var_surtime] / 60);
    f.Line(6); const GameValue m = f.Call(g_fn_floor, s / 60);
    f.Line(7); s = s % 60;
    f.Line(8); f.Script(tsl_Script_show_en_text, 248, 188, f.Call(g_fn_string, m), 2);
    f.Line(9); f.Script(tsl_Script_show_en_text, 246.5, 188, kColon);
    f.Line(10); f.Script(tsl_Script_show_en_text, 252, 188, f.Script(tsl_Script_num_string, s, 2));
    f.Line(11); f.Script(tsl_Script_show_en_text, 266.5, 188, kDot);
    f.Line(12); f.Script(tsl_Script_show_en_text, 272, 188, f.Script(tsl_Script_num_string, frames, 2));
    f.Line(13); if (me[g_var_over] == 1) {
        f.Line(14); f.Script(tsl_Script_show_en_text, f.Script(tsl_Script_cam_x) + 160, 210, kSuccess, 1, kColorYellow, 2, 2);
        return;
    }
    f.Line(15); if (me[g_var_over] == 2) {
        f.Line(16); f.Script(tsl_Script_show_en_text, f.Script(tsl_Script_cam_x) + 160, 210, kFailure, 1, kColorRed, 2, 2);
        return;
    }
    // The portrait, name and bar need a living instance to read from, so nothing more is drawn
    // without one.
    f.Line(17); if (!(me[g_var_boss] != kNoInstance && f.Call(g_fn_instance_exists, me[g_var_boss]))) return;
    f.Line(18); const GameValue boss = me[g_var_boss];
    f.Line(19); f.Call(g_fn_draw_sprite, SPR_enemy_portraits, boss[g_var_head], 8, 204);
    f.Line(20); f.Script(tsl_Script_show_en_text, 26, 205, boss[g_var_name]);
    // Above 285 the bar is scaled: 100 of 400 health gives 100 / 400 * 285 = 71.25, rounded up to
    // 72. Rounding up keeps at least one unit showing while any health is left. Smaller bosses get
    // one unit per point.
    f.Line(21); if (boss[g_var_maxhp] > kBarWidth) {
        f.Script(tsl_Script_draw_bar, 26, 214, f.Call(g_fn_ceil, boss[g_var_hp] / boss[g_var_maxhp] * kBarWidth), kBarWidth, kBarColour);
    } else {
        f.Line(22); f.Script(tsl_Script_draw_bar, 26, 214, boss[g_var_hp], boss[g_var_maxhp], kBarColour);
    }
}
