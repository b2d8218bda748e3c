// What the three rivals share: the regeneration that is faster the fewer
// enemies are left, the counter roll that grows with every blow taken, the
// choice between the straight and the flanking walk, the get-up spin of the
// two quicker rivals, the hitboxes given as rows and the ground movement.
#pragma once

#include "game/enemies/EnemyFighter.h"
#include "game/rivals/Rivals_Code.h"

namespace Rival {

// A hitbox of a move: the bonus on the rival's ap and on its aydis.
struct HitboxRow
{
    double dx, dy;
    int32_t sprite;
    double apBonus;
    int32_t sfx;
    double kind;
    double disBonus;
    double xd;
    bool pow;
};
void OpenHitbox(GameFunction& f, const HitboxRow& row);

// A jump kick under way (the rivals that cancel their walk into one).
bool Kicked(GameFunction& f);

// Alarm 0: again in 150 steps; a wounded rival regains ah[3 - live enemies],
// the index kept to the table, and the HUD bar shows it.
void Regenerate(GameFunction& f);

// defend_action: rate grows by 1.5 up to cap on every blow; on the ground a
// draw below it turns the rival to the attacker into counter (result 2).
GameValue Counter(GameFunction& f, const GameArgument& attacker, double cap, const GameString& counter);

// The end of "squat" of the rivals that spin up: re-armed (ski) and 30
// steps untouchable; a hero within 40 on x and aydis + 2 in depth meets
// "cyclone", a farther one a walk; without any the rival stands.
void GetUpSpinning(GameFunction& f);

} // namespace Rival
