// Events of o_hitbox_e: the melee hit area that its owner carries; the owner's
// scripts fill its record.
#include "game/combat/CombatShared.h"

void tsl_Object_o_hitbox_e_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_hitbox_e_Create_0, self, other);
    Combat_NewHitRecord(f);
}

void tsl_Object_o_hitbox_e_CleanUp_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_hitbox_e_CleanUp_0, self, other);
    Combat_FreeHitRecord(f);
}
