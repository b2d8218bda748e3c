#include "net/Network/Builtins_Network.h"

#include "net/Rollback/Rollback_Builtins.h"
#include "net/Sockets/Network_Builtins.h"

void Builtins_RegisterNetworking()
{
    Network_InitFunctions();
}

void Builtins_RegisterRollback()
{
    Rollback_RegisterBuiltins();
}

void Builtins_RegisterWallpaper() {}
