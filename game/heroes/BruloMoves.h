// What Brulo's move handlers share: the method frame each handler gets, and
// the small actions the strikes, the grab chain and the specials repeat.
#pragma once

#include "game/heroes/Heroes_Code.h"
#include "game/player/HeroHitbox.h"

#include <cstdint>

// Each handler is a method of the hero bound by his User Event 0; an update
// handler is given the new frame position (undefined for a start or end).
#define BRULO_METHOD(name)                                                                                             \
    static void Brulo_##name(GameFunction& f, const GameValue& i);                                                      \
    RValue* tsl_Script_##name##_tsl_Object_o_brulo_Other_10(ZqObjectBase* self, ZqObjectBase* other, RValue* result,    \
                                                            int argc, RValue** argv)                                  \
    {                                                                                                                  \
        GameFunction f(CODE_Script_##name##_tsl_Object_o_brulo_Other_10, self, other, result, argc, argv);             \
        const GameValue i = f.Arg(0);                                                                                  \
        Brulo_##name(f, i);                                                                                            \
        return f.Return();                                                                                             \
    }                                                                                                                  \
    static void Brulo_##name([[maybe_unused]] GameFunction& f, [[maybe_unused]] const GameValue& i)

namespace brulo {

inline constexpr double kNoOne = -4;
// Protection after a throw or a power move is over.
inline constexpr double kGrace = 60;

// Sounds: the swing, the blow on a held enemy, the throw, the leap, the
// shout of a power move, the dash and the spin.
inline constexpr int32_t kSwing = 43;
inline constexpr int32_t kBlow = 20;
inline constexpr int32_t kThrowSound = 18;
inline constexpr int32_t kLeap = 22;
inline constexpr int32_t kShout = 23;
inline constexpr int32_t kDash = 39;
inline constexpr int32_t kSpin = 41;

void Switch(GameFunction& f, const GameString& state);
void Sound(GameFunction& f, int32_t sound, int32_t priority);
void Deact(GameFunction& f);
void CleanCombo(GameFunction& f);
void StopMoving(GameFunction& f);
// A move paid with magic pauses the regeneration until it ends.
void PayMagic(GameFunction& f, const VariableSlotRecord& cost);
// The impact spark at (x + ahead × facing, y - up), drawn just in front of
// Brulo.
void Spark(GameFunction& f, double ahead, double up);
// The held enemy in player n's HUD bar; count 1 counts a hit.
void EnemyBar(GameFunction& f, double count);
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
