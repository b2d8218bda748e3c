// The functions of the script file "main": movement on the floor against the
// invisible walls, the collision mask's half width, the view test, hitboxes,
// projectiles, afterimages and the move to the next stage.
//
// The floor model: by is the depth line a character stands on, by - y its
// height; wall tests use the footprint from column x - hw to x + hw - 1 and
// rows by - 2 to by + 1, against instances of the blocker object o_block.
#include "game/Module/GameScripts_Code.h"

#include "graphics/backend/DrawState.h"
#include "world/builtins/Builtins_Instance.h"

namespace {

// Fall speed limit in pixels a step.
constexpr double kMaxFall = 7;
constexpr int32_t kNoOne = -4;
// The ground shadow: its alpha, the height above which it stops shrinking
// and the height at which it would vanish.
constexpr float kShadowAlpha = 0.4f;
constexpr double kShadowTop = 30;
constexpr double kShadowBase = 50;

} // namespace

GAME_SCRIPT(draw_bar)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), fill = f.Arg(2), width = f.Arg(3), colour = f.Arg(4);
    f.Line(2); f.Call(g_fn_draw_sprite_stretched_ext, SPR_gauge_frame, 0, x - 1, y - 1, width + 2, 6, kColorWhite, 1);
    f.Line(4); if (fill > 0) f.Call(g_fn_draw_rectangle_colour, x, y, x + fill - 1, y + 3, colour, colour, colour, colour, 0);
    return f.Return();
}

GAME_SCRIPT(set_mask)
{
    const GameArgument mask = f.Arg(0);
    f.Line(8); me[g_var_mask_index] = mask;
    f.Line(9); me[g_var_hw] = (me[g_var_bbox_right] - me[g_var_bbox_left] + 1) / 2;
    return f.Return();
}

GAME_SCRIPT(deact_hitbox)
{
    f.Line(13); if (me[g_var_hitbox] != kNoOne) {
        f.Line(14); f.Direct(TSL_InstanceDestroy, me[g_var_hitbox]); me[g_var_hitbox] = kNoOne;
    }
    return f.Return();
}

GAME_SCRIPT(act_hitbox)
{
    const GameArgument dx = f.Arg(0), dy = f.Arg(1), sprite = f.Arg(2), ap = f.Arg(3), sfx = f.Arg(4), kind = f.Arg(5),
                    dis = f.Arg(6), xd = f.Arg(7);
    f.Line(28); f.Script(tsl_Script_deact_hitbox);
    f.Line(29); me[g_var_hitbox] = f.Script(tsl_Script_create, me[g_var_x] + me[g_var_image_xscale] * dx, me[g_var_y] + dy, me[g_var_hb]);
    f.Line(30); me[g_var_hitbox][g_var_dx] = dx;
    f.Line(31); me[g_var_hitbox][g_var_dy] = dy;
    f.Line(32); me[g_var_hitbox][g_var_sprite_index] = sprite;
    f.Line(33); me[g_var_hitbox][g_var_image_xscale] = me[g_var_image_xscale];
    f.Line(34); me[g_var_hitbox][g_var_owner] = me[g_var_id];
    f.Line(35); me[g_var_hitbox][g_var_ap] = ap;
    f.Line(36); me[g_var_hitbox][g_var_sfx] = sfx;
    f.Line(37); me[g_var_hitbox][g_var_kind] = kind;
    f.Line(38); me[g_var_hitbox][g_var_by] = me[g_var_by];
    f.Line(39); me[g_var_hitbox][g_var_dis] = dis;
    f.Line(40); if (xd == 1) {
        f.Line(41); me[g_var_hitbox][g_var_xd] = me[g_var_image_xscale];
    } else {
        f.Line(43); me[g_var_hitbox][g_var_xd] = xd;
    }
    // The ninth argument's presence makes the attack unblockable; its value
    // is not read.
    f.Line(46); if (f.ArgCount() == 9) me[g_var_hitbox][g_var_pow] = 1;
    return f.Return();
}

