// Events of o_blt_e01: a thrown weapon at 4.5 pixels a step, straight ahead
// at its launch height; hero attacks on its depth line knock it out.
#include "game/combat/CombatShared.h"

namespace {
constexpr int32_t kDebrisStruck = 6;
constexpr int32_t kDebrisShot = 6;
} // namespace

void tsl_Object_o_blt_e01_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_e01_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_play_sound, 3, 2);
    f.Line(3); me[g_var_spd] = 4.5;
}

void tsl_Object_o_blt_e01_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_e01_Step_0, self, other);
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

void tsl_Object_o_blt_e01_Collision_o_bullet_p(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_e01_Collision_o_bullet_p, self, other);
    Combat_KnockOut(f, kDebrisShot, -16, true);
}

void tsl_Object_o_blt_e01_Collision_o_hitbox_p(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_e01_Collision_o_hitbox_p, self, other);
    Combat_KnockOut(f, kDebrisStruck, 0, false);
}

void tsl_Object_o_blt_e01_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_e01_Draw_0, self, other);
    Combat_DrawWithShadow(f);
}
