// What every hero's afterimage shares: a frozen frame of the hero's sprite,
// drawn through the flash shader with the hero's own frame corrections, that
// fades in place and goes.
#pragma once

#include "game/Module/GameLayer.h"

#include <cstdint>
#include <span>

// A frame of a hero's sprite drawn dx pixels ahead (mirrored with the
// facing) and dy pixels lower than the position.
struct HeroFrameOffset
{
    int32_t frame;
    double dx, dy;
};

// The correction of the frame shown; none for a frame not in the table.
HeroFrameOffset Hero_FrameOffset(std::span<const HeroFrameOffset> offsets, const GameValue& frame);

// Create binds init, whose code entry is initCode.
void HeroAfterimage_Create(GameFunction& f, int32_t initCode);
// init(spr, img, xscale, dep).
void HeroAfterimage_Init(GameFunction& f);
void HeroAfterimage_Step(GameFunction& f);
void HeroAfterimage_Draw(GameFunction& f, std::span<const HeroFrameOffset> offsets);