// A wall within the probe snaps x to a whole pixel and steps it until the
// column ahead of the footprint touches the wall; xspd is left alone.
GAME_SCRIPT(move_x)
{
    f.Line(50); if (me[g_var_xspd] == 0) return f.Return(0);
    f.Line(51); const GameValue d = Math_Sign(me[g_var_xspd]) * Math_Max(Math_Abs(me[g_var_xspd]), 1);
    f.Line(52); if (d > 0) {
        f.Line(53); if (f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw], me[g_var_by] - 2, me[g_var_x] + me[g_var_hw] - 1 + d, me[g_var_by] + 1, OBJ_o_block, 1)) {
            f.Line(55); me[g_var_x] = f.Call(g_fn_floor, me[g_var_x]);
            f.Line(56); while (!f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw], me[g_var_by] - 2, me[g_var_x] + me[g_var_hw], me[g_var_by] + 1, OBJ_o_block, 1)) me[g_var_x] += 1;
            f.Line(57); return f.Return(1);
        }
    } else {
        f.Line(60); if (f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw] + d, me[g_var_by] - 2, me[g_var_x] + me[g_var_hw] - 1, me[g_var_by] + 1, OBJ_o_block, 1)) {
            f.Line(62); me[g_var_x] = f.Call(g_fn_ceil, me[g_var_x]);
            f.Line(63); while (!f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw] - 1, me[g_var_by] - 2, me[g_var_x] + me[g_var_hw] - 1, me[g_var_by] + 1, OBJ_o_block, 1)) me[g_var_x] -= 1;
            f.Line(64); return f.Return(1);
        }
    }
    f.Line(67); me[g_var_x] += me[g_var_xspd];
    f.Line(68); return f.Return(0);
}

// The height by - y is kept through the move; the depth tests cover only
// the footprint's edge row on the side of motion and the rows ahead of it.
GAME_SCRIPT(move_y)
{
    f.Line(71); if (me[g_var_yspd] == 0) return f.Return(0);
    f.Line(72); const GameValue d = Math_Sign(me[g_var_yspd]) * Math_Max(Math_Abs(me[g_var_yspd]), 1); const GameValue h = me[g_var_by] - me[g_var_y];
    f.Line(73); if (d > 0) {
        f.Line(74); if (f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw], me[g_var_by] + 1, me[g_var_x] + me[g_var_hw] - 1, me[g_var_by] + 1 + d, OBJ_o_block, 1)) {
            f.Line(76); me[g_var_by] = f.Call(g_fn_floor, me[g_var_by]);
            f.Line(77); while (!f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw], me[g_var_by] + 1, me[g_var_x] + me[g_var_hw] - 1, me[g_var_by] + 2, OBJ_o_block, 1)) me[g_var_by] += 1;
            f.Line(78); me[g_var_y] = me[g_var_by] - h;
            f.Line(79); return f.Return(1);
        }
    } else {
        f.Line(81); if (f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw], me[g_var_by] - 2 + d, me[g_var_x] + me[g_var_hw] - 1, me[g_var_by] - 2, OBJ_o_block, 1)) {
            f.Line(83); me[g_var_by] = f.Call(g_fn_ceil, me[g_var_by]);
            f.Line(84); while (!f.Script(tsl_Script_coll_rect, me[g_var_x] - me[g_var_hw], me[g_var_by] - 3, me[g_var_x] + me[g_var_hw] - 1, me[g_var_by] - 2, OBJ_o_block, 1)) me[g_var_by] -= 1;
            f.Line(85); me[g_var_y] = me[g_var_by] - h;
            f.Line(86); return f.Return(1);
        }
    }
    f.Line(89); me[g_var_by] += me[g_var_yspd];
    f.Line(90); me[g_var_y] = me[g_var_by] - h;
    f.Line(91); return f.Return(0);
}

