/*
 * Passes the socket and rollback groups to their own modules' registration functions and adds the
 * one wallpaper builtin to the function table directly.
 */
#include "net/Network/Builtins_Network.h"

#include "net/Network/LiveWallpaperConfig.h"
#include "net/Rollback/Rollback_Builtins.h"
#include "net/Sockets/Network_Builtins.h"
#include "runtime/Registry/Code_Function.h"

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
