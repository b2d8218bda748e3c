// Events of o_item02: the pickup of Brulo's weapon.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item02, Create, 0)
{
    Pickup_Get(f, kWeaponPickup(111, 8));
    return f.Return();
}
