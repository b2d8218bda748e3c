// What the game code of this folder builds on: the calling layer, and the
// declarations of the native functions of the code table, which come from
// its list (game/Module/GameCode_Entries.def).
#pragma once

#include "game/Module/GameCode_Functions.h"
#include "game/Module/GameLayer.h"
