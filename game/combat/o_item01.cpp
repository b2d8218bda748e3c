// Events of o_item01: the pickup of Kesh's weapon.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item01, Create, 0)
{
    Pickup_Get(f, kWeaponPickup(63, 8));
    return f.Return();
}
