// Events of o_blt_p00a: the fireball with reaction class 1.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p00a, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.me[g_var_kind] = 1;
}
