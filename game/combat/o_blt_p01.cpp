// Events of o_blt_p01: a hero projectile with reaction class 3.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p01, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.me[g_var_kind] = 3;
}
