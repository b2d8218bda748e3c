// What Brulo's move handlers share besides the hero parent's actions: his
// sounds, and the blows, slams and releases the grab chain and the specials
// repeat; also what the rows of his one-statement handlers name
// (GameCode_Entries.def).
#pragma once

#include "game/heroes/Heroes_Code.h"
#include "game/player/HeroActions.h"
#include "game/player/HeroHitbox.h"
#include "game/player/HeroMethod.h"
#include "game/player/HeroStates.h"

#include <cstdint>

namespace brulo {

// The standing collision mask, the landing, take-off and knock-down sounds
// and the weapon a knocked-down Brulo loses.
inline constexpr HeroLife kLife{122, 17, 22, 10, 108};

inline constexpr HeroHitbox kPunchBox{13, -13, 92, 5, 20, 0, 1, 0, 1, false};
inline constexpr HeroHitbox kPunch2Box{13, -19, 92, 8, 20, 0, 1, 0, 1, false};
inline constexpr HeroHitbox kAirkickBox{4, -11, 92, 6, 20, 2, 1, 0, 1, false};
// The slams on landing after the air grab, after the jump and after the
// spinning jump.
inline constexpr HeroHitbox kAirSlam{11, -5, 41, 4, 20, 2, 1, 2, 0, true};
inline constexpr HeroHitbox kJumpSlam{11, -5, 16, 4, 20, 2, 1, 2, 0, true};
inline constexpr HeroHitbox kSpinSlam{11, -6, 49, 20, 20, 7, 1, 2, 0, true};
inline constexpr double kAirSlamDamage = 24;
inline constexpr double kJumpSlamDamage = 34;
inline constexpr double kSpinSlamDamage = 64;
inline constexpr double kSpinSlamQuake = 20;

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
// The first two punches: the blow at frame position hit; at the next one a
// punch that counted no hit ends the combo.
void Punch(GameFunction& f, const GameValue& i, int hit, const HeroHitbox& hitbox);

} // namespace brulo
