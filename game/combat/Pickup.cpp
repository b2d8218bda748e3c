/*
 * Gives a pickup its get method and carries out what get does for the hero passed to it. The
 * hero's n selects the entry of the global arrays that changes.
 */
#include "game/combat/Pickup.h"
#include "game/Module/GameStrings.h"

namespace {
constexpr double kFullHealth = 125;
} // namespace

void Pickup_Create(GameFunction& f, int32_t getCode)
{
    f.Line(1); f.me[g_var_get] = f.Method(getCode);
}

void Pickup_Get(GameFunction& f, const PickupKind& kind)
{
    const GameValue hero = f.Arg(0);
    // A refused hero leaves before anything changes, so the pickup stays in place.
    f.Line(1); if (kind.onlyFor >= 0 && hero[g_var_object_index] != kind.onlyFor) return;
    f.Line(2); for (GameWith with(f, hero); with.Next();) f.Script(tsl_Script_anim_switch, kSquat2);
    const GameValue n = hero[g_var_n];
    switch (kind.change) {
    case PickupChange::Weapon: f.Line(3); global[g_var_wpn][n] = kind.amount; break;
    case PickupChange::FullHealth: f.Line(3); global[g_var_hp][n] = kFullHealth; break;
    // From hp 100, an amount of 40 gives 125, not 140.
    case PickupChange::Health: f.Line(3); global[g_var_hp][n] = Math_Min(global[g_var_hp][n] + kind.amount, kFullHealth); break;
    case PickupChange::Lives: f.Line(3); global[g_var_rest][n] += kind.amount; break;
    }
    f.Line(4); f.Script(tsl_Script_play_sound, kind.sound, 3);
    f.Line(5); f.Call(g_fn_instance_destroy);
}
