/*
 * Turns a hitbox row into one act_hitbox call, deriving the depth reach from the hero's aydis;
 * only power rows pass the ninth argument.
 */
#include "game/player/HeroHitbox.h"

#include "game/player/Player_Code.h"

void Hero_Hitbox(GameFunction& f, const HeroHitbox& h)
{
    auto& me = f.me;
    const GameValue dis = me[g_var_aydis] * h.disScale + h.disAdd;
    if (h.power)
        f.Script(tsl_Script_act_hitbox, h.dx, h.dy, h.sprite, h.ap, h.sfx, h.kind, dis, h.direction, 1);
    else
        f.Script(tsl_Script_act_hitbox, h.dx, h.dy, h.sprite, h.ap, h.sfx, h.kind, dis, h.direction);
}
