// Events of o_item04: the pickup of 60 points of health.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item04, Create, 0)
{
    Pickup_Get(f, kHealthPickup(60));
    return f.Return();
}
