// Events of o_item02: the pickup of Brulo's weapon.
#include "game/combat/Pickup.h"
