// Events of o_item04: the pickup of 60 points of health.
#include "game/combat/Pickup.h"
