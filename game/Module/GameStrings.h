// The texts of the game's code as string constants, one for each row of
// GameTexts.def: the same text has the same name in every file ("stand" is
// kStand).
#pragma once

#include "game/Module/GameString.h"

#define TEXT(name, text) inline const GameString name(text);
#include "game/Module/GameTexts.def"
