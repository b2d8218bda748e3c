// Events of o_item08: the pickup of two lives.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item08, Create, 0)
{
    Pickup_Get(f, kLifePickup(2));
    return f.Return();
}
