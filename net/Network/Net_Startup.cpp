#include "net/Network/Net_Startup.h"

void WallpaperNetwork_Start() {}

void Sockets_FreeAll() {}
