#include "net/Network/Net_Startup.h"

#include "net/Network/WallpaperLink.h"
#include "net/Sockets/ReliableUdp.h"
#include "net/Sockets/SocketTable.h"
#include "runtime/Platform/Mutex.h"

void WallpaperNetwork_Start()
{
    Wallpaper_NetworkInit();
}

void Sockets_FreeAll()
{
    Network_FreeAllSockets();
    ScopedLock lock(SocketMutex());
    Rely_FreeAll();
}
