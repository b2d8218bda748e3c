// Events of o_enemy03a and the methods they declare: "Voskar", the family
// 03 fighter. In reach it punches, or now and then backs off and charges
// with a body rush.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// A walker in reach backs off to rush when random(100) is at least this.
constexpr double kRushDraw = 70;

// Passed to Walk as its last argument, so it settles what a walker in reach does next; kWalk2 is
// stepped without it and so never leads to a rush from here.
void BackOffOrStand(GameFunction& f)
{
    // A draw of 70 or more backs off, so about 30 walks in 100 that get here lead to a rush: 82
    // picks kWalk3, 41 picks kStand.
    f.Line(60); f.Script(tsl_Script_anim_switch, Random(f, 100) >= kRushDraw ? kWalk3 : kStand);
}

} // namespace

GAME_EVENT(o_enemy03a, Create, 0)
{
    // The first number of each entry counts in the same sequence as f.Line, which goes on with 15
    // below; the value comes after it. The ap of 12 set here is what rush_start builds its hitbox
    // from.
    CreateFighter(f, kVoskar, {.mask = {2, 87}, .name = 4, .hp = {5, 110}, .walk = {7, 0.9, 0.7}, .user = 13, .numbers = {{3, g_var_head, 17}, {6, g_var_stand_tm, 25}, {11, g_var_atk_dis, 32}, {12, g_var_ap, 12}}});
    f.Line(15); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy03a_Create_0);
}

// The rush charges ahead with a knock-down hitbox for its whole length.
GAME_METHOD(rush_start, o_enemy03a, Other, 10)
{
    // The sign of image_xscale gives the direction: facing left, -1 * 4 moves the fighter by -4 on
    // x.
    f.Line(28); me[g_var_xspd] = me[g_var_image_xscale] * 4;
    f.Line(29); me[g_var_yspd] = 0;
    // The rush is ended by the Other 12 event through StateTimeUp, not by the animation's own time
    // of 10.
    f.Line(30); me[g_var_act_time] = 40;
    f.Line(31); f.Script(tsl_Script_play_sound, SND_rush, 3);
    // With ap at 12 the fourth argument is 22. The hitbox stays active until the Other 12 event
    // removes it as the rush ends.
    f.Line(32); f.Script(tsl_Script_act_hitbox, 5, -19, 43, me[g_var_ap] + 10, 20, 1, me[g_var_aydis] + 2, 1);
    return f.Return();
}

// The structs copy the start and update methods out of the instance as they are built, so those
// must be set before this event runs.
GAME_EVENT(o_enemy03a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___74, CODE_Script____struct___74_tsl_Object_o_enemy03a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___75, CODE_Script____struct___75_tsl_Object_o_enemy03a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___76, CODE_Script____struct___76_tsl_Object_o_enemy03a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk2_start]}}));
    // The back-off shares the frames and times of kWalk; only its start method differs.
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk3, f.Struct(g_var____struct___77, CODE_Script____struct___77_tsl_Object_o_enemy03a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk3_start]}}));
    // The times are running totals: frame 11 shows from 6 to 18, twice as long as either frame 10.
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___78, CODE_Script____struct___78_tsl_Object_o_enemy03a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 10)}, {g_var_time, f.Array(6, 18, 24)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kRush, f.Struct(g_var____struct___79, CODE_Script____struct___79_tsl_Object_o_enemy03a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12)}, {g_var_time, f.Array(10)}, {g_var_start, me[g_var_rush_start]}, {g_var_update, me[g_var_rush_update]}}));
}

// Family 03 is sorted by its feet, y.
GAME_EVENT(o_enemy03a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) WaitRevealed(f);
    else if (anim == kStand) Stand(f, kPunch);
    else if (anim == kWalk) Walk(f, nullptr, BackOffOrStand);
    else if (anim == kWalk2) Walk2(f);
    else if (anim == kWalk3) { if (StateTimeUp(f)) f.Script(tsl_Script_anim_switch, kRush); }
    else if (anim == kRush) {
        if (StateTimeUp(f)) {
            // The hitbox goes before the switch, or the fighter would stand with the rush still
            // striking.
            f.Line(64); f.Script(tsl_Script_deact_hitbox);
            f.Line(65); f.Script(tsl_Script_anim_switch, kStand);
        }
    }
    Move(f, true);
}
