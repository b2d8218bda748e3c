// Events of o_enemy06a and the methods they declare: "Zeffa", the family 06
// fighter. It punches in combos that go on only while they land, loops round
// the hero, leaps with a kick at a hero who jumps near it (once until it is
// hurt again), and placed in a room may wait hidden and drop onto a hero.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// The leap kick answers a jumping hero this near on x.
constexpr double kLeapReach = 32;
// The fist strikes from the punch's frame 1 to its frame 2.
constexpr ComboFist kFist{1, 2, 9, -17, SPR_box_low};

// A hero in the air, hittable, near on x and on the depth line, with the
// leap armed: the enemy crouches for it.
bool LeapAtJumper(GameFunction& f)
{
    auto& me = f.me;
    f.Line(60); if (!me[g_var_ski] || me[g_var_ax] > kLeapReach || me[g_var_ay] > me[g_var_aydis]) return false;
    f.Line(61); if (me[g_var_tag][g_var_anim_event] != 3 || me[g_var_tag][g_var_miss]) return false;
    f.Line(62); f.Script(tsl_Script_anim_switch, kSquat2);
    return true;
}

} // namespace

FrameOffset EnemyFighter::OffsetOf_o_enemy06a(double frame)
{
    if (frame == 2) return {-3, 0};
    if (frame == 3) return {-4, 0};
    if (frame == 16) return {-2, 0};
    return {};
}

GAME_EVENT(o_enemy06a, Create, 0)
{
    CreateFighter(f, kZeffa, {.mask = {2, 122}, .name = 4, .hp = {5, 50}, .walk = {7, 1, 0.85}, .user = 15, .numbers = {{3, g_var_head, 7}, {6, g_var_stand_tm, 12}, {11, g_var_atk_dis, 24}, {12, g_var_cnum, 0}, {13, g_var_ski, 1}, {14, g_var_ap, 8}}});
    f.Line(17); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy06a_Create_0);
}

// Two punches more follow the first only while each lands; the fourth
// knocks down. A miss with the hero still in reach starts a fresh combo.
GAME_METHOD(punch_update, o_enemy06a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    ComboPunchUpdate(f, frame, kFist);
    return f.Return();
}

// The leap drifts back from the side it faces, untouchable at first; the
// kick is spent until the enemy is hurt again.
GAME_METHOD(airkick_start, o_enemy06a, Other, 10)
{
    f.Line(37); me[g_var_ski] = 0;
    f.Line(38); me[g_var_yspd] = -5;
    f.Line(39); me[g_var_xspd] = -me[g_var_image_xscale] * 0.5;
    f.Line(40); me[g_var_miss] = 1;
    return f.Return();
}

// The kick strikes from frame 1 and ends at frame 3, when hits count again.
GAME_METHOD(airkick_update, o_enemy06a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(43); if (frame == 1) {
        f.Line(44); f.Script(tsl_Script_act_hitbox, 7, -23, SPR_box_kick, me[g_var_ap] + 8, SND_hit, 1, me[g_var_aydis], 1);
    } else if (frame == 3) {
        f.Line(46); me[g_var_miss] = 0;
        f.Line(47); f.Script(tsl_Script_deact_hitbox);
    }
    return f.Return();
}

GAME_METHOD(down_start, o_enemy06a, Other, 10)
{
    Appear(f, 50);
    f.Line(53); f.Script(tsl_Script_act_hitbox, 1, -5, SPR_box_low, me[g_var_ap] + 6, SND_hit, 1, me[g_var_aydis] + 1, 1);
    return f.Return();
}

GAME_EVENT(o_enemy06a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___66, CODE_Script____struct___66_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait3, f.Struct(g_var____struct___67, CODE_Script____struct___67_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___68, CODE_Script____struct___68_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___69, CODE_Script____struct___69_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___70, CODE_Script____struct___70_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 12)}, {g_var_time, f.Array(6, 18, 24)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kSquat2, f.Struct(g_var____struct___71, CODE_Script____struct___71_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(5)}, {g_var_time, f.Array(4)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_squat2_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kAirkick, f.Struct(g_var____struct___72, CODE_Script____struct___72_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(13, 14, 15, 16, 17)}, {g_var_time, f.Array(4, 18, 24, 30, 200)}, {g_var_start, me[g_var_airkick_start]}, {g_var_update, me[g_var_airkick_update]}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kDown, f.Struct(g_var____struct___73, CODE_Script____struct___73_tsl_Object_o_enemy06a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(17)}, {g_var_start, me[g_var_down_start]}}));
}

// The family's ground decisions; the drop from hiding ends its step
// without moving.
GAME_EVENT(o_enemy06a, Other, 12)
{
    f.Line(1); const GameValue anim = f.me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) WaitRevealed(f);
    else if (anim == kWait3) { if (WaitAmbush(f)) return; }
    else if (anim == kStand) Stand(f, kPunch, ComboReset);
    else if (anim == kWalk) Walk(f, LeapAtJumper);
    else if (anim == kWalk2) Walk2(f, LeapAtJumper);
    f.Line(70); Move(f, true);
}

// The leap and the drop land into the crouch, their hitbox gone.
GAME_EVENT(o_enemy06a, Other, 13)
{
    f.Line(1); if (Land(f, kAirkick, kSquat, true)) return;
    f.Line(2); if (Land(f, kDown, kSquat, true)) return;
    f.Line(3); f.Call(g_fn_event_inherited);
}

// Being hurt arms the leap kick again.
GAME_EVENT(o_enemy06a, Other, 14)
{
    f.Line(1); f.me[g_var_ski] = 1;
}
