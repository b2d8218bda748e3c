/*
 * Defines the shared descriptor pointer, null until a module is set.
 */
#include "runner/Script/GameModule.h"

GameModuleDescriptor* g_pGameModule = nullptr;
