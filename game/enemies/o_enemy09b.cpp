// Events of o_enemy09b: a stat variant of its family's fighter.
#include "game/enemies/EnemyStatVariants.h"

void tsl_Object_o_enemy09b_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    EnemyStatVariant_Create(CODE_Object_o_enemy09b_Create_0, self, other, OBJ_o_enemy09b);
}

void tsl_Object_o_enemy09b_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy09b_Draw_0, self, other);
    f.Line(1); f.Call(g_fn_event_inherited);
}
