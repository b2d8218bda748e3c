// Events of o_item05: the pickup of 35 points of health.
#include "game/combat/Pickup.h"
