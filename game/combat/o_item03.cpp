// Events of o_item03: the pickup of full health.
#include "game/combat/Pickup.h"

GAME_METHOD(get, o_item03, Create, 0)
{
    Pickup_Get(f, PickupKind{-1, PickupChange::FullHealth, 0, 40});
    return f.Return();
}
