// Events of o_blt_p02: a thrown weapon that flies through its victims,
// leaving a spark on each, until it is off camera.
#include "game/combat/CombatShared.h"

void tsl_Object_o_blt_p02_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p02_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_play_sound, 3, 2);
    f.Line(3); me[g_var_spd] = 6;
    f.Line(4); me[g_var_sfx] = 0;
    f.Line(5); me[g_var_kind] = 0;
}

void tsl_Object_o_blt_p02_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p02_Step_0, self, other);
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

void tsl_Object_o_blt_p02_Other_10(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p02_Other_10, self, other);
    Combat_ImpactSpark(f, 0);
}

void tsl_Object_o_blt_p02_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p02_Draw_0, self, other);
    Combat_DrawWithShadow(f);
}
