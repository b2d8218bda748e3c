// Events of o_stage and the methods they declare: what every stage director
// shares. The camera follows the players inside the director's lock window
// and shakes during a quake; the HUD shows each player's panel, the enemy
// they last hit and their combo; the methods spawn enemies and tell where
// players enter.
#include "game/stages/Stages_Code.h"
#include "game/Module/GameStrings.h"

namespace {

// Steps an enemy bar shows a living and a defeated enemy; the combo's window.
constexpr int32_t kBarLiving = 120;
constexpr int32_t kBarDefeated = 60;
constexpr int32_t kComboWindow = 80;
constexpr int32_t kMaxHits = 99;
constexpr int32_t kMaxGauge = 60;
constexpr int32_t kGaugeShare = 15;
// Catch-up speed toward a player standing outside the follow window, and
// how far inside the view's edge the other player is kept.
constexpr int32_t kCatchUp = 3;
constexpr int32_t kKeepInside = 6;

// HUD colours (0xBBGGRR).
constexpr double kHealthColour = 6856776;
constexpr double kMagicColour = 16277568;
constexpr double kPowerColour = 3150000;
constexpr double kPowerFullColour = 41215;
constexpr double kEnemyBarColour = 12369084;
constexpr int32_t kHealthWidth = 125;
constexpr int32_t kGaugeWidth = 60;
constexpr int32_t kHealthSlide = 4;

// Moves of the camera toward the one player p (step 4 of the follow).
void FollowOne(GameFunction& f, GameValue& cx)
{
    auto& me = f.me;
    f.Line(20); const GameValue p = f.Call(g_fn_instance_find, OBJ_o_player, 0);
    f.Line(21); if (me[g_var_px][p[g_var_n]] < 0) me[g_var_px][p[g_var_n]] = p[g_var_x];
    f.Line(22); const GameValue d = p[g_var_x] - me[g_var_px][p[g_var_n]];
    f.Line(23); if (d != 0) {
        f.Line(24); if ((d > 0 && p[g_var_x] > cx + me[g_var_cmax_x]) || (d < 0 && p[g_var_x] < cx + me[g_var_cmin_x])) cx = cx + d;
    } else {
        f.Line(26); if (p[g_var_x] > cx + me[g_var_cmax_x]) {
            cx = Math_Min(cx + kCatchUp, p[g_var_x] - me[g_var_cmax_x]);
        } else {
            f.Line(27); if (p[g_var_x] < cx + me[g_var_cmin_x]) cx = Math_Max(cx - kCatchUp, p[g_var_x] - me[g_var_cmin_x]);
        }
    }
    f.Line(29); me[g_var_px][p[g_var_n]] = p[g_var_x];
}

// Moves of the camera with both players (step 5): it follows the one whose
// move carries it, never pushing the other out past kKeepInside pixels.
void FollowTwo(GameFunction& f, GameValue& cx)
{
    auto& me = f.me;
    GameValue ps[2], d[2];
    for (int32_t i = 0; i < 2; ++i) {
        f.Line(32); const GameValue p = f.Call(g_fn_instance_find, OBJ_o_player, i);
        f.Line(33); ps[p[g_var_n].Int()] = p;
        f.Line(34); d[p[g_var_n].Int()] = p[g_var_x] - me[g_var_px][p[g_var_n]];
    }
    const GameValue right = cx + me[g_var_cmax_x];
    const GameValue left = cx + me[g_var_cmin_x];
    f.Line(36); if (d[0] * d[1] > 0) {
        f.Line(37); if (d[0] > 0) {
            f.Line(38); int32_t k = ps[1][g_var_x] > ps[0][g_var_x] ? 1 : 0;
            f.Line(39); if (ps[k][g_var_x] > right) {
                f.Line(40); if (ps[1 - k][g_var_x] > right && d[1 - k] > d[k]) k = 0;
                f.Line(41); cx = Math_Min(ps[1 - k][g_var_x] - kKeepInside, cx + d[k]);
            }
        } else {
            f.Line(44); int32_t k = ps[1][g_var_x] < ps[0][g_var_x] ? 1 : 0;
            f.Line(45); if (ps[k][g_var_x] < left) {
                f.Line(46); if (ps[1 - k][g_var_x] < left && d[1 - k] < d[k]) k = 0;
                f.Line(47); cx = Math_Max(ps[1 - k][g_var_x] + kKeepInside - kViewWidth, cx + d[k]);
            }
        }
    } else if (d[0] * d[1] < 0) {
        f.Line(51); const int32_t k = d[1] > 0 ? 1 : 0;
        f.Line(52); if (ps[k][g_var_x] > cx + me[g_var_cmax_x]) cx = Math_Min(ps[1 - k][g_var_x] - kKeepInside, cx + d[k]);
        f.Line(53); if (ps[1 - k][g_var_x] < cx + me[g_var_cmin_x]) cx = Math_Max(ps[k][g_var_x] + kKeepInside - kViewWidth, cx + d[1 - k]);
    } else if (d[0] != d[1]) {
        f.Line(55); const int32_t k = d[0] == 0 ? 1 : 0;
        f.Line(56); if (ps[k][g_var_x] > right && d[k] > 0) {
            cx = Math_Min(ps[1 - k][g_var_x] - kKeepInside, cx + d[k]);
        } else {
            f.Line(57); if (ps[k][g_var_x] < left && d[k] < 0) cx = Math_Max(ps[1 - k][g_var_x] + kKeepInside - kViewWidth, cx + d[k]);
        }
    }
    f.Line(59); me[g_var_px][0] = ps[0][g_var_x];
    f.Line(60); me[g_var_px][1] = ps[1][g_var_x];
}

// The panel of player i at (X, Y): everything but the enemy bar and combo
// when the player is out of lives. Gives false then.
bool DrawPanel(GameFunction& f, int32_t i, const GameValue& X, const GameValue& Y)
{
    auto& me = f.me;
    const GameValue role = global[g_var_role][i];
    f.Line(10); f.Call(g_fn_draw_sprite, SPR_hero_portraits, role, X, Y + 8);
    f.Line(11); f.Script(tsl_Script_show_en_text, X, Y, f.Call(g_fn_string, i + 1) + kPlayerMark, 0, me[g_var_pcol][i]);
    f.Line(12); f.Script(tsl_Script_show_en_text, X + 18, Y, me[g_var_pname][role]);
    f.Line(13); if (global[g_var_rest][i] == 0) {
        f.Line(14); f.Script(tsl_Script_show_en_text, X + 18, Y + 10, kGameOver, 0, kColorRed, 2, 2);
        return false;
    }
    f.Line(17); if (role == 1 && global[g_var_wpn][i] > 0) {
        f.Line(18); f.Call(g_fn_draw_sprite, SPR_weapon_icon, 0, X + 82, Y + 4);
        f.Line(19); f.Script(tsl_Script_show_en_text, X + 88, Y, global[g_var_wpn][i]);
    }
    f.Line(21); f.Script(tsl_Script_show_en_text, X + 144, Y, kLives + f.Call(g_fn_string, global[g_var_rest][i]), 2);
    f.Line(22); f.Script(tsl_Script_draw_bar, X + 18, Y + 10, me[g_var_show_hp][i], kHealthWidth, kHealthColour);
    f.Line(23); f.Script(tsl_Script_draw_bar, X + 18, Y + 18, global[g_var_mp][i], kGaugeWidth, kMagicColour);
    f.Line(24); f.Script(tsl_Script_draw_bar, X + 83, Y + 18, global[g_var_sp][i], kGaugeWidth, global[g_var_sp][i] < kMaxGauge ? GameValue(kPowerColour) : GameValue(kPowerFullColour));
    return true;
}

// The bar of the enemy player i hit last, blinking once it is defeated.
void DrawEnemyBar(GameFunction& f, int32_t i, const GameValue& X, const GameValue& Y)
{
    auto& me = f.me;
    f.Line(30); if (!(me[g_var_e_tm][i] > global[g_var_time] && (me[g_var_e_hp][i] > 0 || f.Script(tsl_Script_less_time, 3, 2)))) return;
    f.Line(31); f.Call(g_fn_draw_sprite, SPR_enemy_portraits, me[g_var_e_head][i], X, Y + 26);
    f.Line(32); if (me[g_var_e_hp][i] == 0) f.Call(g_fn_draw_sprite, SPR_defeat_mark, 0, X, Y + 26);
    f.Line(33); f.Script(tsl_Script_show_en_text, X + 18, Y + 27, me[g_var_e_name][i]);
    f.Line(34); if (me[g_var_e_maxhp][i] <= kHealthWidth) {
        f.Script(tsl_Script_draw_bar, X + 18, Y + 36, me[g_var_e_hp][i], me[g_var_e_maxhp][i], kEnemyBarColour);
    } else {
        f.Line(35); f.Script(tsl_Script_draw_bar, X + 18, Y + 36, f.Call(g_fn_ceil, me[g_var_e_hp][i] / me[g_var_e_maxhp][i] * kHealthWidth), kHealthWidth, kEnemyBarColour);
    }
}

} // namespace

