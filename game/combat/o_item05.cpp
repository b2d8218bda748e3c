// Events of o_item05: the pickup of 35 points of health.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item05, Create, 0)
{
    Pickup_Get(f, kHealthPickup(35));
    return f.Return();
}
