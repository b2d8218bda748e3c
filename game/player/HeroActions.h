// The small actions the three heroes' handlers and controls are written in:
// the state switch, sounds and hitboxes, the combo and the hold, the costs,
// and the tests and moves the controls share. Each runs as the hero of f
// unless it says otherwise.
#pragma once

#include "game/Module/GameLayer.h"

#include <cstdint>

namespace hero {

inline constexpr double kNoOne = -4;
// A hero's full health and power points, and the full power gauge.
inline constexpr double kFullHp = 125;
inline constexpr double kFullMp = 60;
inline constexpr double kFullGauge = 60;
// Protection after a throw or a power move is over.
inline constexpr double kGrace = 60;

void Switch(GameFunction& f, const GameString& state);
void Sound(GameFunction& f, int32_t sound, int32_t priority);
void Deact(GameFunction& f);
void CleanCombo(GameFunction& f);
void Uncatch(GameFunction& f);
void StopMoving(GameFunction& f);
// Faces the way the player holds, if any.
void FaceInput(GameFunction& f);
void Turn(GameFunction& f);
// The cost of a move in magic points.
void Pay(GameFunction& f, const VariableSlotRecord& cost);
// A move paid with magic pauses the regeneration until it ends.
void PayMagic(GameFunction& f, const VariableSlotRecord& cost);
// Untouchable a little longer once a power move is over.
void EndPowerMove(GameFunction& f);
// The impact spark at (x + ahead × facing, y - up), drawn just in front of
// the hero.
void Spark(GameFunction& f, double ahead, double up);
// The held enemy in player n's HUD bar; count 1 counts a hit.
void EnemyBar(GameFunction& f, double count);
// An afterimage of the frame shown.
void Afterimage(GameFunction& f);
// A variable of the instance the running event meets (other).
GameVariable Them(GameFunction& f, const VariableSlotRecord& slot);
// Run as the held enemy: knocked into the air away from the hero it faces.
void KnockAway(GameFunction& f, double speed, double lift);

// ---- the controls ----

// The special: the button with the heavier cost in magic.
bool SkillTest(GameFunction& f);
// The power move: the button with the gauge full.
bool PowerTest(GameFunction& f);
// Punch with up just pressed and the lighter cost in magic.
bool UpPunchTest(GameFunction& f);
// The enemy hit last can be thrown when up or down is held and it stands on
// the ground, close and faced; one that is gone since cannot.
bool ComboThrowTest(GameFunction& f);
// The throw of the enemy hit last; the vertical input turnWith turns the
// hero first, to throw it the other way.
void ThrowLastHit(GameFunction& f, double turnWith);
// The cancels the attacks of a chain offer: the special after an
// afterimage, which ends the step (false), or the power move; acted says
// whether either did.
bool Cancels(GameFunction& f, void (*special)(GameFunction& f), bool& acted);
// The power move of the hero's standing or walking.
void PowerPick(GameFunction& f);
// The walking speeds for the way held, diagonals slower.
void WalkingSpeeds(GameFunction& f);
// Speed lost in a step of a sliding attack, pushed past 0 when below it.
void SlowDown(GameFunction& f, double step);
// A step of the fall (with gravity or without): true in the step the hero
// lands on its depth line.
bool Fall(GameFunction& f, bool gravity = true);
// The start of a move paid with the full power gauge: the hero stops, is
// untouchable, spends the gauge and shouts (lines firstLine to firstLine + 4).
void PowerStart(GameFunction& f, int32_t firstLine);
// The end of the ground control: the moves on x and y, then the depth of
// the feet (lines firstLine to firstLine + 2).
void MoveOnGround(GameFunction& f, int32_t firstLine);
void LandOn(GameFunction& f, const GameString& state);

// The end of a blow on a held enemy: the hero is hittable again and stands
// when the hold is gone, else holds on, and the enemy is held again (lines
// firstLine to firstLine + 4; a hero whose script switches to "stand" on the
// line of the test has no line of its own for it).
void BackToHold(GameFunction& f, int32_t firstLine, bool standsOnItsLine);

// A hero's own numbers: the walking speeds on x and y (a diagonal walks
// at 0.8 of each), the take-off speed and the power points the cyclone and
// the skill cost.
struct HeroStats
{
    double walkX;
    double walkY;
    double jumpSpeed;
    double cycloneMp;
    double skillMp;
};
// Lines 1 to 9 of a hero's Create: the parent's Create, the standing mask
// and the stats.
void CreateStats(GameFunction& f, double standMask, const HeroStats& stats);

} // namespace hero
