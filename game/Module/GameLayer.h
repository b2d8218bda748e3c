// What the source of a game function includes: the running function with its
// calls and literals, values and variables, the direct-call maths, the slots,
// the objects and rooms by index, and the string constants.
#pragma once

#include "game/Module/GameAssets.h"
#include "game/Module/GameFunction.h"
#include "game/Module/GameLiteral.h"
#include "game/Module/GameMath.h"
#include "game/Module/GameString.h"

// The blend colour of a plain drawing (c_white).
inline constexpr double kColorWhite = 16777215;
