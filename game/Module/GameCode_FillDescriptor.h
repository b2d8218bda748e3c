// The game module's side of the binding: it hands the runner its variable
// slots, function slots and code table through a descriptor.
#pragma once

struct GameModuleDescriptor;

// Writes the module's counts, its three tables and the stack-trace head into
// the descriptor.
void GameCode_FillDescriptor(GameModuleDescriptor& descriptor);
