// The game module's side of the binding: it hands the runner its variable
// slots, function slots and code table through a descriptor.
#pragma once

struct GameModuleDescriptor;

// Fills the descriptor with the module's counts and tables. The game's code
// is not built into the program yet, so the descriptor is left as it is
// (no code table: the game runs from the data file's bytecode).
void GameModule_FillDescriptor(GameModuleDescriptor& descriptor);
