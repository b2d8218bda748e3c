// Events of o_item05a: the drop that becomes the pickup of 35 points of health.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_item05a, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.me[g_var_item] = 76;
}
