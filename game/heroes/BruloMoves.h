// What Brulo's move handlers share besides the hero parent's actions: his
// sounds, and the blows, slams and releases the grab chain and the specials
// repeat.
#pragma once

#include "game/heroes/Heroes_Code.h"
#include "game/player/HeroActions.h"
#include "game/player/HeroHitbox.h"
#include "game/player/HeroMethod.h"

#include <cstdint>

namespace brulo {

// Sounds: the swing, the blow on a held enemy, the throw, the leap, the
// shout of a power move, the dash and the spin.
inline constexpr int32_t kSwing = 43;
inline constexpr int32_t kBlow = 20;
inline constexpr int32_t kThrowSound = 18;
inline constexpr int32_t kLeap = 22;
inline constexpr int32_t kShout = 23;
inline constexpr int32_t kDash = 39;
inline constexpr int32_t kSpin = 41;

void Quake(GameFunction& f, double steps);
// The held enemy takes damage and hangs hurt in Brulo's hands.
void HurtHeld(GameFunction& f, double damage);
// A slam on landing: the blow's hitbox and spark, the damage to the held
// enemy, the HUD and the screen shake.
void Slam(GameFunction& f, const HeroHitbox& hitbox, double damage, double quake);
// Brulo hops back after a slam.
void HopBack(GameFunction& f);
// The slam is over: Brulo goes on to next, the enemy bounces off the floor
// and is his no more.
void ReleaseSlammed(GameFunction& f, const GameString& next);

} // namespace brulo
