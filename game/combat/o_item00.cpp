// Events of o_item00: the pickup of Tarren's weapon.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item00, Create, 0)
{
    Pickup_Get(f, kWeaponPickup(116, 1));
    return f.Return();
}
