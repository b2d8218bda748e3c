#include "net/Network/Builtins_Network.h"

void Builtins_RegisterNetworking() {}

void Builtins_RegisterRollback() {}

void Builtins_RegisterWallpaper() {}
