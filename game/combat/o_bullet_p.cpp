// Events of o_bullet_p, the root of its side's projectiles: the hit record, and
// the removal once the projectile has left the view. Children run the Step
// through event_inherited after their own motion.
#include "game/combat/CombatShared.h"

void tsl_Object_o_bullet_p_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_bullet_p_Create_0, self, other);
    Combat_NewProjectileRecord(f);
}

void tsl_Object_o_bullet_p_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_bullet_p_Step_0, self, other);
    Combat_RemoveOffCamera(f);
}

void tsl_Object_o_bullet_p_CleanUp_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_bullet_p_CleanUp_0, self, other);
    Combat_FreeHitRecord(f);
}
