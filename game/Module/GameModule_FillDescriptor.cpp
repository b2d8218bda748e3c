/*
 * Leaves the descriptor untouched, so whatever the caller put in it stands.
 */
#include "game/Module/GameModule_FillDescriptor.h"

void GameModule_FillDescriptor(GameModuleDescriptor&) {}
