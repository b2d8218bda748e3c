/*
 * Defines the global pointer to the bound module, null at start.
 */
#include "runtime/registry/GameModule.h"

GameModuleDescriptor* g_pGameModule = nullptr;