GAME_EVENT(o_stage, Create, 0)
{
    f.Line(1); global[g_var_play] = 1;
    f.Line(2); me[g_var_depth] = -1500;
    f.Line(3); me[g_var_alpha] = 0;
    f.Line(4); me[g_var_step] = 0;
    f.Line(5); me[g_var_lock] = 0;
    f.Line(6); me[g_var_quake] = 0;
    f.Line(7); me[g_var_min_x] = 0;
    f.Line(8); me[g_var_max_x] = me[g_var_room_width] - kViewWidth;
    f.Line(9); me[g_var_max_y] = 196;
    f.Line(10); me[g_var_cmin_x] = 112;
    f.Line(11); me[g_var_cmax_x] = 208;
    f.Line(12); me[g_var_px] = f.Array(-1, -1);
    f.Line(13); me[g_var_pname] = f.Array(kTarren, kKesh, kBrulo);
    f.Line(14); me[g_var_pobj] = f.Array(OBJ_o_tarren, OBJ_o_kesh, OBJ_o_brulo);
    f.Line(15); me[g_var_pcol] = f.Array(16776960, 255);
    f.Line(16); me[g_var_e_id] = f.Array(0, 0);
    f.Line(17); me[g_var_e_head] = f.Array(0, 0);
    f.Line(18); me[g_var_e_name] = f.Array(kUnknown, kUnknown);
    f.Line(19); me[g_var_e_hp] = f.Array(0, 0);
    f.Line(20); me[g_var_e_maxhp] = f.Array(0, 0);
    f.Line(21); me[g_var_e_tm] = f.Array(0, 0);
    f.Line(22); me[g_var_show_hp] = f.Array(0, 0);
    f.Line(23); me[g_var_hit_time] = f.Array(0, 0);
    f.Line(24); me[g_var_hits] = f.Array(0, 0);
    f.Line(25); me[g_var_atime] = 80;
    f.Line(26); me[g_var_qx] = 0;
    f.Line(27); me[g_var_qy] = 0;
    f.Line(28); me[g_var_blk_y] = 200;
    f.Line(29); me[g_var_set_quake] = f.Method(CODE_Script_set_quake_tsl_Object_o_stage_Create_0);
    f.Line(30); me[g_var_set_e_bar] = f.Method(CODE_Script_set_e_bar_tsl_Object_o_stage_Create_0);
    f.Line(31); me[g_var_update_bar] = f.Method(CODE_Script_update_bar_tsl_Object_o_stage_Create_0);
    f.Line(32); me[g_var_come] = f.Method(CODE_Script_come_tsl_Object_o_stage_Create_0);
    f.Line(33); me[g_var_get_born_pos] = f.Method(CODE_Script_get_born_pos_tsl_Object_o_stage_Create_0);
    f.Line(34); me[g_var_random_y] = f.Method(CODE_Script_random_y_tsl_Object_o_stage_Create_0);
    f.Line(35); me[g_var_is_enemy_enough] = f.Method(CODE_Script_is_enemy_enough_tsl_Object_o_stage_Create_0);
}

