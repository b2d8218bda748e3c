// Events of o_item07: the pickup of one life.
#include "game/combat/Pickup.h"
