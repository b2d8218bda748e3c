// A hero's attack hitbox as data: one row of act_hitbox's arguments.
#pragma once

#include "game/Module/GameLayer.h"

#include <cstdint>

// Offset from the hero (dx mirrored with the facing), mask sprite, damage,
// hit sound, the victim's reaction kind, the depth reach as aydis × disScale
// + disAdd, the push (1: the facing; 0: away from the hitbox) and whether
// guards cannot block it (act_hitbox's ninth argument).
struct HeroHitbox
{
    double dx, dy;
    int32_t sprite;
    double ap;
    int32_t sfx;
    double kind;
    double disScale, disAdd;
    double direction;
    bool power;
};

// act_hitbox of the row, run as the hero of f.
void Hero_Hitbox(GameFunction& f, const HeroHitbox& h);
