// Events of o_item06: the pickup of 20 points of health.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item06, Create, 0)
{
    Pickup_Get(f, kHealthPickup(20));
    return f.Return();
}