// Without a positive duration the quake runs until a later call arms the
// alarm.
GAME_METHOD(set_quake, o_stage, Create, 0)
{
    const GameArgument duration = f.Arg(0);
    f.Line(38); me[g_var_quake] = 1;
    f.Line(39); me[g_var_vx] = f.Script(tsl_Script_cam_x);
    f.Line(40); me[g_var_vy] = f.Script(tsl_Script_cam_y);
    f.Line(41); if (duration > 0) me[g_var_alarm][11] = duration;
    return f.Return();
}

// A defeated enemy fills the power gauge once, on the first report that
// sees it at 0 hit points; later reports of the same defeat (a second
// player's hit, a throw landing on it) add nothing.
GAME_METHOD(set_e_bar, o_stage, Create, 0)
{
    const GameArgument n = f.Arg(0), enemy = f.Arg(1), count_hit = f.Arg(2);
    f.Line(45); if (!f.Call(g_fn_instance_exists, enemy)) return f.Return();
    f.Line(46); me[g_var_e_id][n] = enemy;
    f.Line(47); me[g_var_e_head][n] = enemy[g_var_head];
    f.Line(48); me[g_var_e_name][n] = enemy[g_var_name];
    f.Line(49); me[g_var_e_hp][n] = enemy[g_var_hp];
    f.Line(50); me[g_var_e_maxhp][n] = enemy[g_var_maxhp];
    f.Line(51); me[g_var_e_tm][n] = global[g_var_time] + (enemy[g_var_hp] > 0 ? kBarLiving : kBarDefeated);
    f.Line(52); if (count_hit) {
        f.Line(53); if (me[g_var_hit_time][n] <= global[g_var_time]) {
            me[g_var_hits][n] = 1;
        } else {
            f.Line(54); me[g_var_hits][n] = Math_Min(me[g_var_hits][n] + 1, kMaxHits);
        }
        f.Line(55); me[g_var_hit_time][n] = global[g_var_time] + kComboWindow;
    }
    f.Line(57); if (enemy[g_var_hp] == 0 && !f.Call(g_fn_variable_instance_exists, enemy, kGaugePaid)) {
        f.Line(58); enemy[g_var_gauge_paid] = true;
        f.Line(59); global[g_var_sp][n] = Math_Min(global[g_var_sp][n] + f.Call(g_fn_ceil, enemy[g_var_maxhp] / kGaugeShare), kMaxGauge);
    }
    f.Line(61); const GameValue m = 1 - n;
    f.Line(62); if (me[g_var_e_id][m] == enemy && me[g_var_e_tm][m] > global[g_var_time]) me[g_var_e_hp][m] = enemy[g_var_hp];
    return f.Return();
}

