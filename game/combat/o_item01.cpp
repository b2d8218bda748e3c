// Events of o_item01: the pickup of Kesh's weapon.
#include "game/combat/Pickup.h"
