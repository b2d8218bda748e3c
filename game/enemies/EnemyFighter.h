// What the fighter families share in their decision step (user event 2):
// the idle states that wait for a hero, the pause before a decision, the
// straight approach and the loop to the hero's far side, the closing
// movement, the landing of a family's own falling states and the drawing
// with per-frame offsets. Each family's numbers are fields of the instance
// (atk_dis, aydis, walk speeds, stand_tm); each family calls the routines
// its states use from its own user events.
#pragma once

#include "game/enemies/Enemies_Code.h"
#include "game/Module/GameStats.h"

namespace EnemyFighter {

constexpr int32_t kNoOne = -4;

// "wait": once 4 pixels into the view the enemy shows itself, faces the
// middle of the view and picks a target; with one it starts walking.
void WaitInView(GameFunction& f);
// "wait2" of the families that stay hidden until seen: in view the enemy
// shows itself, picks a target if it can and stands.
void WaitRevealed(GameFunction& f);
// anim_switch(state).
void Switch(GameFunction& f, const GameString& state);
// walk(): "walk" for a draw of random(100) below straightBelow, else
// "walk2" (the walk round the hero).
void ChooseWalk(GameFunction& f, double straightBelow);
// walk() of the families that mostly go straight: "walk2" (the loop round
// the hero) for a draw of random(10) at least loopFrom, else "walk".
void ChooseLoopWalk(GameFunction& f, double loopFrom);
// The target within attack distance on x and on the depth line.
bool InReach(GameFunction& f);
// A living hero within 60 pixels on x becomes the target; true then.
bool WakeNear(GameFunction& f);
// "wait3" of the raised sleepers: woken, the enemy drops back to its
// creation height, becomes hittable and goes to next.
void WaitRaised(GameFunction& f, const GameString& next);
// "wait3" of the ambushers: in view, a target within 16 pixels on x makes
// the enemy fall on it from 100 pixels above; true when it dropped (the
// step ends without moving).
bool WaitAmbush(GameFunction& f);
// A test a family makes once the walker faces its target; true when it
// switched state and the step ends there.
using WalkHook = bool (*)(GameFunction& f);
// What a walker in reach on both axes does.
using ReachAction = void (*)(GameFunction& f);

// "stand": face the target, and when the pause is over attack it in reach
// (after the family's preparation, if any) or walk at it, unless the
// family's own first choice took the step; without a target look for one
// and pause again.
void Stand(GameFunction& f, const GameString& attack, ReachAction prepare = nullptr, WalkHook first = nullptr);

// The straight approach's middle band reaches this far beyond atk_dis
// unless a family gives its own.
constexpr double kMiddleBand = 32;

// "walk": the straight approach by distance bands. Returns true when a hook
// ended the step. giveUp runs as the walker goes back to "stand" without a
// target or out of time.
bool Walk(GameFunction& f, WalkHook hook = nullptr, ReachAction inReach = nullptr, double middleBand = kMiddleBand,
          ReachAction giveUp = nullptr);
// "walk2": past the hero to atk_dis beyond it, stepping off the hero's
// depth line first unless a blocker is in the way.
bool Walk2(GameFunction& f, WalkHook hook = nullptr);

// A countdown of the state: true on the step it runs out.
bool StateTimeUp(GameFunction& f);
// come_start: the walk-in from the right edge at speed for time steps,
// untouchable while it lasts (lines firstLine to firstLine + 4).
void ComeStart(GameFunction& f, int32_t firstLine, double speed, double time);
// The walking speeds on x and y, and the slower pair of the walk round the
// hero (lines firstLine to firstLine + 3).
void WalkSpeeds(GameFunction& f, int32_t firstLine, double xspd, double yspd);

// A family's Create after its parent's (line 1): the numbers it sets, each
// on the line its Create gives it; a line of 0 leaves the parent's value.
struct SpeedLines
{
    int32_t line = 0; // the first of four
    double x = 0;
    double y = 0;
};
struct Stats
{
    StatLine mask = {};   // set_mask(value)
    int32_t name = 0;     // name
    StatLine hp = {};     // set_hp(value)
    SpeedLines walk = {}; // WalkSpeeds
    SpeedLines back = {}; // back_xspd, back_yspd and their slower pair, as WalkSpeeds
    int32_t regen = 0;    // the rivals' regeneration: alarm[0] = 1, then ah = [1, 3, 6]
    int32_t user = 0;     // user events 0 and 1, on this line and the next
    NumberLines numbers = {};
};
// Runs the parent's Create and then the statements of stats in the order of
// their lines.
void CreateFighter(GameFunction& f, const GameString& name, const Stats& stats);
// A back step: away from the way the enemy faces at speed, for time steps
// (lines firstLine to firstLine + 2).
void BackOff(GameFunction& f, int32_t firstLine, double time, double speed);
// The start of a drop from hiding: hittable, shown and facing into the view
// (lines firstLine to firstLine + 2).
void Appear(GameFunction& f, int32_t firstLine);
// "come": the walk-in from the right edge; when its time is up the enemy
// is hittable after a grace, picks a target and walks at it if it found one.
void ComeIn(GameFunction& f);
// A walker in reach stands to attack (70 %) or backs off for its dash.
void StandOrBackOff(GameFunction& f);
// Back on its feet: a target in reach is faced and punched at once (after
// the family's preparation, if any), one out of reach walked at; without a
// target the enemy stands.
void CounterOnFeet(GameFunction& f, ReachAction prepare = nullptr);
// The end of getting up: hittable again after a grace, then CounterOnFeet.
void GetUpAndCounter(GameFunction& f, ReachAction prepare = nullptr);

// The closing movement of every ground step; depth follows the depth line
// or, for the families drawn by their feet, y. True when a wall stopped the
// move along x.
bool Move(GameFunction& f, bool depthFromY = false);

// The landing of a family's own falling state: true when anim is state (the
// step is done); on landing the hitbox goes if asked and next follows.
bool Land(GameFunction& f, const GameString& state, const GameString& next, bool dropHitbox);

// A dying enemy blinks every other step; frames 2 to 4 (the knocked-down
// and lying drawings) are shifted against the facing by their offsets.
void Draw(GameFunction& f, double offset2, double offset3, double offset4 = 0);

// Where a family draws a frame, against the facing on x and down on y.
struct FrameOffset
{
    double x = 0;
    double y = 0;
};
using FrameOffsets = FrameOffset (*)(double frame);
// The blinking death and the shadow of Draw, with a family's own offsets
// on both axes.
void DrawOffset(GameFunction& f, FrameOffsets offsetOf);
// The offsets of the families drawn so, each in its object's file.
FrameOffset OffsetOf_o_enemy04a(double frame);
FrameOffset OffsetOf_o_enemy05a(double frame);
FrameOffset OffsetOf_o_enemy06a(double frame);
FrameOffset OffsetOf_o_enemy09a(double frame);
FrameOffset OffsetOf_o_enemy10a(double frame);
FrameOffset OffsetOf_o_enemy11a(double frame);
FrameOffset OffsetOf_o_enemy12a(double frame);

// The bodies of the walk timers and of a start that stops the enemy.
void WalkStart(GameFunction& f);
void Walk2Start(GameFunction& f);
void Halt(GameFunction& f);

// The dodge of the fighters that evade blows: only on the ground and while
// the ready flag is set, a draw below rate turns the enemy to the attacker
// and into "dodge" (the blow is blocked: 2); a blow that lands raises rate
// by 5 up to 40 (0).
GameValue Dodge(GameFunction& f, const VariableSlotRecord& ready, const GameArgument& attacker);

// The one-fist punch: the wrap to frame 0 ends it in "stand", frame 1 (and
// again, when given) opens a fist of power ap, any other frame takes it
// away (lines firstLine, firstLine + 2, firstLine + 4).
struct Fist
{
    double dx;
    double dy;
    double sprite;
    double knock;
    double again = -1; // none
};
void PunchUpdate(GameFunction& f, int32_t firstLine, const Fist& fist);

// The punch combo of the fighters whose punches go on while they land: at
// the strike frame a fist of power ap (the fourth of a combo ap + 4 and a
// knock-down), gone at the end frame; when the punch is over the next one
// follows a landed blow, a fresh combo a miss with the hero still in reach,
// and a walk a hero out of reach. After the fourth the enemy stands.
struct ComboFist
{
    double strikeFrame;
    double endFrame;
    double dx;
    double dy;
    double sprite;
};
void ComboPunchUpdate(GameFunction& f, const GameValue& frame, const ComboFist& fist);
// The combo's count starts over (the preparation of a punch from "stand").
void ComboReset(GameFunction& f);

// Draws random(range) through the runtime's generator.
GameValue Random(GameFunction& f, double range);

} // namespace EnemyFighter

// What the rows of single families' one-statement methods name
// (GameCode_Entries.def): o_enemy08a's aim at the hero and its letting go
// of a held one.
namespace Ombrel {
// Heads for where the hero stands at speed.
void Aim(GameFunction& f, const GameValue& speed);
// A hero still held is thrown off as the grab's end would.
void LetGo(GameFunction& f);
} // namespace Ombrel
