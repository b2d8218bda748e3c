#include "game/heroes/BruloMoves.h"

namespace brulo {

namespace {

const GameString kChurt2("churt2");
const GameString kDiaup4("diaup4");

} // namespace

void Switch(GameFunction& f, const GameString& state)
{
    f.Script(tsl_Script_anim_switch, state);
}

void Sound(GameFunction& f, int32_t sound, int32_t priority)
{
    f.Script(tsl_Script_play_sound, sound, priority);
}

void Deact(GameFunction& f)
{
    f.Script(tsl_Script_deact_hitbox);
}

void CleanCombo(GameFunction& f)
{
    f.CallValue(f.me[g_var_clean_combo]);
}

void StopMoving(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_xspd] = 0;
    me[g_var_yspd] = 0;
}

void PayMagic(GameFunction& f, const VariableSlotRecord& cost)
{
    auto& me = f.me;
    global[g_var_mp][me[g_var_n]] -= me[cost];
    me[g_var_skilling] = 1;
}

void Spark(GameFunction& f, double ahead, double up)
{
    auto& me = f.me;
    const GameValue spark = f.Script(tsl_Script_create, me[g_var_x] + me[g_var_image_xscale] * ahead, me[g_var_y] - up, OBJ_o_eft02);
    spark[g_var_depth] = me[g_var_depth] - 1;
}

void EnemyBar(GameFunction& f, double count)
{
    auto& me = f.me;
    f.CallMember(GameValue(OBJ_o_stage), g_var_set_e_bar, me[g_var_n], me[g_var_catch_tag], count);
}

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
    Sound(f, kBlow, 3);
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
    const GameValue held = me[g_var_catch_tag], floor = me[g_var_y];
    for (GameWith with(f, held); with.Next();) {
        f.me[g_var_y] = floor;
        Switch(f, kDiaup4);
    }
    me[g_var_catch_tag] = kNoOne;
}

} // namespace brulo