// A bar that has timed out is not brought back.
GAME_METHOD(update_bar, o_stage, Create, 0)
{
    const GameArgument enemy = f.Arg(0);
    f.Line(66); if (!f.Call(g_fn_instance_exists, enemy)) return f.Return();
    for (int32_t m = 0; m < 2; ++m) {
        f.Line(68); if (me[g_var_e_id][m] == enemy && me[g_var_e_tm][m] > global[g_var_time]) {
            f.Line(69); me[g_var_e_hp][m] = enemy[g_var_hp];
            f.Line(70); me[g_var_e_tm][m] = global[g_var_time] + (enemy[g_var_hp] > 0 ? kBarLiving : kBarDefeated);
        }
    }
    return f.Return();
}

GAME_METHOD(come, o_stage, Create, 0)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), by = f.Arg(2), object = f.Arg(3), state = f.Arg(4);
    f.Line(75); const GameValue e = f.Script(tsl_Script_create, x, y, object);
    for (GameWith with(f, e); with.Next();) {
        f.Line(77); me[g_var_by] = by;
        f.Line(78); me[g_var_miss] = 0;
        f.Line(79); me[g_var_visible] = true;
        f.Line(80); f.CallValue(me[g_var_view_dir]);
        f.Line(81); f.Script(tsl_Script_anim_switch, state);
    }
    f.Line(83); return f.Return(e);
}

GAME_METHOD(get_born_pos, o_stage, Create, 0)
{
    const GameArgument n = f.Arg(0);
    f.Line(87); return f.Return(f.Array(f.Script(tsl_Script_cam_x) + 144 + n * 32, me[g_var_min_y] + (me[g_var_max_y] - me[g_var_min_y]) / 2));
}

// Enemies waiting where they were placed are not fighting yet.
GAME_METHOD(is_enemy_enough, o_stage, Create, 0)
{
    const GameArgument count = f.Arg(0);
    f.Line(93); GameValue c = 0;
    for (GameWith with(f, OBJ_o_enemy); with.Next();) {
        f.Line(95); if (me[g_var_anim] != kWait && me[g_var_anim] != kWait2 && me[g_var_anim] != kWait3) {
            f.Line(96); c += 1;
            f.Line(97); if (c >= count) return f.Return(true);
        }
    }
    f.Line(100); return f.Return(false);
}