GAME_SCRIPT(move_air_y)
{
    const GameArgument fall = f.Arg(0);
    f.Line(95); if (fall) me[g_var_yspd] = Math_Min(me[g_var_yspd] + me[g_var_grav], kMaxFall);
    // Landed: yspd is left for the caller to clear.
    f.Line(98); if (me[g_var_yspd] > 0 && me[g_var_y] + me[g_var_yspd] >= me[g_var_by]) {
        f.Line(99); me[g_var_y] = me[g_var_by]; return f.Return(1);
    }
    f.Line(101); me[g_var_y] += me[g_var_yspd];
    f.Line(102); return f.Return(0);
}

// A filled ellipse on the depth line, wider to the left than to the right
// and deeper below the line than above, shrinking with the height.
GAME_SCRIPT(draw_shadow)
{
    f.Line(105); GR_Draw_Set_Alpha(kShadowAlpha);
    f.Line(106); const GameValue h = me[g_var_by] - me[g_var_y];
    GameValue s;
    f.Line(107); if (h > kShadowTop) {
        f.Line(108); s = 0.4;
    } else {
        f.Line(110); s = (kShadowBase - h) / kShadowBase;
    }
    f.Line(112); f.Call(g_fn_draw_ellipse_colour, me[g_var_x] - 10 * s, me[g_var_by] - 4 * s, me[g_var_x] + 9 * s, me[g_var_by] + 3 * s, 0, 0, 0);
    f.Line(113); GR_Draw_Set_Alpha(1);
    return f.Return();
}

GAME_SCRIPT(in_view)
{
    f.Line(116); GameValue m = 0;
    if (f.ArgCount() > 0) {
        f.Line(118); m = f.Arg(0);
    }
    f.Line(120); const GameValue cx = f.Script(tsl_Script_cam_x);
    f.Line(121); return f.Return(me[g_var_bbox_right] >= cx + m && me[g_var_bbox_left] <= cx + kViewWidth - m);
}

// The afterimage is drawn just behind the character.
GAME_SCRIPT(create_shadow)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), image = f.Arg(2);
    f.Line(124); const GameValue s = f.Script(tsl_Script_create, x, y, me[g_var_shadow]);
    f.Line(125); f.CallMember(s, g_var_init, me[g_var_sprite_index], image, me[g_var_image_xscale], me[g_var_depth] + 1);
    return f.Return();
}

// The projectile is drawn just in front of the shooter.
GAME_SCRIPT(create_bullet)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), object = f.Arg(2), ap = f.Arg(3);
    f.Line(128); const GameValue b = f.Script(tsl_Script_create, x, y, object);
    f.Line(129); b[g_var_owner] = me[g_var_id];
    f.Line(130); b[g_var_image_xscale] = me[g_var_image_xscale];
    f.Line(131); b[g_var_by] = me[g_var_by];
    f.Line(132); b[g_var_depth] = me[g_var_depth] - 0.1;
    f.Line(133); b[g_var_ap] = ap;
    f.Line(135); if (f.ArgCount() == 5) b[g_var_pow] = 1;
    f.Line(137); return f.Return(b);
}

// Players 0 to two (0: one player, 1: both) get a life and full gauges.
GAME_SCRIPT(next_stage)
{
    f.Line(140); global[g_var_stage] += 1;
    f.Line(141); for (GameValue i = 0; i <= global[g_var_two]; f.Line(141), i += 1) {
        f.Line(142); global[g_var_rest][i] += 1;
        f.Line(143); global[g_var_hp][i] = 125;
        f.Line(144); global[g_var_mp][i] = 60;
        f.Line(145); global[g_var_sp][i] = 0;
        f.Line(146); global[g_var_wpn][i] = 0;
    }
    f.Line(148); f.Call(g_fn_room_goto, ROOM_r_between);
    return f.Return();
}
