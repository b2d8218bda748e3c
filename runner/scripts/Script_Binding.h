// Binding of the game module (the game's code built into the program) to the
// runner's ids when the game data file is loaded: variable slots get variable
// ids, function slots and code-table slots get function ids.
#pragma once

#include "runtime/registry/GameModule.h"

struct CodeTable;

// The game's module, filled into a fresh descriptor by GameModule_Load: the
// game's own entry installs it before the runner starts (null, the default:
// no module).
void Script_SetGameDescriptor(void (*fill)(GameModuleDescriptor& descriptor));
// Allocates the descriptor and lets the game module fill it. g_pGameModule is
// set only when the module supplies variable slots or a code table; a game
// without one runs from the data file's bytecode and binds nothing.
void GameModule_Load();
// Frees the descriptor; g_pGameModule becomes null.
void GameModule_Free();

// Entry i of a module's code table is code entry i of its own game's data
// file. A data file made for the loaded module (its first code entry bears
// the name of the module's first entry) must list the module's entries, as
// many and by the same names in order: otherwise the module would bind the
// wrong functions, so one line names both counts and what to rebuild, and
// the result is false: the load must stop. Another game's data file drops
// the module and that game runs from its own bytecode. Descriptors set by
// other owners, and data files without a code chunk, are left alone.
bool GameModule_MatchData(const CodeTable& code);

// Before the chunk walk: takes the module's variable counts, starts the
// variable tables afresh and resolves the global variable slots. Nothing
// without a descriptor.
void GameModule_BindGlobals(GameModuleDescriptor* module);
// After the chunk walk: the remaining variable slots, then the function slots
// and the code-table slots by Function_Find. A function slot whose name
// nothing callable has is reported ("Error on load\nUnable to find function
// %s\n") and gives false: the load must stop. Nothing without a descriptor.
bool GameModule_BindIds(GameModuleDescriptor* module);
