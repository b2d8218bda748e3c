// Events of o_eft01: a burst that plays its animation once.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_eft01, Create, 0)
{
    f.Line(1); f.me[g_var_image_speed] = 0.3;
}
