/*
 * Registers the socket, rollback and wallpaper builtins, the first two through their modules' own
 * functions and the last directly by name.
 */
#include "net/network/Builtins_Network.h"

#include "net/network/LiveWallpaperConfig.h"
#include "net/rollback/Builtins_Rollback.h"
#include "net/sockets/Builtins_Sockets.h"
#include "runtime/registry/Code_Function.h"

void Builtins_RegisterNetworking()
{
    Network_InitFunctions();
}

void Builtins_RegisterRollback()
{
    Rollback_RegisterBuiltins();
}

void Builtins_RegisterWallpaper()
{
    Function_Add("wallpaper_set_config", F_WallpaperSetConfig, 1, 0);
}
