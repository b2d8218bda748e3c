// What the hit objects, projectiles, items and effects share: the hit
// record's map, the off-camera removal of projectiles, and their drawing
// helpers.
#pragma once

#include "game/combat/Combat_Code.h"
#include "game/Module/GameStats.h"

// The record every hit object starts with: an empty map of the victims
// struck so far, and no unblockable flag.
void Combat_NewHitRecord(GameFunction& f);
// Projectiles also reach 6 pixels of depth and have no hit sound yet.
void Combat_NewProjectileRecord(GameFunction& f);
// The victims' map goes with the hit object, whatever ends it.
void Combat_FreeHitRecord(GameFunction& f);
// A projectile more than 48 pixels left or right of the view is destroyed;
// only x counts.
void Combat_RemoveOffCamera(GameFunction& f);

// What a projectile's Create sets after its parent's, each on the line the
// Create gives it: its launch sound (play_sound(sound, priority)), alarm 0,
// its image_speed and its own numbers.
struct ProjectileStats
{
    StatLine sound = {};
    double priority = 2;
    StatLine alarm = {};
    StatLine imageSpeed = {};
    NumberLines numbers = {};
};
// The statements of stats in the order of their lines.
void Combat_Launch(GameFunction& f, const ProjectileStats& stats);

// draw_self(), the small shadow at alpha 0.4, then the frame again
// blended pure red over it, leaving the alpha at 1.
void Combat_DrawRedCopy(GameFunction& f, const GameValue& frame);
// The small fixed ground blot under a projectile (9 by 4 pixels on its depth
// line); the caller sets the alpha around it.
void Combat_SmallShadow(GameFunction& f);
// One statement's step of a projectile: x += image_xscale * spd.
void Combat_Fly(GameFunction& f);
// A hero projectile's impact that flies on: the hit spark (object 93) at
// (ex, y + dy) with depth ed, facing its default way.
void Combat_ImpactSpark(GameFunction& f, double dy);
// draw_self(), then the small shadow at alpha 0.4, leaving the alpha at 1.
void Combat_DrawWithShadow(GameFunction& f);
// other.<slot>: a variable of the instance the running event meets.
GAME_INLINE GameVariable Combat_Other(GameFunction& f, const VariableSlotRecord& slot)
{
    return GameVariable(f.other, slot, nullptr, true);
}
// The strike test of what a hero attack breaks or knocks out: the depth
// lines lie within the attack's reach.
GAME_INLINE bool Combat_WithinReach(GameFunction& f)
{
    return static_cast<bool>(Math_Abs(f.me[g_var_by] - Combat_Other(f, g_var_by)) <= Combat_Other(f, g_var_dis));
}// Knock-out of an enemy projectile by a hero attack on its depth line:
// debris (an object at y + dy) drifting back the way the projectile came,
// and, when a hero projectile struck, that projectile's impact at this one.
void Combat_KnockOut(GameFunction& f, int32_t debris, double dy, bool byProjectile);
// One step of a dropped item's fall toward its depth line: yspd grows by
// grav up to 7 pixels a step; true when it reached the line (y = by), the
// new yspd deciding within this same step.
bool Combat_Fall(GameFunction& f);
