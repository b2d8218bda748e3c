// What every pickup's get(hero) does: a weapon pickup refuses the heroes it
// is not made for; otherwise the hero crouches, its player's entry changes,
// the sound plays and the pickup is gone.
#pragma once

#include "game/combat/Combat_Code.h"

enum class PickupChange
{
    Weapon,     // wpn[n] = amount
    FullHealth, // hp[n] = 125
    Health,     // hp[n] = min(hp[n] + amount, 125)
    Lives,      // rest[n] += amount
};

struct PickupKind
{
    int32_t onlyFor; // the hero object a weapon is made for; -1: any hero
    PickupChange change;
    double amount;
    int32_t sound;
};

// Binds get in a pickup's Create.
void Pickup_Create(GameFunction& f, int32_t getCode);
// The body of get(hero).
void Pickup_Get(GameFunction& f, const PickupKind& kind);

constexpr PickupKind kWeaponPickup(int32_t hero, double weapon) { return {hero, PickupChange::Weapon, weapon, 6}; }
constexpr PickupKind kHealthPickup(double amount) { return {-1, PickupChange::Health, amount, 40}; }
constexpr PickupKind kLifePickup(double lives) { return {-1, PickupChange::Lives, lives, 37}; }
