// Events of o_item06: the pickup of 20 points of health.
#include "game/combat/Pickup.h"
