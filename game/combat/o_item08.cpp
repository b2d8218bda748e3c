// Events of o_item08: the pickup of two lives.
#include "game/combat/Pickup.h"