// The quake ends: the camera goes back where it stood unshaken.
GAME_EVENT(o_stage, Alarm, 11)
{
    f.Line(1); me[g_var_quake] = 0;
    f.Line(2); f.Script(tsl_Script_cam_set_pos, me[g_var_vx], me[g_var_vy]);
}

// End Step: the camera follows one or two players, shakes during a quake
// and stays inside the lock window, which moves with the shake.
GAME_EVENT(o_stage, Step, 2)
{
    f.Line(2); if (me[g_var_quake]) f.Script(tsl_Script_cam_set_pos, me[g_var_vx], me[g_var_vy]);
    f.Line(3); GameValue cx = f.Script(tsl_Script_cam_x);
    f.Line(4); GameValue cy = f.Script(tsl_Script_cam_y);
    f.Line(5); const GameValue players = f.Call(g_fn_instance_number, OBJ_o_player);
    f.Line(6); if (players == 1) {
        FollowOne(f, cx);
    } else {
        f.Line(7); if (players == 2) FollowTwo(f, cx);
    }
    f.Line(62); me[g_var_qx] = 0;
    f.Line(63); me[g_var_qy] = 0;
    f.Line(64); if (me[g_var_quake]) {
        f.Line(65); me[g_var_vx] = cx;
        f.Line(66); me[g_var_vy] = cy;
        f.Line(67); me[g_var_qx] = f.Call(g_fn_random_range, -1, 1);
        f.Line(68); me[g_var_qy] = f.Call(g_fn_random_range, -1, 1);
        f.Line(69); cx = cx + me[g_var_qx];
        f.Line(70); cy = cy + me[g_var_qy];
    }
    f.Line(72); cx = f.Call(g_fn_clamp, cx, me[g_var_min_x] + me[g_var_qx], me[g_var_max_x] + me[g_var_qx]);
    f.Line(73); f.Script(tsl_Script_cam_set_pos, cx, cy);
}

// The HUD: the bands, then each player's panel, enemy bar and combo; the
// displayed health slides toward the real one after it is drawn.
GAME_EVENT(o_stage, Draw, 0)
{
    f.Line(2); const GameValue cam_x = f.Script(tsl_Script_cam_x), cam_y = f.Script(tsl_Script_cam_y);
    f.Line(3); f.Call(g_fn_draw_rectangle_colour, cam_x, cam_y, cam_x + kViewWidth, cam_y + 48, kColorBlack, kColorBlack, kColorBlack, kColorBlack, false);
    f.Line(4); f.Call(g_fn_draw_rectangle_colour, cam_x, cam_y + me[g_var_blk_y], cam_x + kViewWidth, cam_y + 240, kColorBlack, kColorBlack, kColorBlack, kColorBlack, false);
    f.Line(5); const GameValue Y = cam_y + 4;
    for (int32_t i = 0; GameValue(i) <= global[g_var_two]; ++i) {
        f.Line(7); const GameValue X = cam_x + 8 + 158 * i;
        if (!DrawPanel(f, i, X, Y))
            continue;
        f.Line(26); if (me[g_var_show_hp][i] < global[g_var_hp][i]) {
            me[g_var_show_hp][i] = Math_Min(me[g_var_show_hp][i] + kHealthSlide, global[g_var_hp][i]);
        } else {
            f.Line(27); if (me[g_var_show_hp][i] > global[g_var_hp][i]) me[g_var_show_hp][i] = Math_Max(me[g_var_show_hp][i] - kHealthSlide, global[g_var_hp][i]);
        }
        DrawEnemyBar(f, i, X, Y);
        f.Line(37); if (me[g_var_hit_time][i] > global[g_var_time] && me[g_var_hits][i] > 1) {
            f.Line(38); const GameValue C = cam_x + 24 + 248 * i;
            f.Line(39); f.Script(tsl_Script_show_en_shadow_text, C, Y + 52, f.Call(g_fn_string, me[g_var_hits][i]), 2, kColorYellow, kColorBlack, 1, 2);
            f.Line(40); f.Script(tsl_Script_show_en_shadow_text, C + 8, Y + 52, kHits, 0, kColorWhite, kColorBlack, 1, 2);
        }
    }
}

// Draw GUI: the fade over the whole screen.
GAME_EVENT(o_stage, Draw, 64)
{
    f.Line(1); if (me[g_var_alpha] > 0) f.Script(tsl_Script_draw_black, me[g_var_alpha]);
}
