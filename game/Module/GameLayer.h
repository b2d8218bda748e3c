// What the source of a game function includes: the running function with its
// calls and literals, values and variables, the direct-call maths, the slots,
// the objects and rooms by index, and the string constants.
#pragma once

#include "game/Module/GameAssets.h"
#include "game/Module/GameFunction.h"
#include "game/Module/GameLiteral.h"
#include "game/Module/GameMath.h"
#include "game/Module/GameString.h"

// The named colours the game draws with (c_white, c_black, ...); white is
// also the blend colour of a plain drawing.
inline constexpr double kColorWhite = 16777215;
inline constexpr double kColorBlack = 0;
inline constexpr double kColorRed = 255;
inline constexpr double kColorYellow = 65535;
inline constexpr double kColorGreen = 65280;
inline constexpr double kColorCyan = 16776960;
inline constexpr double kColorOrange = 4235519;

// The game's view in pixels.
inline constexpr double kViewWidth = 320;
inline constexpr double kViewHeight = 240;
// The user events of a character's controls on the ground and in the air:
// the values of anim_event.
inline constexpr double kGroundEvent = 2;
inline constexpr double kAirEvent = 3;
