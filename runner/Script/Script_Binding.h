// Binding of the game module (the game's code built into the program) to the
// runner's ids when the game data file is loaded: variable slots get variable
// ids, function slots and code-table slots get function ids.
#pragma once

#include "runner/Script/GameModule.h"

// Allocates the descriptor and lets the game module fill it. g_pGameModule is
// set only when the module supplies variable slots or a code table; a game
// without one runs from the data file's bytecode and binds nothing.
void GameModule_Load();
// Frees the descriptor; g_pGameModule becomes null.
void GameModule_Free();

// Entry i of a module's code table is code entry i of its own game's data
// file: against a data file with another number of code entries the loaded
// module would bind the wrong functions, so it is dropped and that game runs
// from its own bytecode. Descriptors set by other owners are left alone.
void GameModule_DropIfForeign(bool dataHasCode, int32_t dataCodeCount);

// Before the chunk walk: takes the module's variable counts, starts the
// variable tables afresh and resolves the global variable slots. Nothing
// without a descriptor.
void GameModule_BindGlobals(GameModuleDescriptor* module);
// After the chunk walk: the remaining variable slots, then the function slots
// and the code-table slots by Function_Find. A function slot whose name
// nothing callable has is reported ("Error on load\nUnable to find function
// %s\n") and gives false: the load must stop. Nothing without a descriptor.
bool GameModule_BindIds(GameModuleDescriptor* module);
