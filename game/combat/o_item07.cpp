// Events of o_item07: the pickup of one life.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item07, Create, 0)
{
    Pickup_Get(f, kLifePickup(1));
    return f.Return();
}
