// Events of o_blt_p03: a projectile that slows to 85 percent of its speed
// each step and may climb or sink by yspd while its shadow keeps to the
// launch line; drawn with a red copy of its first frame.
#include "game/combat/CombatShared.h"

void tsl_Object_o_blt_p03_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p03_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_alarm][0] = 20;
    f.Line(3); f.Script(tsl_Script_play_sound, 22, 2);
    f.Line(4); me[g_var_sfx] = 20;
    f.Line(5); me[g_var_kind] = 0;
    f.Line(6); me[g_var_spd] = 8;
    f.Line(7); me[g_var_yspd] = 0;
}

void tsl_Object_o_blt_p03_Alarm_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p03_Alarm_0, self, other);
    f.Line(1); f.Call(g_fn_instance_destroy);
}

void tsl_Object_o_blt_p03_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p03_Step_0, self, other);
    auto& me = f.me;
    f.Line(1); Combat_Fly(f);
    f.Line(2); me[g_var_spd] = f.Call(g_fn_lerp, me[g_var_spd], 0, 0.15);
    f.Line(3); me[g_var_y] += me[g_var_yspd];
    f.Line(4); f.Call(g_fn_event_inherited);
}

void tsl_Object_o_blt_p03_Other_10(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p03_Other_10, self, other);
    Combat_ImpactSpark(f, -16);
}

void tsl_Object_o_blt_p03_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p03_Draw_0, self, other);
    Combat_DrawRedCopy(f, 0);
}
