// What the three heroes' Draw events share: the blink of a dying hero, the
// shadow, the flash while the rebirth's protection lasts, and the glow over
// the first frame of a power move.
#pragma once

#include "game/Module/GameLayer.h"

#include <cstdint>

class CInstance;

// Lines 1 to 4 of a hero's Draw: false when a dying hero blinks off this
// step (nothing is drawn); else the shadow is drawn and flash says whether
// the flash shader is set for the body.
bool Hero_DrawBegin(GameFunction& f, bool& flash);
// The flash shader is reset after the body.
void Hero_DrawEnd(GameFunction& f, bool flash);
// The glow at (x + dx × facing, y + dy), one sub-image per 10 steps of the
// state.
void Hero_DrawGlow(GameFunction& f, double dx, double dy, float yscale);

// The drawing calls take single-precision values and the instance.
float Hero_Single(const GameValue& v);
CInstance* Hero_Self(GameFunction& f);
