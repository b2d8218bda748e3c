/*
 * Passes the slot tables by address, not as copies, so ids bound through the descriptor are the
 * ones the game's code reads. The stack-trace head is likewise given by address, which keeps later
 * changes visible.
 */
#include "game/Module/GameCode_FillDescriptor.h"

#include "game/Module/GameCode_Slots.h"
#include "runtime/code/StackTrace.h"

void GameCode_FillDescriptor(GameModuleDescriptor& descriptor)
{
    descriptor.globalVariableCount = GAME_OWN_VARIABLE_COUNT;
    descriptor.instanceVariableCount = GAME_OWN_VARIABLE_COUNT;
    descriptor.codeCount = GAME_CODE_COUNT;
    descriptor.variableSlots = g_GameVariableSlots;
    descriptor.functionSlots = g_GameFunctionSlots;
    descriptor.codeTable = g_GameCodeTable;
    descriptor.stackTraceRoot = &g_pStackTraceHead;
}
