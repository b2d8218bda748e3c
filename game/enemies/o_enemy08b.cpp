// Events of o_enemy08b: a stat variant of its family's fighter.
#include "game/enemies/EnemyStatVariants.h"

void tsl_Object_o_enemy08b_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    EnemyStatVariant_Create(CODE_Object_o_enemy08b_Create_0, self, other, OBJ_o_enemy08b);
}
