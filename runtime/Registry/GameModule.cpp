/*
 * Defines the program-wide game module pointer, which is null until something sets it.
 */
#include "runtime/Registry/GameModule.h"

GameModuleDescriptor* g_pGameModule = nullptr;
