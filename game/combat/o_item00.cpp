// Events of o_item00: the pickup of Tarren's weapon.
#include "game/combat/Pickup.h"
