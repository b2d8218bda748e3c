// Events of o_item03: the pickup of full health.
#include "game/combat/Pickup.h"
