// The functions of the script file "common".
#include "game/Module/GameScripts_Code.h"

RValue* tsl_Script_window_size(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_num_string(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_en_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_zh_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_shadow_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_en_shadow_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_zh_shadow_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_create(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_create", self, result);
    frame.Line(51);
    // Every spawned instance starts at depth 0; its Create event has run when
    // this returns, so the caller's assignments afterwards win.
    const RValue depth = GameCall_Real(0);
    return GameCall_Builtin(self, other, result, g_fn_instance_create_depth,
                            {GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1), &depth, GameCall_Arg(argc, argv, 2)});
}

RValue* tsl_Script_draw_spr(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_play_sound(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_play_sound_loop(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_less_time(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_num_time(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_draw_black(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_draw_black_view(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_view_lerp(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_swing(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_background_x(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_background_y(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_coll_rect(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_coll_rect", self, result);
    frame.Line(143);
    // The last argument leaves the caller itself out of the test.
    const RValue notme = GameCall_Real(1);
    return GameCall_Builtin(self, other, result, g_fn_collision_rectangle,
                            {GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1), GameCall_Arg(argc, argv, 2),
                             GameCall_Arg(argc, argv, 3), GameCall_Arg(argc, argv, 4), GameCall_Arg(argc, argv, 5),
                             &notme});
}

