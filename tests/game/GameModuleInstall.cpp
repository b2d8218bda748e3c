// The game's tests run the runner as the game's own entry (game/main.cpp)
// does: with the game's module installed, for every fixture, death test and
// whole run of the program alike.
#include "game/Module/GameCode_FillDescriptor.h"
#include "runner/scripts/Script_Binding.h"

namespace {

const bool s_gameModuleInstalled = (Script_SetGameDescriptor(GameCode_FillDescriptor), true);

} // namespace
