/*
 * Strike and slam steps that several of Brulo's moves share. Slam chains the small helpers: it
 * stops him, opens the hitbox, damages whatever catch_tag names and shakes the stage.
 * ReleaseSlammed belongs after it, because it clears the catch_tag that HurtHeld reads.
 */
#include "game/heroes/BruloMoves.h"
#include "game/Module/GameStrings.h"

using namespace hero;

namespace brulo {

void Quake(GameFunction& f, double steps)
{
    f.CallMember(GameValue(OBJ_o_stage), g_var_set_quake, steps);
}

void HurtHeld(GameFunction& f, double damage)
{
    const GameValue held = f.me[g_var_catch_tag];
    for (GameWith with(f, held); with.Next();) {
        f.CallValue(f.me[g_var_get_hurt], damage);
        Switch(f, kChurt2);
    }
}

void Slam(GameFunction& f, const HeroHitbox& hitbox, double damage, double quake)
{
    StopMoving(f);
    Sound(f, SND_hit, 3);
    Hero_Hitbox(f, hitbox);
    Spark(f, 16, 0);
    HurtHeld(f, damage);
    EnemyBar(f, 1);
    Quake(f, quake);
}

void HopBack(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_xspd] = -GameValue(me[g_var_image_xscale]);
    me[g_var_yspd] = -2.8;
}

void ReleaseSlammed(GameFunction& f, const GameString& next)
{
    auto& me = f.me;
    Switch(f, next);
    // Tag and height are copied before the loop because f.me is the enemy inside it. The enemy is
    // set to Brulo's own y, so its bounce starts at his level.
    const GameValue held = me[g_var_catch_tag], floor = me[g_var_y];
    for (GameWith with(f, held); with.Next();) {
        f.me[g_var_y] = floor;
        Switch(f, kDiaup4);
    }
    me[g_var_catch_tag] = kNoOne;
}

void Punch(GameFunction& f, const GameValue& i, int hit, const HeroHitbox& hitbox)
{
    auto& me = f.me;
    f.Line(1); if (i == hit) {
        f.Line(2); Sound(f, SND_swing, 2);
        f.Line(3); Hero_Hitbox(f, hitbox);
    } else if (i == hit + 1) {
        f.Line(5); if (me[g_var_combo] == me[g_var_old_combo]) CleanCombo(f);
        f.Line(6); Deact(f);
    } else if (i == 0) {
        f.Line(8); Switch(f, kStand);
    }
}

} // namespace brulo
