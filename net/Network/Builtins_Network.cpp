#include "net/Network/Builtins_Network.h"

#include "net/Sockets/Network_Builtins.h"

void Builtins_RegisterNetworking()
{
    Network_InitFunctions();
}

void Builtins_RegisterRollback() {}

void Builtins_RegisterWallpaper() {}
