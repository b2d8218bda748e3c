// The code table: entry i is the native form of code entry i of the game
// data file.
#include "game/Module/GameCode_Functions.h"
#include "game/Module/GameCode_Slots.h"

CodeTableEntry g_GameCodeTable[GAME_CODE_COUNT] = {
#define GAME_CODE_ENTRY(name, form) {"tsl_" #name, reinterpret_cast<void*>(&tsl_##name), &g_CodeSlots[CODE_##name]},
#include "game/Module/GameCode_Entries.def"
};
