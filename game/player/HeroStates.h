// What every hero's state machine shares: the animation table built from
// row data, and the handlers of the states that move a hero, take damage and
// run its life cycle. A hero's own methods call these with its constants;
// see game/README.md ("Writing a hero").
#pragma once

#include "game/Module/GameLayer.h"

#include <cstdint>
#include <initializer_list>
#include <span>

// One row of a hero's animation table: the state, the struct literal that
// makes its entry (the event's ___struct___ constructor), the control event,
// the frames with their cumulative end times (none for a still state) and
// the variables holding the handler methods (null when the row has none).
struct HeroStateRow
{
    const GameString& name;
    const VariableSlotRecord& literal;
    int32_t literalCode;
    int32_t event;
    std::initializer_list<double> image;
    std::initializer_list<double> time;
    const VariableSlotRecord* start;
    const VariableSlotRecord* update;
    const VariableSlotRecord* end;
};

// anim_add of every row in order, each end method registered right after
// its state; f is the hero's User Event 1.
void Hero_BuildStates(GameFunction& f, std::span<const HeroStateRow> rows);

// The assets a hero's life-state handlers use.
struct HeroLife
{
    int32_t standMask;
    int32_t landSound;
    int32_t jumpSound;
    int32_t downSound;
    int32_t droppedWeapon; // the object a lost weapon flies off as; -1: none is lost
};

void Hero_StandStart(GameFunction& f, const HeroLife& life);
void Hero_LandStart(GameFunction& f, const HeroLife& life);
void Hero_BackToStand(GameFunction& f);
void Hero_JumpStart(GameFunction& f, const HeroLife& life);
void Hero_HurtStart(GameFunction& f);
void Hero_DiaupStart(GameFunction& f, const HeroLife& life);
void Hero_Diaup2Start(GameFunction& f);
void Hero_Diaup3Start(GameFunction& f);
void Hero_LieStart(GameFunction& f);
void Hero_LieUpdate(GameFunction& f, const GameValue& i);
void Hero_SquatEnd(GameFunction& f);
void Hero_Squat2Start(GameFunction& f);
void Hero_DieUpdate(GameFunction& f, const GameValue& i);
void Hero_BornStart(GameFunction& f);
void Hero_BekissStart(GameFunction& f);
// A punch's start, its four lines from firstLine: the hero faces the way
// held, stops, and notes the combo so far.
void Hero_PunchStart(GameFunction& f, int32_t firstLine);
// The first lines of the air control: a hero an enemy throws is carried up
// and back, nothing else; true when it is.
bool Hero_CarriedOff(GameFunction& f);

// The hero's collision with an enemy, the enemy as other: walking into it
// from the front grabs it.
void Hero_GrabContact(GameFunction& f);
