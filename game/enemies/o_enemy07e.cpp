// Events of o_enemy07e: a stat variant of its family's fighter.
#include "game/enemies/EnemyStatVariants.h"

void tsl_Object_o_enemy07e_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    EnemyStatVariant_Create(CODE_Object_o_enemy07e_Create_0, self, other, OBJ_o_enemy07e);
}
